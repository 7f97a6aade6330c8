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

}  // namespace raderu
