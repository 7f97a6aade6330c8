// The report of `radeructl diagnose` as text and as JSON.
#include "ctl/DiagnoseReport.h"

namespace raderu::ctl {
namespace {

// Words for the text report; a failed step is written in capitals so it stands out. The return
// after the switch covers a value outside the four enumerators.
const char* StateText(StepState state) {
  switch (state) {
    case StepState::kPassed:
      return "passed";
    case StepState::kFailed:
      return "FAILED";
    case StepState::kSkipped:
      return "skipped";
    case StepState::kNotRun:
      return "not run";
  }
  return "?";
}

// The JSON form of StateText: lower camel case, so kNotRun becomes "notRun", not "not run".
const char* StateKey(StepState state) {
  switch (state) {
    case StepState::kPassed:
      return "passed";
    case StepState::kFailed:
      return "failed";
    case StepState::kSkipped:
      return "skipped";
    case StepState::kNotRun:
      return "notRun";
  }
  return "?";
}

// "   label: text", later lines of the text indented under it.
void Line(std::string& out, std::string_view label, std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  out += "   ";
  out += label;
  out += ": ";
  // Trailing newlines were dropped above, so the text never ends in an empty indented line. Each
  // inner newline gets six spaces after it: label "interfaces found" with "2\nA" gives "
  // interfaces found: 2" followed by "      A".
  for (char c : text) {
    out += c;
    if (c == '\n') out += "      ";
  }
  out += '\n';
}

}  // namespace

const DiagnoseStep* DiagnoseReport::Failed() const {
  // Gives the first failed step in step order. The pointer points into steps, so it stays valid
  // only while the report and its vector are unchanged.
  for (const DiagnoseStep& step : steps) {
    if (step.state == StepState::kFailed) return &step;
  }
  return nullptr;
}

DiagnoseFact TextFact(std::string key, std::string label, std::string text) {
  // The text is copied into the lambda, not moved, because the struct's text field needs it too.
  return {std::move(key), std::move(label), text, [text](JsonWriter& json) { json.Utf8(text); }};
}

DiagnoseFact NumberFact(std::string key, std::string label, int64_t value, std::string unit) {
  // For example, value 512 with unit "bytes" gives "512 bytes", and an empty unit leaves "512".
  // The JSON value is always the bare number.
  std::string text = std::to_string(value) + (unit.empty() ? "" : " " + unit);
  return {std::move(key), std::move(label), std::move(text),
          [value](JsonWriter& json) { json.Number(value); }};
}

DiagnoseFact BoolFact(std::string key, std::string label, bool value, std::string yes,
                      std::string no) {
  // The yes and no words shape only the text line; JSON gets a real boolean.
  return {std::move(key), std::move(label), value ? std::move(yes) : std::move(no),
          [value](JsonWriter& json) { json.Bool(value); }};
}

void PrintDiagnoseText(Console& console, const DiagnoseReport& report) {
  std::string out;
  for (const DiagnoseStep& step : report.steps) {
    out += std::to_string(step.number) + ". " + step.title + ": " + StateText(step.state);
    if (!step.note.empty()) out += " (" + step.note + ")";
    out += '\n';
    for (const DiagnoseFact& fact : step.facts) Line(out, fact.label, fact.text);
    // The failure and advice lines appear only under a failed step.
    if (step.state == StepState::kFailed) {
      Line(out, "failed", step.failure);
      Line(out, "what to do", step.advice);
    }
  }
  const DiagnoseStep* failed = report.Failed();
  out += failed == nullptr ? "Result: every step passed.\n"
                           : "Result: step " + std::to_string(failed->number) + " failed.\n";
  console.Print(out);
}

void PrintDiagnoseJson(Console& console, const DiagnoseReport& report) {
  JsonWriter json;
  const DiagnoseStep* failed = report.Failed();
  // Top-level shape: "passed", then "failedStep" as a number or null, then the "steps" array.
  json.BeginObject().BoolField("passed", failed == nullptr).Key("failedStep");
  if (failed == nullptr) {
    json.Null();
  } else {
    json.Number(failed->number);
  }
  json.Key("steps").BeginArray();
  for (const DiagnoseStep& step : report.steps) {
    json.BeginObject()
        .Field("step", step.number)
        .Utf8Field("name", step.key)
        .Utf8Field("title", step.title)
        .Utf8Field("result", StateKey(step.state));
    if (!step.note.empty()) json.Utf8Field("note", step.note);
    json.Key("facts").BeginObject();
    for (const DiagnoseFact& fact : step.facts) {
      // Each fact's callback must write exactly one value after its key, and keys within one step
      // must differ, or the facts object is not valid JSON.
      json.Key(fact.key);
      fact.json(json);
    }
    json.EndObject();
    if (step.state == StepState::kFailed) {
      json.Utf8Field("failure", step.failure).Utf8Field("advice", step.advice);
    }
    json.EndObject();
  }
  json.EndArray().EndObject();
  console.Print(json.Document());
}

}  // namespace raderu::ctl
