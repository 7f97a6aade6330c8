#pragma once
// The end of the desktop session (SIGTERM), Ctrl+C in a terminal (SIGINT) and a closed
// terminal (SIGHUP) end the program the way its exit command does: a keyboard write under
// way finishes, and the named events and the instance socket are removed. Cut off by the
// signal's default action, the program would leave them behind and could stop between a
// write group's first and last command.
#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

namespace raderu {

class EndSignals {
 public:
  // From here on the three signals run `onEnd` on this (the window's) thread, from its event
  // loop. A signal the process was started to ignore (nohup) stays ignored. Without a pipe
  // (no descriptors left) the signals keep their actions.
  explicit EndSignals(std::function<void()> onEnd);
  // The signals' earlier actions come back: a second SIGTERM during the rest of the end
  // ends the process at once.
  ~EndSignals();

  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void OnReadable();

  std::function<void()> onEnd_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_[3] = {};
  bool taken_[3] = {};
};

}  // namespace raderu
