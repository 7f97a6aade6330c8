/*
 * Holds every help and usage text of radeructl as a raw string literal and hands each out as a
 * string view. UsageText gives the short text shown after a usage error. HelpText picks the text
 * for a Command value, and gives the general text for kNone and for any value the switch does not
 * list. The views point at constants with static storage, so a caller may keep them for the whole
 * run and print them as often as it likes.
 */
#include "ctl/Help.h"

namespace raderu::ctl {
namespace {

// Its first line matches the one kGeneral opens with. The closing )" stands on a line of its own,
// so the text ends with a newline. The twelve command names listed here match the twelve command
// cases of HelpText, so a new command needs a name here, a line in kGeneral and a text of its own.
constexpr std::string_view kUsage = R"(Usage: radeructl [--json] [--virtual FILE] COMMAND [ARGS]
Commands: status, backup, restore, validate, dump, keymap, profile, lighting, rate, colours,
diagnose, auto-switch.
`radeructl --help` and `radeructl COMMAND --help` tell more.
)";

// The R"( comes after the equals sign on the next line, yet the text still begins directly with
// Usage, because a raw string starts right after its opening parenthesis. The exit-code list near
// its end gives the values of kExitOk, kExitRefused, kExitUsage and kExitNoKeyboard in
// ExitCodes.h, 0 to 3. A change to either file has to be copied to the other.
constexpr std::string_view kGeneral =
    R"(Usage: radeructl [--json] [--virtual FILE] COMMAND [ARGS]

Scripting, backups and diagnosis for the Raderu keyboard (USB 0C45:8520). radeructl goes
through the same device library, profile files and writes as the Raderu window, so every
byte it sends is what the window would send.

Commands:
  status                    whether a keyboard is present, its current profile, macro
                            space and lighting effects
  backup FILE               save the keyboard's key maps and macros as a profile file
  restore FILE              write all three profiles of a profile file to the keyboard
  restore --resume          run a restore that was cut short again
  validate FILE             check a profile file
  dump FILE                 print a profile file
  keymap [--profile P]      every key of a profile's key map and what it does now
  profile [N]               print the active onboard profile, or make N (0-2) active
  lighting [--profile P] [CHANGES]
                            print a profile's lighting, or change it
  rate [--profile P] [N]    print the report-rate index, or set it to N (0-3)
  colours [--profile P] FILE [--layout I]
                            send a layout of a user-colour file to the key colours
  diagnose [--trace FILE] [--write-test]
                            check the library, the keyboard's interfaces and its answers,
                            step by step, and say what to do about a failure
  auto-switch ACTION        the profile the window switches to for the application in
                            front: list, add APP PROFILE, remove APP, fallback PROFILE|none,
                            on, off (profiles 1-3)

Options (anywhere on the line):
  --json                    print one JSON document (UTF-8) instead of text
  --virtual FILE            use the virtual keyboard whose memory image is FILE (created
                            with factory contents when missing); the same as setting
                            ZURAZID_VIRTUAL=FILE
  --help, -h                this text, or with a command that command's text
  --version                 the version
  --                        every argument after it is a file name or number

Profiles are numbered 0-2 (the window's buttons 1-3). Without --profile a command works
on the keyboard's current profile. Texts the window also shows (messages, key and effect
names) come from the language file beside the program.

Environment:
  ZURAZID_VIRTUAL=FILE      the virtual keyboard (see --virtual)
  RADERU_TRACE=FILE         add every report written to and received from the keyboard to
                            FILE (also for the Raderu window), for bug reports

Exit codes:
  0  done
  1  the keyboard, a file or an argument was refused (the reason is on standard error);
     nothing is written before every argument has been checked
  2  the command line is malformed
  3  no keyboard is present, or the device library cannot be used
)";

// The exit code 3 named here is kExitNoKeyboard, the same code kGeneral gives for a missing
// keyboard or an unusable library.
constexpr std::string_view kStatus = R"(Usage: radeructl [--json] status

Prints whether a keyboard is present, its current onboard profile, its macro space in
bytes, the lighting effects it lists (with their names) and whether it supports the user
effect (effect 20, per-key colours). Exit code 3, after the report, when no keyboard is
present or the device library cannot be used.
)";

// The usage lines of backup, restore and colours carry no [--json], unlike the other command
// texts. The four kinds of file named as never replaced, folder, pipe, device and socket, are the
// kinds that KindProblem in FileProblem.cpp names in the same words.
constexpr std::string_view kBackup = R"(Usage: radeructl backup FILE

