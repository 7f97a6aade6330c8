#pragma once
// Running the built program and its tools from a test, and reading what the program says on
// its diagnostic log: what the tests that drive the real program share.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <optional>

#include "platform/ExeFolder.h"

namespace raderu::test {

inline constexpr int kProgramWaitMs = 20000;

// Runs a tool to its end; its standard output, or nothing (and a test failure) when it did not
// end or ended with another exit code than 0.
inline QByteArray RunTool(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForFinished(kProgramWaitMs) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

// radeructl of the bin folder, on the virtual keyboard kept in `image`.
inline QByteArray RunCtl(const std::filesystem::path& image, const QStringList& arguments,
                         const QProcessEnvironment& env) {
  return RunTool(QString::fromStdString((ExecutableFolder() / "radeructl").string()),
                 QStringList{"--virtual", QString::fromStdString(image.string())} + arguments, env);
}

// The keyboard's current profile (0-2) as radeructl reads it, -1 when it could not.
inline int CurrentProfileOf(const std::filesystem::path& image, const QProcessEnvironment& env) {
  return QJsonDocument::fromJson(RunCtl(image, {"--json", "status"}, env))
      .object()
      .value("currentProfile")
      .toInt(-1);
}

// The device-state writes (command 4, the block with the current profile) in a report trace
// (RADERU_TRACE): one per profile switch.
inline int ProfileCommandsIn(const std::filesystem::path& trace) {
  QFile file(QString::fromStdString(trace.string()));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  int count = 0;
  // The report id, the check value, then the command.
  const QRegularExpression command4("> control\\s+04 [0-9a-f]{2} [0-9a-f]{2} 04 ");
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (command4.match(QString::fromLatin1(line)).hasMatch()) ++count;
  }
  return count;
}

// The program's diagnostic log (its standard error), gathered as it comes.
class ProgramLog {
 public:
  explicit ProgramLog(QProcess& program) : program_(program) {}

  // Until the log holds `text`.
  bool WaitFor(const QString& text) {
    return QTest::qWaitFor([&] { return Text().contains(text); }, kProgramWaitMs);
  }
  const QString& Text() {
    text_ += QString::fromLocal8Bit(program_.readAllStandardError());
    return text_;
  }
  void Clear() {
    Text();
    text_.clear();
  }

 private:
  QProcess& program_;
  QString text_;
};

// Where the main window opened: the last "OPEN handled; visible: true at X Y" of the log.
inline std::optional<QPoint> OpenedWindowAt(const QString& log) {
  static const QRegularExpression line("OPEN handled; visible: true at (-?\\d+) (-?\\d+)");
  std::optional<QPoint> at;
  for (auto it = line.globalMatch(log); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    at = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
  }
  return at;
}

}  // namespace raderu::test
