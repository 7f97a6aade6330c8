/*
 * Starts a program with posix_spawn in the given working folder, with exactly the given
 * environment, its input from /dev/null and its output and errors into two pipes. The parent polls
 * both pipes and a pidfd for the child until all three end or the time limit passes, kills the
 * child on overrun, then reaps it with waitpid.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace raderu::test {
namespace {

// The pointers point into strings, which must stay alive and unchanged while they are used; the
// closing nullptr ends the list as posix_spawn needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is there; false at the end of the pipe.
bool Drain(int fd, std::string& into) {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::read(fd, buffer.data(), buffer.size());
  // An interrupted read or EAGAIN keeps the pipe; end of pipe or any other error ends it.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  into.append(buffer.data(), static_cast<size_t>(n));
  return true;
}

}  // namespace

ChildResult RunChild(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment,
                     const std::filesystem::path& workingFolder, std::chrono::milliseconds limit) {
  ChildResult result;
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps these ends out of the child; dup2 onto 1 and 2 makes copies without that flag.
  // Any failure returns exitCode -1 and no output.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(envp);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so program must name the file itself.
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
  // The parent's write ends are closed next, so each pipe reaches its end once the child closes
  // its copies.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return result;
  }

  // Until both pipes have ended and the child itself has (its pidfd becomes readable).
  const int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // If pidfd_open failed, exited is -1: poll ignores a negative descriptor and the loop ends on
  // the pipes alone.
  std::array<pollfd, 3> fds = {pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0},
                               pollfd{exited, POLLIN, 0}};
  std::array<std::string*, 2> into = {&result.out, &result.errors};
  bool overran = false;
  while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // With a 5000 ms limit and 4990 ms gone, poll waits at most 10 ms; the next turn finds nothing
    // left and counts as an overrun.
    if (left.count() <= 0) {
      overran = true;
      break;
    }
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
      overran = true;
      break;
    }
    for (size_t i = 0; i < into.size(); ++i) {
      if (fds[i].fd >= 0 && fds[i].revents != 0 && !Drain(fds[i].fd, *into[i])) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) fds[2].fd = -1;  // closed below
  }
  for (size_t i = 0; i < into.size(); ++i) {
    if (fds[i].fd >= 0) ::close(fds[i].fd);
  }
  if (exited >= 0) ::close(exited);
  // A killed child is still reaped; its exitCode stays -1, as does that of a child ended by a
  // signal.
  if (overran) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!overran && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace raderu::test