Reads the three key maps and the macro area from the keyboard and writes them to FILE as a
profile file, as the window does when the keyboard is attached. The window's working file is
not changed. FILE is replaced only when everything was read and written; otherwise a file
that was there stays as it was. A symbolic link stays a link: the file it names is replaced.
A folder, pipe, device or socket at FILE is never replaced: the command names it and writes
nothing.
)";

// Its usage line offers FILE or --resume as alternatives. The file-validity and room conditions it
// states are described here only as text, and must agree with what the restore command checks
// before it writes.
constexpr std::string_view kRestore = R"(Usage: radeructl restore FILE | --resume

Checks FILE as the window's restore does, loads it and writes all three profiles (key maps
and macro area) to the keyboard. The window's working file, when it exists, is saved with
the file's contents. A file that is not valid, or whose macros need more room than the
keyboard has, changes nothing. When the macro names do not fit they are left out and the
macros still work (a message says so; the exit code is 0).

The keyboard keeps only what its key maps can carry: a launch-a-program assignment comes back
as the default, a text block as disabled, macros are numbered by their position.

While a restore (of the window or of radeructl) writes the keyboard it keeps a note in the
per-user folder (RestoreUnfinished.ini). A restore cut short (the program killed, the machine
switched off) leaves the keyboard with a mix of old and new profiles; every later command
says so, and --resume runs that restore again from the same file. A restore still under way
in another program is named as under way and is not run a second time.
)";

// The exit codes 0 and 1 given here are kExitOk and kExitRefused, which RunValidate in
// FileCommands.cpp returns. The reason it mentions is the one CheckFile prints.
constexpr std::string_view kValidate = R"(Usage: radeructl [--json] validate FILE

Checks a profile file: its header (as a restore does) and that the file holds what the
header says. Exit code 0 when it is valid, 1 with the reason otherwise.
)";

// Agrees with DumpText and DumpJson: the records listed are those ForEachAssignedRecord yields,
// whose type is not 0, and the texts are those for which HasText is true.
constexpr std::string_view kDump = R"(Usage: radeructl [--json] dump FILE

Prints a valid profile file: its header fields, every key assignment whose type is not 0
(profile, record index, key, type, value, aux and what it does), the macros with their
events, and the texts of the launch and text-block assignments.
)";

// The default named here, the current profile, must agree with what the keymap command does when
// --profile is absent.
constexpr std::string_view kKeymap = R"(Usage: radeructl [--json] keymap [--profile P]

Reads the key map of profile P (default: the current profile) and prints, for every
position of the keyboard's default key map that stands for a key, that key and what it does
now, decoded against the default key map the keyboard reports.
)";

// Profiles here are numbered 0-2, while kAutoSwitch numbers them 1-3; kGeneral explains that 0-2
// stand for the window's buttons 1-3.
constexpr std::string_view kProfile = R"(Usage: radeructl [--json] profile [N]

Without N prints the keyboard's active onboard profile; with N (0-2) makes it active.
)";

// The option lines are indented with spaces inside the raw string and printed exactly as they
// stand, so their alignment column has to be kept by hand.
constexpr std::string_view kLighting =
    R"(Usage: radeructl [--json] lighting [--profile P] [CHANGES]

Without changes prints the profile's settings block: effect (with its name), brightness,
speed, direction, multicolour, colour, linked colour, report rate and grid colour.
With changes writes each one, in the order given, as the lighting panel does:
  --effect N                an effect the keyboard lists (see status; 19 is none)
  --brightness 0-4
  --speed 0-4               as the keyboard stores it (the window's slider shows 4 - speed)
  --direction left|right    left is also up (effect 12) and spread (effect 18)
  --colour RRGGBB           the effect colour, red first; turns multicolour off
  --multicolour on|off
  --grid 0-3                effect 17: red, yellow, green, blue
  --defaults                the panel's restore defaults: effect 1, the user-colour file of
                            the profile back to its template, then the default block
Brightness and speed that already have the value are not written again. The keyboard's
answers to lighting writes are not checked (as in the window); `lighting` reads them back.
)";

// Like lighting, this text takes --profile, and it states the index range 0-3 that kGeneral also
// gives for rate.
constexpr std::string_view kRate = R"(Usage: radeructl [--json] rate [--profile P] [N]

Without N prints the profile's report-rate index (0-3); with N writes it. Which rate each
index stands for is the keyboard's own.
)";

// Split after the equals sign like kGeneral, so that the long usage line starts at the left margin
// of the literal. The layout range 0-9 is stated only in this text.
constexpr std::string_view kColours =
    R"(Usage: radeructl colours [--profile P] FILE [--layout I]

