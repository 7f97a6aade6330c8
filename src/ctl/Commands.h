#pragma once
// The commands of radeructl, each a small function over the parsed command line, the
// console and (for the keyboard's commands) the open session. Each returns its exit code.
#include "ctl/CommandLine.h"
#include "ctl/Console.h"
#include "ctl/KeyboardSession.h"

namespace raderu::ctl {

// Runs a parsed, accepted command line: loads the device-service library only for the
// commands that talk to the keyboard.
int RunCommand(const CommandLine& line, Console& console);

// Profile files only (FileCommands.cpp).
int RunValidate(const CommandLine& line, Console& console);
int RunDump(const CommandLine& line, Console& console);

// The keyboard's profiles and key maps (ProfileCommands.cpp). `state` is the session's
// state; status reports every state, the others run only when it is kReady.
int RunStatus(Console& console, KeyboardSession& session, SessionState state);
int RunBackup(const CommandLine& line, Console& console, KeyboardSession& session);
int RunRestore(const CommandLine& line, Console& console, KeyboardSession& session);
int RunProfile(const CommandLine& line, Console& console, KeyboardSession& session);
int RunKeymap(const CommandLine& line, Console& console, KeyboardSession& session);

// Lighting, report rate and key colours (LightingCommands.cpp).
int RunLighting(const CommandLine& line, Console& console, KeyboardSession& session);
int RunRate(const CommandLine& line, Console& console, KeyboardSession& session);
int RunColours(const CommandLine& line, Console& console, KeyboardSession& session);

// The self-check with its report trace (DiagnoseCommand.cpp): loads the library itself.
int RunDiagnose(const CommandLine& line, Console& console);

// The window's profile switching by application, in the settings (AutoSwitchCommand.cpp).
int RunAutoSwitch(const CommandLine& line, Console& console);

}  // namespace raderu::ctl
