#pragma once
// The report of `radeructl diagnose`: six steps in order, each with the facts it found and,
// for the step that failed, what failed and what to do. Printed as text or JSON.
#include <functional>
#include <string>
#include <vector>

#include "ctl/Console.h"
#include "ctl/Json.h"

namespace raderu::ctl {

enum class StepState { kPassed, kFailed, kSkipped, kNotRun };

// One fact: a line "label: text" in the text report, "key": value in the JSON report.
struct DiagnoseFact {
  std::string key;
  std::string label;
  std::string text;
  std::function<void(JsonWriter&)> json;  // writes the value
};

struct DiagnoseStep {
  int number = 0;
  std::string key;    // JSON name: "library", "interfaces", ...
  std::string title;  // "Device library", ...
  StepState state = StepState::kNotRun;
  std::string note;  // why it was skipped, or a short summary
  std::vector<DiagnoseFact> facts;
  std::string failure;  // what went wrong (failed steps)
  std::string advice;   // what to do about it (failed steps)
};

struct DiagnoseReport {
  std::vector<DiagnoseStep> steps;  // all six, in order
  int exitCode = 0;                 // as the other commands: 0, 1 or 3
  // The step that failed, or null when none did.
  const DiagnoseStep* Failed() const;
};

// Fact makers.
DiagnoseFact TextFact(std::string key, std::string label, std::string text);
DiagnoseFact NumberFact(std::string key, std::string label, int64_t value, std::string unit = {});
DiagnoseFact BoolFact(std::string key, std::string label, bool value, std::string yes = "yes",
                      std::string no = "no");

void PrintDiagnoseText(Console& console, const DiagnoseReport& report);
void PrintDiagnoseJson(Console& console, const DiagnoseReport& report);

}  // namespace raderu::ctl
