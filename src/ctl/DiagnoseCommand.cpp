// diagnose: the self-check for people with a real keyboard, with the report trace.
#include "ctl/Commands.h"
#include "ctl/DiagnoseSteps.h"
#include "ctl/ExitCodes.h"
#include "device/ReportTrace.h"
#include "platform/AppPaths.h"

namespace raderu::ctl {

int RunDiagnose(const CommandLine& line, Console& console) {
  // Started before the library loads, so that it holds every report of the run; it takes
  // the place of a trace that RADERU_TRACE names.
  if (line.traceFile && !StartReportTraceFile(*line.traceFile, TraceFileMode::kReplace)) {
    console.Message(*line.traceFile + ": the trace file cannot be written");
    return kExitRefused;
  }
  DiagnoseReport report;
  {
    KeyboardSession session(console);
    session.Open();
    DiagnoseOptions options;
    options.libraryPath = Paths().deviceLibraryPath;
    options.load = session.LoadResult();
    options.writeTest = line.writeTest;
    report = RunDiagnosis(session.Link(), options);
  }
  if (line.traceFile) StopReportTraceFile();
  if (console.Json()) {
    PrintDiagnoseJson(console, report);
  } else {
    PrintDiagnoseText(console, report);
  }
  return report.exitCode;
}

}  // namespace raderu::ctl
