#pragma once
// The user effect's file of one profile ("UserDengColor_0.userd" ... "_2.userd" in the
// per-user folder): the selected layout, the ten layout names, and per layout the tool, the
// two colours and one entry per key slot. Read and written through our private-profile
// functions, so a missing file, section or key reads as its default.
//
//   [PRESENTMODE] mode=<layout>          [MODENAME] 0=<name> ... 9=<name>
//   [Mode<layout>] tool=<0|1>  jcolor=<r,g,b>  color=<r,g,b>  <slot>=<r,g,b,linked>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The file's path (KeyColorFilePath) and its copies of the skin's template live with the
// per-user folder.
#include "profiles/UserFolder.h"

namespace raderu {

// Reads decimal numbers separated by commas the way "%d,%d,..." does: blanks before a number
// and a sign are allowed, reading stops at the first character that does not fit, and the
// numbers not reached stay 0. Numbers beyond the int range saturate. Returns how many were
// read.
int ParseNumberList(std::u16string_view text, std::span<int> out);
// A colour part from a file: numbers below 0 count as 0, above 255 as 255.
uint8_t ColourPartOf(int number);
// "%d,%d,%d" as red, green, blue.
uint32_t ParseColour(std::u16string_view text);

struct UserTools {
  int tool = 0;
  uint32_t baseColour = 0;
  uint32_t paintColour = 0;
};

struct KeyColourEntry {
  uint32_t colour = 0;
  bool linked = false;
};

class KeyColorFile {
 public:
  explicit KeyColorFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  int ReadLayoutIndex() const;  // "mode", default 0
  bool WriteLayoutIndex(int layout) const;
  std::u16string ReadLayoutName(int layout) const;  // default "0"
  bool WriteLayoutName(int layout, std::u16string_view name) const;
  UserTools ReadTools(int layout) const;  // defaults 0, black, black
  bool WriteTools(int layout, const UserTools& tools) const;
  KeyColourEntry ReadKeyEntry(int layout, int slot) const;  // default red, linked
  // Whether the layout's section gives any key slot an entry (a file that is no user-colour
  // file gives none, and would paint every key with the default red).
  bool HasKeyEntries(int layout) const;
  bool WriteKeyEntry(int layout, int slot, const KeyColourEntry& entry) const;
  // Several key entries of one layout in one rewrite of the file.
  bool WriteKeyEntries(int layout,
                       const std::vector<std::pair<int, KeyColourEntry>>& entries) const;

 private:
  std::filesystem::path path_;
};

}  // namespace raderu
