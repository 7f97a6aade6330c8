#pragma once
// The program's two command-line options.
#include <string>
#include <vector>

namespace raderu {

struct StartOptions {
  bool kill = false;   // "/Kill": end the running instance, then this process
  bool start = false;  // "/Start": stay in the notification area when the keyboard comes
};

// The arguments after the program name; each compared ignoring case, others ignored.
StartOptions ParseStartOptions(const std::vector<std::string>& arguments);

}  // namespace raderu
