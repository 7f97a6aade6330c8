/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the window's thread. The handler only writes a
 * byte to a non-blocking pipe. A QSocketNotifier on the reading end wakes the event loop, and
 * OnReadable drains the pipe and runs onEnd. The constructor saves each signal's earlier action,
 * and the destructor puts it back before the pipe is closed.
 */
#include "app/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace raderu {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler: writing one byte is all it may safely do.
std::atomic<int> gWakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Saves and restores errno, because write may change it under the code the signal interrupted.
// When the pipe is full the byte is dropped; one byte already waiting is enough.
void OnEndSignal(int) {
  const int saved = errno;
  const int fd = gWakeFd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  gWakeFd.store(pipe_[1]);
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });

  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction current {};
    if (::sigaction(kEndSignals[i], nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;  // started to ignore it: keep it so
    taken_[i] = ::sigaction(kEndSignals[i], &action, &previous_[i]) == 0;
  }
}

EndSignals::~EndSignals() {
  for (size_t i = 0; i < std::size(kEndSignals); ++i) {
    if (taken_[i]) ::sigaction(kEndSignals[i], &previous_[i], nullptr);
  }
  gWakeFd.store(-1);
  notifier_.reset();
  for (int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void EndSignals::OnReadable() {
  char bytes[16];
  // Reads until the non-blocking pipe is empty, so several signals that came together lead to a
  // single onEnd call for this wake.
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  if (onEnd_) onEnd_();
}

}  // namespace raderu
