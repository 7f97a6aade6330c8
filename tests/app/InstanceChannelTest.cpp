#include "platform/qt/InstanceChannel.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "platform/InstanceMessage.h"
#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

struct Handled {
  uint32_t message;
  uint32_t wParam;
  std::string token;
};

// The server runs on this thread's event loop; the later instance's side, which blocks
// like the real one, runs on its own thread.
class InstanceChannelTest : public testing::Test {
 protected:
  InstanceChannelTest() : path(QString::fromStdString((dir / "VA77Z31U-test").string())) {}

  void Serve(InstanceServer& server) {
    ASSERT_EQ(server.Listen(path), InstanceServer::ListenResult::kListening);
    server.SetHandler(Recorder());
  }

  InstanceServer::Handler Recorder() {
    return [this](uint32_t message, uint32_t wParam, const std::string& token) {
      handled.push_back({message, wParam, token});
      return intptr_t{7};
    };
  }

  // Runs the later instance's side; true when it signalled.
  bool SignalFromAnotherThread(uint32_t pid, bool kill, std::string token = {}) {
    std::atomic<int> outcome{-1};
    std::thread later([&] {
      auto connection = ConnectToInstance(path, 2000);
      outcome = connection && SignalInstance(*connection, pid, kill, 3000, token) ? 1 : 0;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != -1; }, 8000));
    later.join();
    return outcome == 1;
  }

  test::TempDir dir;
  QString path;
  std::vector<Handled> handled;
};

TEST_F(InstanceChannelTest, OpenAndKillReachTheHandlerOfTheRunningProcess) {
  InstanceServer server;
  Serve(server);
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false));
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), true));
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(handled[0].message, msg::kOpen);
  EXPECT_EQ(handled[0].wParam, code::kOpen);
  EXPECT_EQ(handled[1].message, msg::kKill);
  EXPECT_EQ(handled[1].wParam, code::kKill);
}

TEST_F(InstanceChannelTest, AnOpenCarriesTheActivationTokenOfTheLaterStart) {
  InstanceServer server;
  Serve(server);
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false, "kwin-4711_TIME123"));
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false, ""));
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), true, "not-for-a-kill"));
  // A token that is no token (a space, a control character) is not passed on.
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false, "bad token\n"));
  ASSERT_EQ(handled.size(), 4u);
  EXPECT_EQ(handled[0].message, msg::kOpen);
  EXPECT_EQ(handled[0].token, "kwin-4711_TIME123");
  EXPECT_EQ(handled[1].token, "");
  EXPECT_EQ(handled[2].message, msg::kKill);
  EXPECT_EQ(handled[2].token, "");
  EXPECT_EQ(handled[3].message, msg::kOpen);
  EXPECT_EQ(handled[3].token, "");
}

// Byte by byte as a slow sender might deliver it; an older copy that sends the OPEN alone;
// a record with a wrong mark. Each OPEN is handled once, and only a whole record gives a
// token.
TEST_F(InstanceChannelTest, TheTokenRecordIsReadWholeOrNotAtAll) {
  InstanceServer server;
  Serve(server);
  const auto open = EncodeInstanceMessage({msg::kOpen, code::kOpen});
  const auto token = EncodeActivationToken("abc");
  auto badMark = token;
  badMark[0] ^= 0x20;
  struct Case {
    std::vector<std::vector<uint8_t>> writes;
    std::string expected;
  };
  std::vector<uint8_t> whole(open.begin(), open.end());
  whole.insert(whole.end(), token.begin(), token.end());
  Case cases[] = {
      {{}, "abc"},
      {{std::vector<uint8_t>(open.begin(), open.end())}, ""},
      {{std::vector<uint8_t>(open.begin(), open.end()), badMark}, ""},
  };
  for (const uint8_t byte : whole) cases[0].writes.push_back({byte});
  for (const Case& c : cases) {
    handled.clear();
    std::atomic<bool> done{false};
    std::thread peer([&] {
      auto connection = ConnectToInstance(path, 2000);
      if (connection) {
        for (const auto& bytes : c.writes) {
          connection->write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
          connection->waitForBytesWritten(1000);
          QThread::msleep(2);
        }
        connection->waitForReadyRead(3000);
      }
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 8000));
    peer.join();
    ASSERT_EQ(handled.size(), 1u) << c.expected;
    EXPECT_EQ(handled[0].token, c.expected);
  }
}

