#pragma once
// The per-user folder (Paths().userFolder): the working file that mirrors the profile
// store, the user lighting files and "wskb.ini".
#include <filesystem>

namespace raderu {

// The working file: the per-user folder and "$Profile0" (no extension). One file holds all
// three onboard profiles.
std::filesystem::path WorkingFilePath();

// Creates the per-user folder (owner-only) when it is missing, and then copies the skin
// folder's user-effect template "UserDengColor_3.userd" to "UserDengColor_0/1/2.userd" in it
// (CreateUserColourFiles). True when the folder exists and belongs to this user; a folder of
// anyone else is refused. Every operation on the working file calls it first and stops when
// it is false.
bool EnsureUserFolder();

// The user effect's file of a profile (lighting/KeyColorFile.h): per-user prefix + profile +
// ".userd".
std::filesystem::path KeyColorFilePath(int profile);
// The template beside the executable: skin folder + "UserDengColor_3.userd".
std::filesystem::path KeyColorTemplatePath();

// Replaces `to` with a byte-for-byte copy of the template. When the template cannot be read
// or the copy cannot be written, `to` keeps what it held.
bool CopyKeyColorTemplate(const std::filesystem::path& to);
// The files of profiles 0, 1 and 2 from the template, for a new per-user folder. The number of
// files written.
int CreateUserColourFiles();

}  // namespace raderu