Sends layout I (0-9; default: the layout the file has selected, "mode" of "PRESENTMODE") of
a user-colour file (such as UserDengColor_0.userd in the per-user folder) to the profile's
key colours, as the window sends a layout. Keys the layout does not name are red. The
keyboard shows the colours with the user effect (lighting --effect 20). The window sends its
own selected layout again when it next sees the keyboard attached.
)";

// The six steps listed agree with the six steps described in DiagnoseSteps.h. The 20 status reads
// of step 4 are kRoundTripReads there. The exit codes 0, 1 and 3 are kExitOk, kExitRefused and
// kExitNoKeyboard.
constexpr std::string_view kDiagnose =
    R"(Usage: radeructl [--json] diagnose [--trace FILE] [--write-test]

A self-check for reporting a problem. It runs these steps in order and stops at the first
that fails, saying what failed and what to do about it:
  1. the device library: its path, and which backend answers (real keyboard or virtual)
  2. for a real keyboard: every HID interface of vendor 0C45, product 8520 (interface
     number, usage page and usage, hidraw node) and whether this user may open it; when not,
     the udev commands that fix it
  3. the number of keyboards, the device state block (current profile, macro space, effect
     list) and the default key map
  4. 20 status reads: the shortest, median and longest round trip in milliseconds
  5. how the keyboard answers: which request bytes it echoes (command, length, address), the
     status values it sends, and whether its answers carry a checksum that matches
  6. only with --write-test: one harmless write, the current profile's report-rate byte
     written with the value it has (commands 1, 6, 2), read back and compared

Nothing is written to the keyboard without --write-test.
  --trace FILE              write every report sent and received to FILE, one line each:
                            milliseconds since the start, > sent or < received, the unit,
                            the bytes in hex (attach it to a bug report)
  --write-test              run step 6
Setting RADERU_TRACE=FILE makes every radeructl command and the Raderu window add the same
trace to FILE. Exit code 0 when every step passed, 1 when a step failed, 3 when the device
library cannot be used or no keyboard is there.
)";

// The JSON names given in this text, enabled, supported, available, kind, fallback and rules with
// app and profile, are what scripts read. They must match the output of the auto-switch command.
constexpr std::string_view kAutoSwitch =
    R"(Usage: radeructl [--json] auto-switch list|add APP PROFILE|remove APP|fallback PROFILE|none|on|off

The Raderu window can switch the keyboard's onboard profile by the application in front
(on X11 with a window manager that names the active window, and on Wayland compositors with
the wlr foreign-toplevel protocol: sway, Hyprland, labwc, Wayfire, river). Profiles are
numbered 1-3 here, as the window's buttons are.
  list                      whether it is on, whether this desktop supports it (the desktop
                            is asked, waiting at most a second), the profile for
                            applications without a rule, and the rules (--json: "enabled",
                            "supported" (and the same as "available"), "kind": "x11",
                            "wayland-foreign-toplevel" or "none", "fallback" (null: left as
                            it is), "rules" with "app" and "profile")
  add APP PROFILE           APP (its WM_CLASS class or instance name, or its Wayland app id;
                            case ignored) gets PROFILE; a rule for APP that is there changes
  remove APP                removes the rule for APP
  fallback PROFILE|none     the profile for applications without a rule, or none: the
                            profile is left as it is
  on, off                   switches the feature on or off
The rules are kept in the program's settings ($XDG_CONFIG_HOME/Dedaziz.conf, section
AutoSwitch); a running window takes a change at once. No keyboard is needed.
)";

}  // namespace

// Returns a view of a constant with static storage, so the view never dangles.
std::string_view UsageText() {
  return kUsage;
}

// Each listed Command maps to exactly one text, and kNone gives the general help that `radeructl
// --help` prints.
std::string_view HelpText(Command command) {
  switch (command) {
    case Command::kNone:
      return kGeneral;
    case Command::kStatus:
      return kStatus;
    case Command::kBackup:
      return kBackup;
    case Command::kRestore:
      return kRestore;
    case Command::kValidate:
      return kValidate;
    case Command::kDump:
      return kDump;
    case Command::kKeymap:
      return kKeymap;
    case Command::kProfile:
      return kProfile;
    case Command::kLighting:
      return kLighting;
    case Command::kRate:
      return kRate;
    case Command::kColours:
      return kColours;
    case Command::kDiagnose:
      return kDiagnose;
    case Command::kAutoSwitch:
      return kAutoSwitch;
  }
  // Reached only for a value outside the listed enumerators, for example one cast from an integer;
  // such a value gets the general help.
  return kGeneral;
}

}  // namespace raderu::ctl