TEST_F(InstanceChannelTest, NothingIsSignalledWhenTheSocketBelongsToAnotherProcess) {
  InstanceServer server;
  Serve(server);
  EXPECT_FALSE(SignalFromAnotherThread(CurrentProcessId() + 1, false));
  // The sentinel: a message to the right process, handled after anything sent before it.
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), true));
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].message, msg::kKill);
}

TEST_F(InstanceChannelTest, PeersOfAnotherUserAreRefused) {
  InstanceServer server(CurrentUserId() + 1);  // as if we were someone else's instance
  Serve(server);
  QSignalSpy refused(&server, &InstanceServer::peerRefused);
  SignalFromAnotherThread(CurrentProcessId(), true);
  // Refused at accepting, before a byte is read: nothing can reach the handler after this.
  EXPECT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1; }, 3000));
  EXPECT_TRUE(handled.empty());
}

TEST_F(InstanceChannelTest, MalformedMessagesAreDropped) {
  InstanceServer server;
  Serve(server);
  std::atomic<bool> done{false};
  std::thread peer([&] {
    auto connection = ConnectToInstance(path, 2000);
    if (connection) {
      auto bytes = EncodeInstanceMessage({msg::kOpen, code::kVer});
      connection->write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      connection->waitForBytesWritten(1000);
      connection->waitForDisconnected(3000);
    }
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 8000));
  peer.join();
  EXPECT_TRUE(handled.empty());
}

TEST_F(InstanceChannelTest, StaleSocketOfACrashedInstanceIsReplaced) {
  // A bound socket nobody listens on any more: what a crash leaves behind.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
  ASSERT_TRUE(std::filesystem::exists(path.toStdString()));

  EXPECT_EQ(ConnectToInstance(path, 500), nullptr);
  InstanceServer server;
  Serve(server);
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false));
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(InstanceChannelTest, ClosingReleasesTheSocket) {
  InstanceServer server;
  Serve(server);
  const auto mode = std::filesystem::status(path.toStdString()).permissions();
  EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  server.Close();
  EXPECT_FALSE(std::filesystem::exists(path.toStdString()));
  EXPECT_EQ(ConnectToInstance(path, 500), nullptr);
}

// A raw peer socket connected to path, or -1.
int ConnectRaw(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof(address.sun_path) - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(InstanceChannelTest, ASecondServerFindsTheLockHeldAndLeavesTheSocketAlone) {
  InstanceServer first;
  Serve(first);
  InstanceServer second;
  EXPECT_EQ(second.Listen(path), InstanceServer::ListenResult::kHeldElsewhere);
  EXPECT_FALSE(second.IsListening());
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false));
  EXPECT_EQ(handled.size(), 1u);
  first.Close();
  EXPECT_EQ(second.Listen(path), InstanceServer::ListenResult::kListening);
}

TEST_F(InstanceChannelTest, MessagesBeforeTheHandlerWaitForIt) {
  InstanceServer server;
  ASSERT_EQ(server.Listen(path), InstanceServer::ListenResult::kListening);
  std::atomic<int> outcome{-1};
  std::thread later([&] {
    auto connection = ConnectToInstance(path, 2000);
    outcome = connection && SignalInstance(*connection, CurrentProcessId(), false, 3000) ? 1 : 0;
  });
  // The sentinel: the server holds the message's connection without a handler to give it to.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 1; }, 3000));
  EXPECT_EQ(outcome, -1);
  server.SetHandler(Recorder());
  EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != -1; }, 5000));
  later.join();
  EXPECT_EQ(outcome, 1);
  EXPECT_EQ(handled.size(), 1u);
}

