// The built program started as a process: single instance, "/Kill", silent ends, companion.
// Each test runs copies of the program in a program folder of its own, with its own runtime,
// config and data folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "platform/PeerCredentials.h"

namespace raderu {
namespace {

constexpr int kStartMs = 15000;
constexpr int kEndMs = 15000;

class StartupProcessTest : public testing::Test {
 protected:
  StartupProcessTest() {
    // A name of its own, so that the instance search never meets a program someone runs
    // meanwhile on this machine.
    exeName = "Raderu-" + program.path().filename().string().substr(12);
    std::filesystem::copy_file(RADERU_EXECUTABLE, program / exeName);
    test::WriteMainSkin(program.path());
    // The window's start needs the device library beside the program; the virtual keyboard
    // stands in for a real one.
    std::filesystem::create_symlink(RADERU_DEVICE_LIBRARY, program / "libZurazid.so");
    for (const char* folder : {"run", "config", "data"}) {
      std::filesystem::create_directory(home / folder);
    }
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZURAZID_VIRTUAL", QString::fromStdString((home / "keyboard.img").string()));
    env.insert("QT_LOGGING_RULES", "raderu.start.debug=true");
    socket = home / "run" / ("VA77Z31U-" + std::to_string(CurrentUserId()));
  }

  ~StartupProcessTest() override {
    for (auto& process : processes) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kEndMs);
      }
    }
  }

  // A program and its arguments that start the copy some other way (through a shell).
  struct Launcher {
    QString program;
    QStringList arguments;
  };

  QProcess* Start(const QStringList& arguments, const Launcher& launcher = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(QString::fromStdString(home.path().string()));
    if (launcher.program.isEmpty()) {
      process->start(QString::fromStdString((program / exeName).string()), arguments);
    } else {
      process->start(launcher.program, launcher.arguments + arguments);
    }
    EXPECT_TRUE(process->waitForStarted(kStartMs));
    processes.push_back(std::move(process));
    return processes.back().get();
  }

  // Runs the program to its end; its exit code, or -1 when it did not end in time.
  int Run(const QStringList& arguments, QString* errors = nullptr) {
    QProcess* process = Start(arguments);
    if (!process->waitForFinished(kEndMs) || process->exitStatus() != QProcess::NormalExit) {
      return -1;
    }
    if (errors != nullptr) *errors = QString::fromLocal8Bit(process->readAllStandardError());
    return process->exitCode();
  }

  // A started instance that holds the instance socket and has finished its start.
  QProcess* StartInstance(const QStringList& arguments = {}, const Launcher& launcher = {}) {
    QProcess* process = Start(arguments, launcher);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(socket); }, kStartMs));
    QByteArray errors;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          errors += process->readAllStandardError();
          // The start is over when the virtual keyboard's attach has filled the store.
          return errors.contains("INIT handled") && errors.contains("PROF handled");
        },
        kStartMs));
    startErrors = QString::fromLocal8Bit(errors);
    return process;
  }

  QString EndInstance(QProcess* process) {
    EXPECT_EQ(Run({"/KILL"}), 0);
    EXPECT_TRUE(process->waitForFinished(kEndMs));
    const QString errors = startErrors + QString::fromLocal8Bit(process->readAllStandardError());
    // What the program said is the only clue when it ended otherwise (a sanitizer's report).
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(process->exitCode(), 0) << errors.toStdString();
    return errors;
  }

  test::TempDir program, home;
  std::string exeName;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  std::filesystem::path socket;
  QString startErrors;
  std::vector<std::unique_ptr<QProcess>> processes;
};

// A settings file that is a pipe (or larger than the program reads) is not opened: the
// program starts with its defaults, says why on its diagnostic log, and /Kill ends it. The
// waits are bounded: a start held by the pipe fails them.
class BadSettingsStartTest : public StartupProcessTest,
                             public testing::WithParamInterface<const char*> {};

