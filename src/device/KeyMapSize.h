#pragma once
// The size of one key map in the keyboard's memory, shared by the command set and the
// key-map codec so that a file may use both.
#include <cstddef>

namespace raderu {

inline constexpr size_t kKeyMapSize = 378;

}  // namespace raderu
