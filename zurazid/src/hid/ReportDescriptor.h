#pragma once
// Which input reports belong to which top-level collection of an interface. On Linux all
// collections of an interface share one hidraw node, so a unit's reader tells its reports
// from the others' by report id.
#include <cstdint>
#include <span>
#include <vector>

#include "Units.h"

namespace zurazid::hid {

struct CollectionReports {
  UsagePair usage;
  std::vector<uint8_t> inputReportIds;  // empty when the interface numbers no reports
};

struct ReportLayout {
  bool numbered = false;  // the interface uses report ids: every report starts with one
  std::vector<CollectionReports> collections;
};

// Parses a report descriptor; malformed input gives what was understood up to the fault.
ReportLayout ParseReportDescriptor(std::span<const uint8_t> descriptor);

// Decides which reads of a shared node are a unit's, and where its data starts.
class ReportFilter {
 public:
  ReportFilter() : ReportFilter(false, false, {}) {}
  // Accepts everything; `numbered` says whether reports start with a report id.
  static ReportFilter All(bool numbered) { return ReportFilter(numbered, false, {}); }
  // From the layout of the unit's interface; a unit missing from it accepts everything.
  static ReportFilter ForUnit(const ReportLayout& layout, UsagePair unit);

  bool Accepts(const uint8_t* report, size_t size) const;
  // Bytes before the report's data (the report id, when reports are numbered).
  size_t DataOffset() const { return numbered_ ? 1 : 0; }

 private:
  ReportFilter(bool numbered, bool byId, std::vector<uint8_t> ids)
      : numbered_(numbered), byId_(byId), ids_(std::move(ids)) {}
  bool numbered_;
  bool byId_;
  std::vector<uint8_t> ids_;
};

}  // namespace zurazid::hid