TEST_P(BadSettingsStartTest, TheProgramStartsWithItsDefaultsAndSaysWhy) {
  const std::string kind = GetParam();
  const std::filesystem::path files[] = {home / "config" / "Dedaziz.conf",
                                         home / "config" / "Raderu_Zuvide" / "Dedaziz.conf"};
  for (const std::filesystem::path& file : files) {
    std::filesystem::create_directories(file.parent_path());
    if (kind == "pipe") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      test::WriteFile(file, "[General]\n");
      std::filesystem::resize_file(file, (uintmax_t{4} << 20) + 1);
    }
  }
  const QString errors = EndInstance(StartInstance());
  for (const std::filesystem::path& file : files) {
    EXPECT_TRUE(errors.contains(
        QString::fromStdString("the settings file " + file.string() + " is not used: ")))
        << errors.toStdString();
    if (kind == "pipe") {
      EXPECT_TRUE(std::filesystem::is_fifo(file));
    } else {
      EXPECT_EQ(std::filesystem::file_size(file), (uintmax_t{4} << 20) + 1) << "not rewritten";
    }
  }
  EXPECT_TRUE(
      errors.contains(kind == "pipe" ? "it is a pipe" : "a settings file has at most 4 MiB"))
      << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadSettingsStartTest, testing::Values("pipe", "oversized"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST_F(StartupProcessTest, ASecondStartOpensTheFirstAndEnds) {
  QProcess* first = StartInstance();
  QString secondErrors;
  EXPECT_EQ(Run({}, &secondErrors), 0);
  EXPECT_TRUE(
      secondErrors.contains(QStringLiteral("OPEN to process %1 handled").arg(first->processId())))
      << secondErrors.toStdString();
  EXPECT_EQ(first->state(), QProcess::Running);
  const QString firstErrors = EndInstance(first);
  EXPECT_TRUE(firstErrors.contains("OPEN handled; visible: true")) << firstErrors.toStdString();
}

TEST_F(StartupProcessTest, KillInLowerCaseEndsTheRunningInstanceThroughItsShutdown) {
  QProcess* first = StartInstance();
  QString killErrors;
  EXPECT_EQ(Run({"/kill"}, &killErrors), 0);
  EXPECT_TRUE(
      killErrors.contains(QStringLiteral("KILL to process %1 handled").arg(first->processId())))
      << killErrors.toStdString();
  ASSERT_TRUE(first->waitForFinished(kEndMs));
  EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(first->readAllStandardError()).contains("shutdown done"));
  EXPECT_FALSE(std::filesystem::exists(socket));
}

// The end of the desktop session (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP)
// end the instance through its shutdown, as "/Kill" does.
TEST_F(StartupProcessTest, EndSignalsEndTheInstanceThroughItsShutdown) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    QProcess* instance = StartInstance();
    ASSERT_EQ(::kill(static_cast<pid_t>(instance->processId()), signal), 0);
    ASSERT_TRUE(instance->waitForFinished(kEndMs)) << "signal " << signal;
    EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit) << "signal " << signal;
    EXPECT_EQ(instance->exitCode(), 0) << "signal " << signal;
    const QString errors = QString::fromLocal8Bit(instance->readAllStandardError());
    EXPECT_TRUE(errors.contains("end signal") && errors.contains("shutdown done"))
        << "signal " << signal << ": " << errors.toStdString();
    EXPECT_FALSE(std::filesystem::exists(socket)) << "signal " << signal;
  }
}

// Each way of ending the running program from outside, in the states a process can be put in
// from outside (idle with its window open, hidden in the notification area): it ends once,
// its shutdown done before the instance lock goes, the socket removed.
TEST_F(StartupProcessTest, EveryWayFromOutsideEndsTheInstanceOnce) {
  enum class Way { kKill, kTerm };
  for (const bool hidden : {false, true}) {
    for (const Way way : {Way::kKill, Way::kTerm}) {
      const std::string what = std::string(hidden ? "hidden" : "open") + ", " +
                               (way == Way::kKill ? "/kill" : "SIGTERM");
      QProcess* instance = StartInstance(hidden ? QStringList{"/Start"} : QStringList{});
      if (!hidden) {
        ASSERT_EQ(Run({}), 0) << what;  // a second start opens the window
      }
      if (way == Way::kKill) {
        EXPECT_EQ(Run({"/kill"}), 0) << what;
      } else {
        ASSERT_EQ(::kill(static_cast<pid_t>(instance->processId()), SIGTERM), 0) << what;
      }
      ASSERT_TRUE(instance->waitForFinished(kEndMs)) << what;
      EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit) << what;
      EXPECT_EQ(instance->exitCode(), 0) << what;
      const QString errors = startErrors + QString::fromLocal8Bit(instance->readAllStandardError());
      EXPECT_EQ(errors.count("exit requested"), 1) << what;
      EXPECT_EQ(errors.count("shutdown done"), 1) << what;
      const qsizetype done = errors.indexOf("shutdown done");
      const qsizetype released = errors.indexOf("instance lock released");
      EXPECT_TRUE(done >= 0 && released > done) << what << ": " << errors.toStdString();
      EXPECT_FALSE(std::filesystem::exists(socket)) << what;
    }
  }
}

// Signals that come while the end is under way (the desktop's SIGTERM, then Ctrl+C, a closed
// terminal and SIGTERM again) do nothing more: one end, to its last step.
TEST_F(StartupProcessTest, SignalsDuringTheEndDoNothingMore) {
  QProcess* instance = StartInstance();
  const auto pid = static_cast<pid_t>(instance->processId());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGTERM}) ::kill(pid, signal);
  ASSERT_TRUE(instance->waitForFinished(kEndMs));
  EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(instance->exitCode(), 0);
  const QString errors = startErrors + QString::fromLocal8Bit(instance->readAllStandardError());
  EXPECT_EQ(errors.count("exit requested"), 1) << errors.toStdString();
  EXPECT_EQ(errors.count("shutdown done"), 1) << errors.toStdString();
  EXPECT_TRUE(errors.contains("instance lock released")) << errors.toStdString();
}

