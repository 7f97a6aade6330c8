#pragma once
// The program's version: one number, set in the top-level CMakeLists.txt, for the window,
// radeructl, the about box and the Debian package.

namespace raderu {

// "major.minor.patch", for example "0.1.0".
const char* ProgramVersion();

}  // namespace raderu
