#pragma once
// Runs a program as a child process with the arguments and environment given (nothing goes
// through a shell), collects its standard output and error, and ends it when it overruns
// its time.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace raderu::test {

struct ChildResult {
  int exitCode = -1;  // -1 when it did not end by itself in time (it is killed then)
  std::string out;
  std::string errors;
};

ChildResult RunChild(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment,
                     const std::filesystem::path& workingFolder, std::chrono::milliseconds limit);

}  // namespace raderu::test