// "/Kill" needs no display: from a session without one (a service, a script over ssh) it ends
// the running instance and itself.
TEST_F(StartupProcessTest, KillNeedsNoDisplay) {
  QProcess* instance = StartInstance();
  const QProcessEnvironment withDisplay = env;
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  QString killErrors;
  EXPECT_EQ(Run({"/Kill"}, &killErrors), 0) << killErrors.toStdString();
  env = withDisplay;
  EXPECT_TRUE(
      killErrors.contains(QStringLiteral("KILL to process %1 handled").arg(instance->processId())))
      << killErrors.toStdString();
  ASSERT_TRUE(instance->waitForFinished(kEndMs));
  EXPECT_EQ(instance->exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));
}

// Started to ignore SIGHUP (nohup), it goes on ignoring it.
TEST_F(StartupProcessTest, AnIgnoredHangUpStaysIgnored) {
  const QString path = QString::fromStdString((program / exeName).string());
  QProcess* instance =
      StartInstance({}, {"/bin/sh", {"-c", "trap '' HUP; exec \"$0\" \"$@\"", path}});
  ASSERT_EQ(::kill(static_cast<pid_t>(instance->processId()), SIGHUP), 0);
  EXPECT_FALSE(instance->waitForFinished(500));
  EXPECT_EQ(instance->state(), QProcess::Running);
  ASSERT_EQ(::kill(static_cast<pid_t>(instance->processId()), SIGTERM), 0);
  ASSERT_TRUE(instance->waitForFinished(kEndMs));
  EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(instance->exitCode(), 0);
}

TEST_F(StartupProcessTest, KillWithNothingRunningStartsNormally) {
  QProcess* alone = StartInstance({"/Kill", "/Start"});
  EXPECT_EQ(alone->state(), QProcess::Running);
  EndInstance(alone);
}

TEST_F(StartupProcessTest, AMissingMainSkinEndsSilentlyWithExitCodeZero) {
  std::filesystem::remove(program / "Skins" / "main_bg.bmp");
  env.remove("QT_LOGGING_RULES");
  QString errors;
  EXPECT_EQ(Run({}, &errors), 0);
  EXPECT_EQ(errors, QString()) << "no message";
  EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(StartupProcessTest, ASocketLeftByACrashDoesNotStopTheNextStart) {
  QProcess* crashed = StartInstance();
  crashed->kill();
  ASSERT_TRUE(crashed->waitForFinished(kEndMs));
  ASSERT_TRUE(std::filesystem::exists(socket));
  QProcess* next = StartInstance();
  EXPECT_EQ(next->state(), QProcess::Running);
  EndInstance(next);
}

TEST_F(StartupProcessTest, TheCompanionIsLaunchedOnceFromTheProgramFolder) {
  const std::filesystem::path marker = home / "companion-started";
  test::WriteFile(program / "Vizirud",
                  "#!/bin/sh\necho \"started $RADERU_TEST_TAG\" >> \"$RADERU_TEST_MARKER\"\n");
  std::filesystem::permissions(program / "Vizirud", std::filesystem::perms::owner_all);
  env.insert("RADERU_TEST_MARKER", QString::fromStdString(marker.string()));

  env.insert("RADERU_TEST_TAG", "first");
  QProcess* first = StartInstance();
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, kStartMs));
  env.insert("RADERU_TEST_TAG", "second");
  EXPECT_EQ(Run({}), 0);  // the second start ends before the companion step
  EndInstance(first);
  // The sentinel: a companion that a later instance launches. Had the second start launched
  // one, it would have been started well before this one.
  env.insert("RADERU_TEST_TAG", "third");
  QProcess* third = StartInstance();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return test::ReadFile(marker).find("third") != std::string::npos; }, kStartMs));
  EXPECT_EQ(test::ReadFile(marker), "started first\nstarted third\n");
  EndInstance(third);
}

// Starts at the same moment: exactly one becomes the instance and the others bring it
// forward. Without the lock each could find no socket, and all would listen.
TEST_F(StartupProcessTest, StartsAtTheSameMomentLeaveOneInstance) {
  constexpr int kStarts = 4;
  std::vector<QProcess*> started;
  for (int i = 0; i < kStarts; ++i) started.push_back(Start({}));
  // The instance runs on; every other start ends.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return std::count_if(started.begin(), started.end(), [](QProcess* p) {
                 return p->state() == QProcess::NotRunning;
               }) == kStarts - 1;
      },
      kStartMs * 2));
  QProcess* instance = nullptr;
  std::vector<QString> endedErrors;
  for (QProcess* p : started) {
    if (p->state() != QProcess::NotRunning) {
      instance = p;
      continue;
    }
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    endedErrors.push_back(QString::fromLocal8Bit(p->readAllStandardError()));
  }
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(endedErrors.size(), static_cast<size_t>(kStarts - 1));
  for (const QString& errors : endedErrors) {
    EXPECT_TRUE(
        errors.contains(QStringLiteral("OPEN to process %1 handled").arg(instance->processId())))
        << errors.toStdString();
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        startErrors += QString::fromLocal8Bit(instance->readAllStandardError());
        return startErrors.contains("INIT handled");
      },
      kStartMs));
  EndInstance(instance);
}

}  // namespace
}  // namespace raderu
