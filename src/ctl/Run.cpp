#include <cstdlib>
#include <filesystem>

#include "ctl/Commands.h"
#include "ctl/ExitCodes.h"
#include "ctl/FileProblem.h"
#include "platform/LangText.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCodec.h"
#include "profiles/RestoreMarker.h"

namespace raderu::ctl {
namespace {

int RunKeyboardCommand(const CommandLine& line, Console& console, KeyboardSession& session) {
  switch (line.command) {
    case Command::kBackup:
      return RunBackup(line, console, session);
    case Command::kRestore:
      return RunRestore(line, console, session);
    case Command::kProfile:
      return RunProfile(line, console, session);
    case Command::kKeymap:
      return RunKeymap(line, console, session);
    case Command::kLighting:
      return RunLighting(line, console, session);
    case Command::kRate:
      return RunRate(line, console, session);
    case Command::kColours:
      return RunColours(line, console, session);
    default:
      return kExitUsage;
  }
}

// A restore that was cut short left the keyboard with a mix of profiles: every command that
// works on the keyboard says so, until a restore has run to its end.
void ReportUnfinishedRestore(Console& console) {
  const std::optional<UnfinishedRestore> restore = FindUnfinishedRestore();
  if (!restore) return;
  if (restore->underWay) {
    console.Message("a restore of " + restore->file.string() + " (started " +
                    Utf16ToUtf8(restore->started) + ") is under way in process " +
                    std::to_string(restore->process) +
                    ": the keyboard holds a mix of old and new profiles until it ends");
    return;
  }
  console.Message("the last restore, of " + restore->file.string() + " (started " +
                  Utf16ToUtf8(restore->started) +
                  "), did not finish: the keyboard may hold a mix of old and new profiles; " +
                  "`radeructl restore --resume` runs it again");
}

}  // namespace

int RunCommand(const CommandLine& line, Console& console) {
  // A language file too large to be read leaves every text in English; say why once.
  const std::filesystem::path language = LanguageFilePath(CurrentLanguageIndex());
  std::error_code ec;
  if (std::filesystem::file_size(language, ec) > kLargestIniFile && !ec) {
    console.Message(language.string() + ": " + IniFileProblem(language).value_or("too large") +
                    "; its texts are not used");
  }
  if (line.command == Command::kValidate) return RunValidate(line, console);
  if (line.command == Command::kDump) return RunDump(line, console);
  if (line.command == Command::kAutoSwitch) return RunAutoSwitch(line, console);

  // The library reads the variable when it starts (Init), so it is set before the load.
  if (line.virtualImage) ::setenv("ZURAZID_VIRTUAL", line.virtualImage->c_str(), 1);
  const char* image = std::getenv("ZURAZID_VIRTUAL");
  if (image != nullptr && *image != '\0') {
    if (auto problem = NotAFileProblem(image)) {
      console.Message(std::string(image) + ": " + *problem + "; no virtual keyboard image");
      return kExitRefused;
    }
  }
  if (line.command == Command::kDiagnose) return RunDiagnose(line, console);
  if (line.command != Command::kRestore) ReportUnfinishedRestore(console);
  KeyboardSession session(console);
  const SessionState state = session.Open();
  if (line.command == Command::kStatus) return RunStatus(console, session, state);
  if (state != SessionState::kReady) return session.ReportNotReady(state);
  return RunKeyboardCommand(line, console, session);
}

}  // namespace raderu::ctl