// A window that takes longer to start than a silent peer may stay connected: the message
// that waits for it is not dropped with the silent peers.
TEST_F(InstanceChannelTest, AMessageWaitingForASlowStartOutlastsTheIdleLimit) {
  InstanceServer server;
  ASSERT_EQ(server.Listen(path), InstanceServer::ListenResult::kListening);
  std::atomic<int> outcome{-1};
  std::thread later([&] {
    auto connection = ConnectToInstance(path, 2000);
    outcome = connection && SignalInstance(*connection, CurrentProcessId(), false,
                                           InstanceServer::kIdleConnectionMs * 4)
                  ? 1
                  : 0;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 1; }, 3000));
  // The time running out is what is tested here: the idle limit passes while the server
  // goes on handling its events.
  QTest::qWait(InstanceServer::kIdleConnectionMs + 500);
  EXPECT_EQ(server.OpenConnections(), 1);
  server.SetHandler(Recorder());
  EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != -1; }, 5000));
  later.join();
  EXPECT_EQ(outcome, 1);
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(InstanceChannelTest, NoReplyIsNotADeliveredMessage) {
  // A server of this process that takes the message and never answers.
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  auto connection = ConnectToInstance(path, 2000);
  ASSERT_NE(connection, nullptr);
  const int accepted = accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_FALSE(SignalInstance(*connection, CurrentProcessId(), false, 300));
  std::array<uint8_t, kInstanceMessageSize> bytes{};
  EXPECT_EQ(read(accepted, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(accepted);
  close(listener);
}

TEST_F(InstanceChannelTest, ServerKeepsListeningAfterAcceptingFails) {
  InstanceServer server;
  Serve(server);
  QSignalSpy paused(&server, &InstanceServer::acceptPaused);
  // Use up every descriptor the process may have, with peers waiting to be accepted.
  std::vector<int> peers;
  for (int i = 0; i < 3; ++i) peers.push_back(ConnectRaw(path));
  ASSERT_EQ(std::count(peers.begin(), peers.end(), -1), 0);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowestFree = dup(0);
  close(lowestFree);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const bool sawFailure = QTest::qWaitFor([&] { return paused.count() > 0; }, 3000);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(sawFailure);
  for (int fd : peers) close(fd);

  EXPECT_TRUE(server.IsListening());
  EXPECT_TRUE(SignalFromAnotherThread(CurrentProcessId(), false));
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(InstanceChannelTest, IdlePeersAreBoundedAndDropped) {
  InstanceServer server;
  Serve(server);
  std::vector<int> peers;
  for (int i = 0; i < InstanceServer::kMaxConnections + 4; ++i) peers.push_back(ConnectRaw(path));
  int most = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        most = std::max(most, server.OpenConnections());
        return most == InstanceServer::kMaxConnections;
      },
      3000));
  // A real message gets through once the silent peers have been dropped.
  std::atomic<int> outcome{-1};
  std::thread later([&] {
    auto connection = ConnectToInstance(path, 6000);
    outcome = connection && SignalInstance(*connection, CurrentProcessId(), false, 8000) ? 1 : 0;
  });
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        most = std::max(most, server.OpenConnections());
        return outcome != -1;
      },
      15000));
  later.join();
  EXPECT_EQ(outcome, 1);
  EXPECT_EQ(most, InstanceServer::kMaxConnections);
  EXPECT_EQ(handled.size(), 1u);
  for (int fd : peers) {
    if (fd >= 0) close(fd);
  }
}

TEST(InstanceSocketPath, PerUserInTheRuntimeFolder) {
  test::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  QString path;
  {
    const test::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().c_str());
    path = InstanceSocketPath(QStringLiteral("VA77Z31U"));
  }
  EXPECT_EQ(path.toStdString(),
            (runtime / ("VA77Z31U-" + std::to_string(CurrentUserId()))).string());
}

}  // namespace
}  // namespace raderu
