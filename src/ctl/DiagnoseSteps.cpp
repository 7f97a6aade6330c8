/*
 * Runs the six diagnose steps against the device link in order and fills a DiagnoseReport with the
 * facts each step finds. RunDiagnosis first sets every step to not run, then calls the checks one
 * after another and stops at the first that fails. Later steps therefore stay "not run", and the
 * step that stopped the run chooses the exit code. An ExchangeLog made before step 3 records the
 * request-answer pairs of steps 3 and 4; step 5 studies them without talking to the keyboard. Step
 * 6 writes only when asked, and then only one byte with its own value, and afterwards it checks
 * that the settings block is unchanged.
 */
#include "ctl/DiagnoseSteps.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ctl/DiagnoseAnswers.h"
#include "ctl/ExitCodes.h"
#include "device/LinkUnits.h"
#include "lighting/LightingSettings.h"

namespace raderu::ctl {
namespace {

// Fills the digits from right to left, taking four bits at a time, and keeps only the lowest
// `digits` nibbles. For example, Hex(0x0C45, 4) gives "0C45" and Hex(0x1FF, 2) gives "FF".
std::string Hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

// to_chars: a point whatever the locale.
std::string Milliseconds(double ms) {
  char text[400];
  // Fixed notation with three decimals, so 1.23456 becomes "1.235 ms".
  const auto end = std::to_chars(text, text + sizeof text, ms, std::chars_format::fixed, 3);
  return std::string(text, end.ptr) + " ms";
}

// Callers return false right after this, so a failed step lists only the facts gathered before the
// failure.
void Fail(DiagnoseStep& step, std::string failure, std::string advice) {
  step.state = StepState::kFailed;
  step.failure = std::move(failure);
  step.advice = std::move(advice);
}

// Short text for the failure line; the matching advice comes from TransactAdvice.
const char* ResultText(TransactResult result) {
  switch (result) {
    case TransactResult::kSuccess:
      return "done";
    case TransactResult::kNoKeyboard:
      return "no keyboard present";
    case TransactResult::kWriteRefused:
      return "the device library did not accept the write";
    case TransactResult::kNoAnswer:
      return "no answer that echoes the request, three attempts of 1000 ms";
    case TransactResult::kStatusFF:
      return "the keyboard answered with status 0xFF";
    case TransactResult::kStatusFE:
      return "the keyboard answered with status 0xFE";
    case TransactResult::kBadArgument:
      return "refused before sending";
  }
  return "unknown result";
}

constexpr std::string_view kAttachTrace =
    " If it stays so, run `radeructl diagnose --trace trace.txt` and attach trace.txt and "
    "this report to a bug report.";

// Every advice ends with the request to attach a trace. kSuccess and kBadArgument share one text
// because neither is something the keyboard did.
std::string TransactAdvice(TransactResult result) {
  std::string advice;
  switch (result) {
    case TransactResult::kNoKeyboard:
      advice = "The keyboard went away during the check: plug it in again and run diagnose again.";
      break;
    case TransactResult::kWriteRefused:
      advice =
          "The device library could not write to the keyboard's control interface: see step 2 "
          "(may this user open its node?), then unplug and replug the keyboard.";
      break;
    case TransactResult::kNoAnswer:
      advice =
          "The keyboard took the request but sent no matching answer: unplug and replug it "
          "and run diagnose again; close other programs that talk to it.";
      break;
    case TransactResult::kStatusFF:
      advice =
          "Status 0xFF is how the keyboard reports a request whose checksum it finds wrong: "
          "it may count its checksum otherwise than this program.";
      break;
    case TransactResult::kStatusFE:
      advice =
          "Status 0xFE is how the keyboard refuses a request (a command, address or length it "
          "does not take): its firmware may differ from the one this program knows.";
      break;
    case TransactResult::kSuccess:
    case TransactResult::kBadArgument:
      advice = "An error of radeructl itself.";
      break;
  }
  return advice + std::string(kAttachTrace);
}

// ---- Step 1 ----------------------------------------------------------------------------

std::string LoadAdvice(const DiagnoseOptions& options) {
  // Returns an empty text for kReady, which CheckLibrary never asks for because it calls this only
  // when loading failed.
  const std::string path = options.libraryPath.string();
  switch (options.load) {
    case LinkLoadResult::kReady:
      break;
    case LinkLoadResult::kPathNotAbsolute:
      return "radeructl could not find its own folder; run it by its full path.";
    case LinkLoadResult::kLibraryMissing:
      return "libZurazid.so must lie beside radeructl: reinstall Raderu, or run the radeructl "
             "of the build folder.";
    case LinkLoadResult::kLibraryUnloadable:
      return "The file is there but cannot be loaded: `ldd " + path +
             "` names what it lacks (libhidapi-hidraw0, libudev1); reinstall Raderu.";
    case LinkLoadResult::kNameMissing:
      return "It is not the library built with this radeructl: reinstall Raderu.";
    case LinkLoadResult::kInitFailed: {
      // A set and non-empty ZURAZID_VIRTUAL means the virtual backend failed to start, so the
      // advice names its image file. An empty value counts as unset and gets the hidapi advice.
      const char* image = std::getenv("ZURAZID_VIRTUAL");
      if (image != nullptr && *image != '\0') {
        return std::string("The virtual keyboard's image ") + image +
               " is not an image or cannot be created: name another file.";
      }
      return "hidapi could not start: check that the hidraw driver is there (`ls /dev/hidraw*`) "
             "and that libhidapi-hidraw0 is installed.";
    }
  }
  return {};
}

bool CheckLibrary(CDeviceLink& link, const DiagnoseOptions& options, DiagnoseStep& step,
                  ZurazidDiagnosis& diagnosis) {
  // Added first so that the library path appears in the report even when the step fails.
  step.facts.push_back(TextFact("path", "library", options.libraryPath.string()));
  if (options.load != LinkLoadResult::kReady) {
    Fail(step,
         std::string("the device library cannot be used: ") + LinkLoadResultText(options.load),
         LoadAdvice(options));
    return false;
  }
  const auto describe =
      reinterpret_cast<ZurazidDiagnoseFn>(link.ResolveLibraryName("ZurazidDiagnose"));
  // The struct's own size is written into it before the call. The library must then return exactly
  // 1; anything else, like a missing entry point, fails the step.
  diagnosis.size = sizeof diagnosis;
  if (describe == nullptr || describe(&diagnosis) != 1) {
    Fail(step, "the device library does not say which backend answers",
         "This libZurazid.so is not the one built with this radeructl: reinstall Raderu.");
    return false;
  }
  // Any backend other than the virtual one is reported as hidapi.
  const bool isVirtual = diagnosis.backend == ZURAZID_BACKEND_VIRTUAL;
  step.facts.push_back(TextFact("backend", "backend", isVirtual ? "virtual" : "hidapi"));
  step.facts.push_back(isVirtual
                           ? TextFact("image", "virtual keyboard image", diagnosis.backendDetail)
                           : TextFact("hidapi", "real keyboards through", diagnosis.backendDetail));
  step.state = StepState::kPassed;
  return true;
}

// ---- Step 2 ----------------------------------------------------------------------------

const char* UnitNameOf(const ZurazidInterfaceInfo& info) {
  // An interface matches a unit only when both usage page and usage are equal. Anything unmatched
  // gives null, which callers read as "not one of the program's units".
  const auto is = [&info](const ZurazidUnit& unit) {
    return info.usagePage == unit.usagePage && info.usage == unit.usage;
  };
  if (is(kControlUnit)) return "control";
  if (is(kConsumerUnit)) return "consumer";
  if (is(kLedUnit)) return "led";
  return nullptr;
}

std::string InterfaceLine(const ZurazidInterfaceInfo& info) {
  const char* unit = UnitNameOf(info);
  std::string line = std::string(info.node) + "  " + Hex(info.vendorId, 4) + ":" +
                     Hex(info.productId, 4) + "  interface " +
                     std::to_string(info.interfaceNumber) + "  usage page " +
                     Hex(info.usagePage, 4) + " usage " + Hex(info.usage, 4);
  if (unit != nullptr) line += std::string(" (") + unit + ")";
  // The system error text is shown only for nodes that could not be opened.
  line += info.openable ? "  may open: yes"
                        : std::string("  may open: no (") + std::strerror(info.openError) + ")";
  return line;
}

DiagnoseFact InterfacesFact(const ZurazidDiagnosis& diagnosis, int filled) {
  // The first line gives the count the library reported; only the `filled` entries that are really
  // in the array get a line of their own.
  std::string text = std::to_string(diagnosis.interfaceCount);
  for (int i = 0; i < filled; ++i) text += "\n" + InterfaceLine(diagnosis.interfaces[i]);
  // Copied into a vector so the JSON lambda owns its data and does not depend on diagnosis
  // outliving the fact.
  std::vector<ZurazidInterfaceInfo> list(diagnosis.interfaces, diagnosis.interfaces + filled);
  return {"interfaces", "interfaces found", text, [list](JsonWriter& json) {
            json.BeginArray();
            for (const ZurazidInterfaceInfo& info : list) {
              json.BeginObject()
                  .Utf8Field("node", info.node)
                  .Field("vendorId", info.vendorId)
                  .Field("productId", info.productId)
                  .Field("interface", info.interfaceNumber)
                  .Field("usagePage", info.usagePage)
                  .Field("usage", info.usage)
                  .Key("unit");
              if (const char* unit = UnitNameOf(info)) {
                json.Utf8(unit);
              } else {
                json.Null();
              }
              // "error" is null for an openable node and the strerror text otherwise, so every
              // object has the same keys.
              json.BoolField("openable", info.openable != 0).Key("error");
              if (info.openable) {
                json.Null();
              } else {
                json.Utf8(std::strerror(info.openError));
              }
              json.EndObject();
            }
            json.EndArray();
          }};
}

// Returns the first folder, in the order given, that holds 70-raderu.rules, or an empty string
// when none does. The error_code overload makes a folder that cannot be checked count as "not
// found" instead of throwing.
std::string FoundRule(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    const std::filesystem::path rule = folder / "70-raderu.rules";
    if (std::filesystem::exists(rule, ec)) return rule.string();
  }
  return {};
}

std::string UdevAdvice(const std::string& rule) {
  // An empty rule path means the rule was not found; a path means it is installed but the nodes
  // were not yet reopened under it.
  std::string advice =
      rule.empty() ? "The udev rule that lets the user at the seat open this keyboard's nodes is "
                     "missing."
                   : "The udev rule is installed (" + rule +
                         ") but not applied to this keyboard's nodes yet.";
  advice += " From the Raderu source folder run:\n";
  for (const std::string& command : UdevRuleCommands()) advice += "  " + command + "\n";
  advice +=
      "then unplug and replug the keyboard. The rule gives access to the user logged in at the "
      "seat: over SSH, run radeructl as that user while the desktop session is open.";
  return advice;
}

// ---- Step 3 ----------------------------------------------------------------------------

struct KeyboardFacts {
  // -1 until CheckKeyboard reads the state block; WriteTest refuses any value outside 0 to
  // kProfileCount-1.
  int currentProfile = -1;
};

bool CheckKeyboard(CDeviceLink& link, DiagnoseStep& step, KeyboardFacts& out, int& exitCode) {
  const int count = link.KeyboardCount();
  step.facts.push_back(NumberFact("keyboards", "keyboards present", count));
  // Only a missing keyboard sets exitCode here; every later failure leaves the value the caller
  // preset.
  if (count <= 0) {
    exitCode = kExitNoKeyboard;
    Fail(step, "no keyboard present",
         "Plug the keyboard in (or unplug and replug it) and run diagnose again.");
    return false;
  }
  std::array<uint8_t, kDeviceStateSize> state{};
  TransactResult result = link.ReadDeviceState(state);
  if (!Succeeded(result)) {
    Fail(step, std::string("reading the device state block (command 3): ") + ResultText(result),
         TransactAdvice(result));
    return false;
  }
  out.currentProfile = state[kStateCurrentProfileByte];
  std::vector<int> effects;
  // Zero bytes in the effect list are skipped rather than ending it, so a gap does not hide later
  // effects.
  for (size_t i = kEffectListOffset; i < kDeviceStateSize; ++i) {
    if (state[i] != 0) effects.push_back(state[i]);
  }
  std::string effectText;
  for (int effect : effects)
    effectText += (effectText.empty() ? "" : ", ") + std::to_string(effect);
  step.facts.push_back(NumberFact("currentProfile", "current profile", out.currentProfile));
  step.facts.push_back(NumberFact("macroSpace", "macro space", MacroSpaceOf(state), "bytes"));
  step.facts.push_back({"effects", "effect list", effectText, [effects](JsonWriter& json) {
                          json.BeginArray();
                          for (int effect : effects) json.Number(effect);
                          json.EndArray();
                        }});

  std::array<uint8_t, kKeyMapBytes> keyMap{};
  result = link.ReadDefaultKeyMap(keyMap);
  if (!Succeeded(result)) {
    Fail(step, std::string("reading the default key map (command 15): ") + ResultText(result),
         TransactAdvice(result));
    return false;
  }
  int used = 0;
  // Entries are three bytes each, and one counts as set if any of its bytes is non-zero. For
  // example, bytes 00 00 00 04 00 00 give 1 of 2 entries set.
  for (size_t i = 0; i < keyMap.size(); i += 3)
    used += (keyMap[i] | keyMap[i + 1] | keyMap[i + 2]) != 0;
  std::string hex;
  // The text line shows only counts, while JSON carries the whole map as two uppercase hex digits
  // per byte.
  for (uint8_t b : keyMap) hex += Hex(b, 2);
  step.facts.push_back({"defaultKeyMap", "default key map",
                        std::to_string(keyMap.size()) + " bytes read, " + std::to_string(used) +
                            " of " + std::to_string(keyMap.size() / 3) + " entries set",
                        [hex](JsonWriter& json) { json.Utf8(hex); }});
  step.state = StepState::kPassed;
  return true;
}

// ---- Step 4 ----------------------------------------------------------------------------

bool CheckRoundTrips(CDeviceLink& link, DiagnoseStep& step) {
  std::vector<double> times;
  for (int read = 1; read <= kRoundTripReads; ++read) {
    std::array<uint8_t, kDeviceStateSize> state{};
    // steady_clock is used so that clock adjustments cannot distort the measured times; each
    // interval covers exactly one ReadDeviceState.
    const auto start = std::chrono::steady_clock::now();
    const TransactResult result = link.ReadDeviceState(state);
    const auto end = std::chrono::steady_clock::now();
    // The first failed read ends the step and names its number, e.g. "status read 3 of N".
    if (!Succeeded(result)) {
      Fail(step,
           "status read " + std::to_string(read) + " of " + std::to_string(kRoundTripReads) +
               " (command 3): " + ResultText(result),
           TransactAdvice(result));
      return false;
    }
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  // After sorting, front and back are the minimum and maximum. The median averages elements
  // size/2-1 and size/2, which are the two middle values for an even count: with 10 reads, indices
  // 4 and 5.
  std::sort(times.begin(), times.end());
  const double median = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
  const auto fact = [](std::string key, std::string label, double ms) {
    return DiagnoseFact{std::move(key), std::move(label), Milliseconds(ms),
                        [ms](JsonWriter& json) { json.Decimal(ms, 3); }};
  };
  step.facts.push_back(NumberFact("reads", "status reads", kRoundTripReads));
  step.facts.push_back(fact("minimumMs", "minimum", times.front()));
  step.facts.push_back(fact("medianMs", "median", median));
  step.facts.push_back(fact("maximumMs", "maximum", times.back()));
  step.state = StepState::kPassed;
  return true;
}

// ---- Step 5 ----------------------------------------------------------------------------

std::string OfAnswers(int count, int answers) {
  // For example, OfAnswers(7, 9) gives "7 of 9 answers"; CountFact puts only the 7 into JSON.
  return std::to_string(count) + " of " + std::to_string(answers) + " answers";
}

DiagnoseFact CountFact(std::string key, std::string label, int count, int answers) {
  return {std::move(key), std::move(label), OfAnswers(count, answers),
          [count](JsonWriter& json) { json.Number(count); }};
}

bool CheckAnswers(const ExchangeLog& log, DiagnoseStep& step) {
  // Only the log is read here; by now it holds the exchanges of steps 3 and 4, so no answer at all
  // means the log did not see them.
  const std::vector<Exchange> exchanges = log.Exchanges();
  const AnswerFacts f = StudyAnswers(exchanges);
  if (f.answers == 0) {
    Fail(step, "no answer was seen", "An error of radeructl itself." + std::string(kAttachTrace));
    return false;
  }
  const int n = f.answers;
  std::string commands;
  for (int c : f.commands) commands += (commands.empty() ? "" : ", ") + std::to_string(c);
  step.facts.push_back(NumberFact("answers", "answers studied", n));
  step.facts.push_back({"commands", "to commands", commands, [f](JsonWriter& json) {
                          json.BeginArray();
                          for (int c : f.commands) json.Number(c);
                          json.EndArray();
                        }});
  step.facts.push_back(CountFact("reportIdFour", "report id 4 (byte 0)", f.reportIdFour, n));
  step.facts.push_back(CountFact("commandEchoed", "command echoed (byte 3)", f.commandEchoed, n));
  step.facts.push_back(CountFact("lengthEchoed", "length echoed (byte 4)", f.lengthEchoed, n));
  step.facts.push_back(
      CountFact("addressEchoed", "address echoed (bytes 5-6)", f.addressEchoed, n));
  step.facts.push_back({"nonZeroAddressEchoed", "address other than 0 echoed",
                        std::to_string(f.nonZeroAddressEchoed) + " of " +
                            std::to_string(f.nonZeroAddress) + " such requests",
                        [f](JsonWriter& json) { json.Number(f.nonZeroAddressEchoed); }});
  std::string statuses;
  // The map is ordered, so statuses are listed ascending, e.g. "00 (12x), FE (1x)"; the JSON
  // object uses the same two-digit hex keys.
  for (const auto& [status, count] : f.statuses) {
    statuses += (statuses.empty() ? "" : ", ") + Hex(static_cast<unsigned>(status), 2) + " (" +
                std::to_string(count) + "x)";
  }
  step.facts.push_back({"statuses", "status values (byte 7)", statuses, [f](JsonWriter& json) {
                          json.BeginObject();
                          for (const auto& [status, count] : f.statuses) {
                            json.Field(Hex(static_cast<unsigned>(status), 2), count);
                          }
                          json.EndObject();
                        }});
  step.facts.push_back(
      CountFact("checksumMatches", "checksum in bytes 1-2 matches bytes 3-63", f.checksumOwn, n));
  step.facts.push_back(CountFact("checksumZero", "bytes 1-2 zero instead", f.checksumZero, n));
  step.facts.push_back(CountFact("checksumOfRequest", "bytes 1-2 repeat the request's checksum",
                                 f.checksumOfRequest, n));
  std::string sizes;
  for (const auto& [size, count] : f.sizes) {
    sizes += (sizes.empty() ? "" : ", ") + std::to_string(size) + " bytes (" +
             std::to_string(count) + "x)";
  }
  step.facts.push_back({"sizes", "answer sizes", sizes, [f](JsonWriter& json) {
                          json.BeginObject();
                          for (const auto& [size, count] : f.sizes) {
                            json.Field(std::to_string(size), count);
                          }
                          json.EndObject();
                        }});
  step.facts.push_back(
      NumberFact("extraAnswers", "answers no request waited for", log.ExtraAnswers()));

  // What the program's answer check may rely on with this keyboard.
  std::vector<std::string> safe = {};
  // A check is listed only when every studied answer passed it, so one odd answer removes it.
  if (f.commandEchoed == n) safe.push_back("command echo");
  if (f.lengthEchoed == n) safe.push_back("length echo");
  // Address echo also needs at least one request with a non-zero address, since echoing only zero
  // addresses proves nothing.
  if (f.addressEchoed == n && f.nonZeroAddress > 0) safe.push_back("address echo");
  if (f.checksumOwn == n) safe.push_back("answer checksum");
  std::string safeText;
  for (const std::string& s : safe) safeText += (safeText.empty() ? "" : ", ") + s;
  step.facts.push_back({"safeChecks", "every answer seen allows checking",
                        safeText.empty() ? "nothing beyond the status" : safeText,
                        [safe](JsonWriter& json) {
                          json.BeginArray();
                          for (const std::string& s : safe) json.Utf8(s);
                          json.EndArray();
                        }});
  step.state = StepState::kPassed;
  return true;
}

// ---- Step 6 ----------------------------------------------------------------------------

// The profile's 56-byte settings read (command 5), framed by commands 1 and 2 as the program
// frames its settings reads.
TransactResult ReadBlock(CDeviceLink& link, int profile, std::array<uint8_t, kMaxPayload>& out) {
  // All three calls are always made, so EndGroup is sent even when BeginGroup or the read fails.
  // The first failure is returned, checking begin, then read, then end.
  const TransactResult begin = link.BeginGroup();
  const TransactResult read =
      link.ReadSettings(static_cast<uint16_t>(profile * kSettingsBlockSize), out);
  const TransactResult end = link.EndGroup();
  if (!Succeeded(begin)) return begin;
  if (!Succeeded(read)) return read;
  return end;
}

bool WriteTest(CDeviceLink& link, int profile, DiagnoseStep& step) {
  // Checked before anything is sent, so an odd current profile never leads to a write.
  if (profile < 0 || profile >= kProfileCount) {
    Fail(step, "the keyboard names profile " + std::to_string(profile) + " as current",
         "Nothing was written: the write test needs a current profile of 0, 1 or 2.");
    return false;
  }
  step.facts.push_back(NumberFact("profile", "profile", profile));
  std::array<uint8_t, kMaxPayload> before{};
  TransactResult result = ReadBlock(link, profile, before);
  if (!Succeeded(result)) {
    Fail(step, std::string("reading the settings block (commands 1, 5, 2): ") + ResultText(result),
         "Nothing was written. " + TransactAdvice(result));
    return false;
  }
  // The byte is written back with the value just read, so a keyboard that behaves leaves its
  // settings as they were.
  const uint8_t value = before[kReportRateByte];
  step.facts.push_back(NumberFact("written", "report-rate byte written with its value", value));
  const std::array<uint8_t, 1> byte = {value};
  const TransactResult begin = link.BeginGroup();
  const TransactResult write = link.WriteSettings(
      static_cast<uint16_t>(profile * kSettingsBlockSize + kReportRateByte), byte);
  const TransactResult end = link.EndGroup();
  // All three commands have already been sent; the loop reports the first one that failed, in send
  // order.
  for (const auto& [what, r] :
       {std::pair{"command 1", begin}, {"command 6 (the write)", write}, {"command 2", end}}) {
    if (!Succeeded(r)) {
      Fail(step, std::string(what) + ": " + ResultText(r), TransactAdvice(r));
      return false;
    }
  }
  std::array<uint8_t, kMaxPayload> after{};
  result = ReadBlock(link, profile, after);
  if (!Succeeded(result)) {
    Fail(step, std::string("reading back (commands 1, 5, 2): ") + ResultText(result),
         TransactAdvice(result));
    return false;
  }
  step.facts.push_back(NumberFact("readBack", "read back", after[kReportRateByte]));
  // The comparison covers only the first kSettingsBlockSize bytes of each read, and any difference
  // there fails the step.
  const bool same = std::equal(before.begin(), before.begin() + kSettingsBlockSize, after.begin());
  step.facts.push_back(BoolFact("blockUnchanged", "settings block unchanged", same));
  if (!same) {
    Fail(step, "the settings block read back differs from the one read before",
         "The keyboard stored the byte elsewhere or changed others: do not use the window's "
         "report-rate and lighting controls until this is understood." +
             std::string(kAttachTrace));
    return false;
  }
  step.state = StepState::kPassed;
  return true;
}

DiagnoseStep NewStep(int number, std::string key, std::string title) {
  DiagnoseStep step;
  step.number = number;
  step.key = std::move(key);
  step.title = std::move(title);
  return step;
}

}  // namespace

const std::vector<std::string>& UdevRuleCommands() {
  // Built once on first use and shared by every call.
  static const std::vector<std::string> commands = {
      "sudo cp packaging/70-raderu.rules /etc/udev/rules.d/",
      "sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw"};
  return commands;
}

DiagnoseStep CheckInterfaces(const ZurazidDiagnosis& diagnosis,
                             const std::vector<std::filesystem::path>& udevRuleFolders) {
  DiagnoseStep step = NewStep(2, "interfaces", "HID interfaces");
  if (diagnosis.backend == ZURAZID_BACKEND_VIRTUAL) {
    step.state = StepState::kSkipped;
    step.note = "the virtual keyboard has no HID interfaces";
    return step;
  }
  // Clamps the reported count to the array's capacity: a negative count gives 0, and a count above
  // ZURAZID_MAX_INTERFACES lists only the entries that fit.
  const int filled = std::clamp(diagnosis.interfaceCount, 0, ZURAZID_MAX_INTERFACES);
  step.facts.push_back(InterfacesFact(diagnosis, filled));
  if (diagnosis.interfaceCount <= 0) {
    Fail(step, "no HID interface of vendor 0C45, product 8520",
         "Plug the keyboard in; `lsusb` should list 0c45:8520. A keyboard left in its boot mode "
         "after a firmware update is not found: unplug it and plug it in again.");
    return step;
  }
  const auto first = diagnosis.interfaces, last = diagnosis.interfaces + filled;
  // The program needs the control unit; the consumer and LED units alone do not pass the step.
  const bool control = std::any_of(first, last, [](const ZurazidInterfaceInfo& info) {
    return info.usagePage == kControlUnit.usagePage && info.usage == kControlUnit.usage;
  });
  if (!control) {
    Fail(step, "the keyboard's control interface (usage page FF1C, usage 0092) is not among them",
         "The program talks to the keyboard only through that interface. Unplug and replug the "
         "keyboard; if it stays missing, attach this report to a bug report.");
    return step;
  }
  // Only the nodes of the program's units count: another driver may hold the others.
  std::string denied, otherwise;
  int error = 0;
  for (const ZurazidInterfaceInfo* info = first; info != last; ++info) {
    // Openable nodes and nodes of no known unit are skipped here.
    if (info->openable || UnitNameOf(*info) == nullptr) continue;
    // EACCES and EPERM mean a permission problem and lead to the udev advice; any other error gets
    // the replug advice.
    std::string& list = info->openError == EACCES || info->openError == EPERM ? denied : otherwise;
    // A node already listed is skipped, so a node shared by several interfaces appears once.
    if (list.find(info->node) != std::string::npos) continue;
    list += (list.empty() ? "" : ", ") + std::string(info->node);
    // Used only when no node was denied; then every node added went to `otherwise`, so this holds
    // the last such node's error.
    error = info->openError;
  }
  if (!denied.empty()) {
    Fail(step, "this user may not open " + denied + " (permission denied)",
         UdevAdvice(FoundRule(udevRuleFolders)));
  } else if (!otherwise.empty()) {
    Fail(step, "cannot open " + otherwise + ": " + std::strerror(error),
         "Unplug and replug the keyboard; `ls -l " + otherwise.substr(0, otherwise.find(',')) +
             "` shows the node.");
  } else {
    step.state = StepState::kPassed;
  }
  return step;
}

DiagnoseReport RunDiagnosis(CDeviceLink& link, const DiagnoseOptions& options) {
  DiagnoseReport report;
  // All six steps exist from the start as not run, so an early return still prints every step.
  report.steps = {NewStep(1, "library", "Device library"),
                  NewStep(2, "interfaces", "HID interfaces"),
                  NewStep(3, "keyboard", "Keyboard and its state"),
                  NewStep(4, "roundTrips",
                          "Round trips (" + std::to_string(kRoundTripReads) + " status reads)"),
                  NewStep(5, "answers", "How the keyboard answers"),
                  NewStep(6, "writeTest", "Write test")};
  // Records the exit code and returns a copy of the report as it stands.
  const auto finish = [&report](int exitCode) {
    report.exitCode = exitCode;
    return report;
  };

  ZurazidDiagnosis diagnosis{};
  // A library that cannot be used means no keyboard can be reached, hence kExitNoKeyboard.
  if (!CheckLibrary(link, options, report.steps[0], diagnosis)) return finish(kExitNoKeyboard);

  report.steps[1] = CheckInterfaces(diagnosis, options.udevRuleFolders);
  if (report.steps[1].state == StepState::kFailed) {
    // No interface at all counts as no keyboard; a missing control unit or a node that cannot be
    // opened gives kExitRefused.
    return finish(diagnosis.interfaceCount <= 0 ? kExitNoKeyboard : kExitRefused);
  }

  // Every exchange from here on is studied in step 5.
  ExchangeLog log;
  KeyboardFacts keyboard;
  // Preset for CheckKeyboard, which lowers it to kExitNoKeyboard only when no keyboard is present.
  int exitCode = kExitRefused;
  if (!CheckKeyboard(link, report.steps[2], keyboard, exitCode)) return finish(exitCode);
  if (!CheckRoundTrips(link, report.steps[3])) return finish(kExitRefused);
  if (!CheckAnswers(log, report.steps[4])) return finish(kExitRefused);

  DiagnoseStep& write = report.steps[5];
  if (!options.writeTest) {
    write.state = StepState::kSkipped;
    write.note = "read-only; --write-test writes the report-rate byte with its own value";
    // A read-only run whose five steps passed ends with kExitOk.
    return finish(kExitOk);
  }
  // keyboard.currentProfile is set here, because step 3 passed before this point.
  return finish(WriteTest(link, keyboard.currentProfile, write) ? kExitOk : kExitRefused);
}

}  // namespace raderu::ctl
