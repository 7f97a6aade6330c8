/*
 * Turns radeructl's arguments into a CommandLine and a status without touching anything outside
 * them. A Parser walks the arguments once. Before the command, only the global options are
 * allowed. The first positional word picks a CommandSpec from kCommands, and that spec then
 * decides which options, FILE and number the rest may hold. Each value is converted and
 * range-checked as it is read, and Finish adds the checks that need the whole line, such as a
 * missing FILE or the auto-switch words. A malformed line (kUsage) outranks a value out of range
 * (kRefused), and --help turns any outcome into kOk.
 */
#include "ctl/CommandLine.h"

#include <array>

namespace raderu::ctl {
namespace {

// What a command takes besides the options every command has (--json, --virtual, --help).
struct CommandSpec {
  Command command;
  std::string_view name;
  bool file;           // one FILE argument, required
  int highestNumber;   // an optional number argument 0..highestNumber; -1 for none
  bool profileOption;  // --profile P
  bool lightingOptions;
  bool layoutOption;     // --layout I
  bool diagnoseOptions;  // --trace FILE, --write-test
};

// One row per Command except kNone, searched by name for parsing and by Command for CommandName;
// "colors" is folded into "colours" before the search, so it needs no row of its own.
constexpr std::array<CommandSpec, 12> kCommands{{
    {Command::kStatus, "status", false, -1, false, false, false, false},
    {Command::kBackup, "backup", true, -1, false, false, false, false},
    {Command::kRestore, "restore", true, -1, false, false, false, false},
    {Command::kValidate, "validate", true, -1, false, false, false, false},
    {Command::kDump, "dump", true, -1, false, false, false, false},
    {Command::kKeymap, "keymap", false, -1, true, false, false, false},
    {Command::kProfile, "profile", false, 2, false, false, false, false},
    {Command::kLighting, "lighting", false, -1, true, true, false, false},
    {Command::kRate, "rate", false, 3, true, false, false, false},
    {Command::kColours, "colours", true, -1, true, false, true, false},
    {Command::kDiagnose, "diagnose", false, -1, false, false, false, true},
    {Command::kAutoSwitch, "auto-switch", false, -1, false, false, false, false},
}};

struct LightingOptionSpec {
  std::string_view name;
  LightingOption option;
};

// Several spellings may map to one option, as --color and --colour do; FindLightingOption returns
// the first row whose name matches exactly.
constexpr std::array<LightingOptionSpec, 10> kLightingOptions{{
    {"--effect", LightingOption::kEffect},
    {"--brightness", LightingOption::kBrightness},
    {"--speed", LightingOption::kSpeed},
    {"--direction", LightingOption::kDirection},
    {"--colour", LightingOption::kColour},
    {"--color", LightingOption::kColour},
    {"--multicolour", LightingOption::kMulticolour},
    {"--multicolor", LightingOption::kMulticolour},
    {"--grid", LightingOption::kGrid},
    {"--defaults", LightingOption::kDefaults},
}};

constexpr int kHighestProfile = 2;
constexpr int kHighestLevel = 4;
constexpr int kHighestGrid = 3;
constexpr int kHighestLayout = 9;
constexpr int kHighestEffect = 20;
constexpr int kEffectWithoutRow = 19;

const CommandSpec* FindCommand(std::string_view name) {
  if (name == "colors") name = "colours";
  for (const CommandSpec& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const LightingOptionSpec* FindLightingOption(std::string_view name) {
  for (const LightingOptionSpec& entry : kLightingOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Decimal digits only, at most nine of them (no sign, no blanks).
std::optional<int> Decimal(std::string_view text) {
  // Nine digits cap the value at 999999999, which fits an int, so the loop cannot overflow;
  // leading zeros pass, so "007" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" (or "#RRGGBB"), red first, into the program's colour with red in the low byte.
std::optional<uint32_t> HexColour(std::string_view text) {
  // Only one leading # is dropped; any length other than six hex digits is rejected.
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  uint32_t colour = 0;
  for (size_t part = 0; part < 3; ++part) {
    const int high = HexDigit(text[part * 2]);
    const int low = HexDigit(text[part * 2 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Pair number `part` goes to byte `part`, so the first (red) pair lands lowest: "#FF8000"
    // gives 0xFF | 0x80 << 8 | 0x00 << 16 = 0x0080FF.
    colour |= static_cast<uint32_t>(high * 16 + low) << (8 * part);
  }
  return colour;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : args_(arguments) {}

  // Value may consume the next argument by advancing at_, so Step never sees an option's separate
  // value as an argument of its own.
  ParseResult Run() {
    while (at_ < args_.size()) Step(args_[at_++]);
    Finish();
    // Help wins over every problem found, so --help on a bad line still yields the help of the
    // command it names.
    if (result_.line.help) {
      result_.status = ParseStatus::kOk;
      result_.message.clear();
    }
    return std::move(result_);
  }

 private:
  CommandLine& Line() { return result_.line; }

  // A usage problem replaces a refusal recorded earlier, but the first usage message is kept, so a
  // malformed line is reported as malformed even when an out-of-range value came first.
  void Usage(std::string message) {
    if (result_.status == ParseStatus::kUsage) return;
    result_.status = ParseStatus::kUsage;
    result_.message = std::move(message);
  }
  // A refusal is only recorded on a line with no problem yet, so it overwrites neither a usage
  // message nor an earlier refusal.
  void Refuse(std::string message) {
    if (result_.status != ParseStatus::kOk) return;
    result_.status = ParseStatus::kRefused;
    result_.message = std::move(message);
  }

  void Step(std::string_view argument) {
    // After a bare --, every argument is positional, even one starting with -, so "backup -- -x"
    // takes -x as the FILE; a lone - is positional as well.
    if (!optionsEnded_ && argument == "--") {
      optionsEnded_ = true;
    } else if (!optionsEnded_ && argument.size() > 1 && argument.front() == '-') {
      Option(argument);
    } else {
      Positional(argument);
    }
  }

  // The option's value: after "=" or the next argument.
  std::optional<std::string_view> Value(std::string_view name,
                                        std::optional<std::string_view> attached) {
    // An attached value is taken as it is, even empty ("--trace=" gives ""); otherwise the next
    // argument is consumed whatever it looks like, so "--trace --json" takes --json as the file
    // name.
    if (attached) return attached;
    if (at_ < args_.size()) return args_[at_++];
    Usage(std::string(name) + " needs a value");
    return std::nullopt;
  }

  void Option(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    // Only the first = splits, so --colour=#FF=0 gives the name --colour and the value "#FF=0".
    if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      attached = argument.substr(equals + 1);
    }
    // These flags are accepted before or after the command, and repeating them changes nothing.
    const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "--json";
    if (flag && attached) return Usage(std::string(name) + " takes no value");
    if (name == "--help" || name == "-h") {
      Line().help = true;
    } else if (name == "--version") {
      Line().version = true;
    } else if (name == "--json") {
      Line().json = true;
    } else if (name == "--virtual") {
      const auto value = Value(name, attached);
      if (!value) return;
      if (value->empty()) return Usage("--virtual needs a file name");
      Line().virtualImage = std::string(*value);
    } else if (spec_ == nullptr) {
      Usage("unknown option " + Quoted(name));
    } else {
      CommandOption(name, attached);
    }
  }

  void CommandOption(std::string_view name, std::optional<std::string_view> attached) {
    // Each option is accepted only where the spec allows it; any other pairing falls through to
    // the final error naming the command.
    if (name == "--profile" && spec_->profileOption) {
      SetOnce(name, Line().profile, attached, kHighestProfile);
    } else if (name == "--layout" && spec_->layoutOption) {
      SetOnce(name, Line().layout, attached, kHighestLayout);
    } else if (name == "--resume" && spec_->command == Command::kRestore) {
      if (attached) return Usage(std::string(name) + " takes no value");
      Line().resume = true;
    } else if (name == "--write-test" && spec_->diagnoseOptions) {
      if (attached) return Usage(std::string(name) + " takes no value");
      Line().writeTest = true;
    } else if (name == "--trace" && spec_->diagnoseOptions) {
      // The repeat is checked before the value is read, so the repeated option's separate value is
      // left in place and read next as a positional argument.
      if (Line().traceFile) return Usage(std::string(name) + " is given twice");
      const auto value = Value(name, attached);
      if (!value) return;
      if (value->empty()) return Usage("--trace needs a file name");
      Line().traceFile = std::string(*value);
    } else if (const LightingOptionSpec* option = FindLightingOption(name);
               option != nullptr && spec_->lightingOptions) {
      LightingValue(name, option->option, attached);
    } else {
      Usage(std::string(spec_->name) + " has no option " + Quoted(name));
    }
  }

  // Used by --profile and --layout: a second occurrence is a usage error, and a non-number stores
  // -1, so the field still counts as given.
  void SetOnce(std::string_view name, std::optional<int>& field,
               std::optional<std::string_view> attached, int highest) {
    if (field) return Usage(std::string(name) + " is given twice");
    const auto value = Value(name, attached);
    if (!value) return;
    field = Number(name, *value, 0, highest);
  }

  // A number within low..high; outside it the argument is refused. -1 when it is not one.
  int Number(std::string_view what, std::string_view text, int low, int high) {
    const std::optional<int> number = Decimal(text);
    if (!number) {
      Usage(std::string(what) + " takes a number, not " + Quoted(text));
      return -1;
    }
    if (*number < low || *number > high) {
      Refuse(std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
             ", not " + std::string(text));
    }
    return *number;
  }

  void LightingValue(std::string_view name, LightingOption option,
                     std::optional<std::string_view> attached) {
    // --defaults is the one change without a value; it is recorded with 0.
    if (option == LightingOption::kDefaults) {
      if (attached) return Usage(std::string(name) + " takes no value");
      Line().changes.push_back({option, 0});
      return;
    }
    const auto value = Value(name, attached);
    if (!value) return;
    std::optional<uint32_t> parsed;
    // A change is recorded whenever parsed holds a value, even one Number refused; the status
    // carries the verdict.
    switch (option) {
      case LightingOption::kEffect: {
        const int effect = Number(name, *value, 1, kHighestEffect);
        // Effect 19 lies inside 1..20 yet is refused on its own; its number is still kept in the
        // change.
        if (effect == kEffectWithoutRow) Refuse("effect 19 is not an effect the keyboard shows");
        parsed = static_cast<uint32_t>(effect);
        break;
      }
      case LightingOption::kBrightness:
      case LightingOption::kSpeed:
        parsed = static_cast<uint32_t>(Number(name, *value, 0, kHighestLevel));
        break;
      case LightingOption::kGrid:
        parsed = static_cast<uint32_t>(Number(name, *value, 0, kHighestGrid));
        break;
      case LightingOption::kDirection:
        // The words are matched exactly and case-sensitively, so "Left" is a usage error.
        if (*value == "left") parsed = 0xFF;
        if (*value == "right") parsed = 0x00;
        if (!parsed) Usage(std::string(name) + " takes left or right, not " + Quoted(*value));
        break;
      case LightingOption::kColour:
        parsed = HexColour(*value);
        if (!parsed) Usage(std::string(name) + " takes a colour RRGGBB, not " + Quoted(*value));
        break;
      case LightingOption::kMulticolour:
        if (*value == "on") parsed = 1;
        if (*value == "off") parsed = 0;
        if (!parsed) Usage(std::string(name) + " takes on or off, not " + Quoted(*value));
        break;
      // Returned above; this case only keeps every enumerator in the switch.
      case LightingOption::kDefaults:
        break;
    }
    if (parsed) Line().changes.push_back({option, *parsed});
  }

  void Positional(std::string_view argument) {
    // The first positional word names the command; every later one is read against its spec.
    if (spec_ == nullptr) {
      spec_ = FindCommand(argument);
      if (spec_ == nullptr) return Usage("unknown command " + Quoted(argument));
      Line().command = spec_->command;
    } else if (spec_->command == Command::kAutoSwitch) {
      // auto-switch keeps up to three words for AutoSwitchWords to check at the end; a fourth is
      // rejected here.
      if (words_.size() == 3) return Usage("unexpected argument " + Quoted(argument));
      words_.emplace_back(argument);
    } else if (spec_->file && !fileSeen_) {
      // Marked as seen before the empty check, so an empty name is reported as such and Finish
      // does not also report a missing FILE.
      fileSeen_ = true;
      if (argument.empty()) return Usage("the file name is empty");
      Line().file = std::string(argument);
    } else if (spec_->highestNumber >= 0 && !Line().number) {
      Line().number = Number(spec_->name, argument, 0, spec_->highestNumber);
    } else {
      Usage("unexpected argument " + Quoted(argument));
    }
  }

  void Finish() {
    if (spec_ == nullptr) {
      // --help or --version alone is a complete line.
      if (!Line().help && !Line().version) Usage("no command given");
      return;
    }
    if (spec_->command == Command::kAutoSwitch) return AutoSwitchWords();
    // --resume is only accepted for restore, where it replaces FILE; giving both is a usage error.
    if (Line().resume && fileSeen_) return Usage("restore --resume takes no FILE");
    if (spec_->file && !fileSeen_ && !Line().resume) {
      Usage(std::string(spec_->name) + " needs a FILE");
    }
  }

  // auto-switch list | add APP PROFILE | remove APP | fallback PROFILE|none | on | off
  void AutoSwitchWords() {
    if (words_.empty()) return Usage("auto-switch needs list, add, remove, fallback, on or off");
    const std::string_view action = words_[0];
    // needed counts the action word itself: "add APP PROFILE" is three words, and list, on and off
    // are one.
    size_t needed = 1;
    if (action == "add") {
      needed = 3;
    } else if (action == "remove" || action == "fallback") {
      needed = 2;
    } else if (action != "list" && action != "on" && action != "off") {
      return Usage("auto-switch has no action " + Quoted(action));
    }
    if (words_.size() < needed) {
      // needed exceeds 1 only for add, remove and fallback, so the last branch of the message
      // belongs to fallback.
      return Usage("auto-switch " + std::string(action) +
                   (action == "add"      ? " needs APP and PROFILE"
                    : action == "remove" ? " needs APP"
                                         : " needs PROFILE or none"));
    }
    if (words_.size() > needed) return Usage("unexpected argument " + Quoted(words_[needed]));
    Line().action = std::string(action);
    if (action == "add" || action == "remove") {
      if (words_[1].empty()) return Usage("the application name is empty");
      Line().app = std::string(words_[1]);
    }
    const std::string_view profile = action == "add"        ? words_[2]
                                     : action == "fallback" ? words_[1]
                                                            : "";
    if (profile.empty() || (profile == "none" && action == "fallback")) return;
    // Profiles are typed as the buttons, 1-3, and stored as 0-2: "add app 2" sets number 1, while
    // "4" is refused and kept as 3.
    Line().number = Number("the profile", profile, 1, kHighestProfile + 1) - 1;
  }

  // Views into the argument strings, valid while parsing runs; the result keeps std::string
  // copies, never these views.
  std::vector<std::string_view> words_;
  std::span<const std::string_view> args_;
  size_t at_ = 0;
  bool optionsEnded_ = false;
  bool fileSeen_ = false;
  // Null until a positional word names a known command; after an unknown one it stays null, so
  // later words are tried as commands too.
  const CommandSpec* spec_ = nullptr;
  ParseResult result_;
};

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> arguments) {
  return Parser(arguments).Run();
}

std::string_view CommandName(Command command) {
  for (const CommandSpec& entry : kCommands) {
    if (entry.command == command) return entry.name;
  }
  // kNone has no row, so it gives the empty view.
  return {};
}

}  // namespace raderu::ctl
