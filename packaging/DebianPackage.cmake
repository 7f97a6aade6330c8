# The Debian package, made by CPack from the same install rules as `cmake --install`, so it
# reuses a build tree instead of building again:
#   cpack --config <build>/CPackConfig.cmake -B <output folder>
# Its version is the project's version; its dependencies are computed from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME raderu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Raderu developers")
set(CPACK_PACKAGE_CONTACT ${RADERU_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration program of the 0C45:8520 gaming keyboard")
# The summary above is the synopsis line; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Raderu gives any key of the wired gaming keyboard with USB id 0C45:8520 another
function in each of its three onboard profiles, records and edits macros that
the keyboard plays by itself, sets lighting effects and per-key colours and the
USB report rate, and keeps profiles as files. The keyboard stores everything in
its own memory.
.
The program lives in the notification area and starts with the session. The
package also holds radeructl, a command-line front end for scripts, backups
and diagnosis, and a udev rule that lets the user at the seat use the keyboard
without root.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The maintainer scripts call udevadm only when udev runs, so udev is recommended, not
# required (containers, image builds). A Chinese font: the two Chinese languages need one,
# and the profile manager's column titles are Chinese in every language. Qt's own texts (the
# buttons of questions, the file dialogs) in Chinese come with qt6-translations-l10n. On
# Wayland desktops qt6-wayland makes the window a Wayland client (else it runs through
# Xwayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "udev, fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n, qt6-wayland")
# Install with DESTDIR and the prefix /usr into the staging folder (whatever prefix the build
# tree has), so that the autostart entry's /etc lands in the package too.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles.in
               ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
if(RADERU_BUILD_UI)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
