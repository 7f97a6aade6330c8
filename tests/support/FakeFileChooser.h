#pragma once
// File dialogs answered by the test: each Choose records what was asked and returns the next
// queued answer (nullopt, as a cancel, when none is queued).
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/qt/FileDialogs.h"

namespace raderu::test {

class FakeFileChooser : public FileChooser {
 public:
  std::optional<std::filesystem::path> Choose(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::filesystem::path> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<std::filesystem::path>> answers;
  std::vector<FileDialogRequest> requests;
};

}  // namespace raderu::test
