#pragma once
// The command line of radeructl: `radeructl [--json] [--virtual FILE] COMMAND [ARGS]`.
// Parsing is pure: it reads the arguments and nothing else, so every rule is testable
// without a keyboard. Every value is checked here, before anything is sent.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raderu::ctl {

enum class Command {
  kNone,
  kStatus,
  kBackup,
  kRestore,
  kValidate,
  kDump,
  kKeymap,
  kProfile,
  kLighting,
  kRate,
  kColours,
  kDiagnose,
  kAutoSwitch,
};

// The lighting changes, applied in the order given.
enum class LightingOption {
  kEffect,       // value: effect number 1-20 (not 19)
  kBrightness,   // 0-4
  kSpeed,        // 0-4, as the keyboard stores it
  kDirection,    // 0xFF left (up, spread), 0x00 right (down, converge)
  kColour,       // 24-bit colour, red in the low byte
  kMulticolour,  // 0 or 1
  kGrid,         // 0-3
  kDefaults,     // no value
};

struct LightingChange {
  LightingOption option;
  uint32_t value = 0;
  bool operator==(const LightingChange&) const = default;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool json = false;
  std::optional<std::string> virtualImage;  // --virtual FILE
  Command command = Command::kNone;
  std::optional<int> profile;  // --profile P (0-2)
  std::optional<int> number;   // `profile N` (0-2), `rate N` (0-3)
  std::optional<int> layout;   // colours --layout I (0-9)
  std::string file;            // backup, restore, validate, dump, colours
  std::vector<LightingChange> changes;
  std::optional<std::string> traceFile;  // diagnose --trace FILE
  bool writeTest = false;                // diagnose --write-test
  bool resume = false;  // restore --resume: the file of a restore cut short, no FILE
  // auto-switch ACTION [APP] [PROFILE]: "list", "add" (app, number 0-2), "remove" (app),
  // "fallback" (number 0-2, or none), "on", "off". Profiles are typed 1-3 as the buttons.
  std::string action;
  std::string app;
};

enum class ParseStatus {
  kOk,
  kUsage,    // malformed: unknown command or option, missing or extra argument, not a number
  kRefused,  // well formed, but a value lies outside what the keyboard or the file takes
};

struct ParseResult {
  ParseStatus status = ParseStatus::kOk;
  CommandLine line;
  std::string message;  // the first problem found, for standard error
};

// `arguments` without the program name. With --help anywhere the result is kOk with `help`
// set (the command, when one was named, says which help to show).
ParseResult ParseCommandLine(std::span<const std::string_view> arguments);

// The name a command is typed as ("status", "backup", ...); empty for kNone.
std::string_view CommandName(Command command);

}  // namespace raderu::ctl
