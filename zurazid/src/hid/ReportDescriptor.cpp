/*
 * Walks a HID report descriptor item by item. For each top-level collection it records the
 * collection's usage and the report ids of the input items inside it, and it notes whether the
 * descriptor uses report ids at all. ReportFilter::ForUnit then picks the collection whose usage
 * matches a unit, and Accepts keeps only the reports whose first byte is one of that collection's
 * ids. A reader on a hidraw node shared by several collections can thus drop the reports that
 * belong to the other collections.
 */
#include "hid/ReportDescriptor.h"

#include <algorithm>
#include <optional>

namespace zurazid::hid {
namespace {

// Item types and tags of the short items that matter here.
constexpr uint8_t kMain = 0, kGlobal = 1, kLocal = 2;
constexpr uint8_t kInput = 0x8, kCollection = 0xA, kEndCollection = 0xC;
constexpr uint8_t kUsagePage = 0x0, kReportId = 0x8, kPush = 0xA, kPop = 0xB;
constexpr uint8_t kUsage = 0x0;
constexpr uint8_t kLongItem = 0xFE;

struct Globals {
  uint16_t usagePage = 0;
  uint8_t reportId = 0;
};

struct Local {
  uint32_t value;
  size_t size;  // a four-byte usage carries its own page in the high half
};

// Takes the usage from the first Usage item before the Collection. A four-byte usage 0x000C0001
// gives page 0x000C and usage 0x0001; a shorter one takes the current Usage Page; with no Usage
// item the usage is 0.
UsagePair CollectionUsage(const Globals& globals, const std::optional<Local>& usage) {
  if (!usage) return {globals.usagePage, 0};
  if (usage->size == 4) {
    return {static_cast<uint16_t>(usage->value >> 16), static_cast<uint16_t>(usage->value)};
  }
  return {globals.usagePage, static_cast<uint16_t>(usage->value)};
}

}  // namespace

ReportLayout ParseReportDescriptor(std::span<const uint8_t> d) {
  ReportLayout layout;
  Globals globals;
  std::vector<Globals> stack;
  std::optional<Local> firstUsage;
  int depth = 0;
  size_t i = 0;
  while (i < d.size()) {
    const uint8_t prefix = d[i++];
    if (prefix == kLongItem) {
      // A long item has a data-size byte and a tag byte after its prefix; if either is missing, or
      // the data is cut short, parsing stops and keeps what it has.
      if (d.size() - i < 2) break;
      const size_t size = d[i];
      i += 2;
      if (d.size() - i < size) break;
      i += size;
      continue;
    }
    // A size code of 3 means four data bytes, read little-endian. For example, prefix 0x05 gives
    // size 1, type 1 (global) and tag 0 (Usage Page).
    const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    if (d.size() - i < size) break;
    uint32_t value = 0;
    for (size_t k = 0; k < size; ++k) value |= uint32_t{d[i + k]} << (8 * k);
    i += size;
    const uint8_t type = (prefix >> 2) & 3;
    const uint8_t tag = prefix >> 4;

    if (type == kMain) {
      if (tag == kCollection) {
        // Only collections opened at depth 0 get an entry, so inputs in nested collections count
        // toward the enclosing top-level one.
        if (depth == 0) layout.collections.push_back({CollectionUsage(globals, firstUsage), {}});
        ++depth;
      } else if (tag == kEndCollection) {
        // Clamped at 0 so that a stray End Collection cannot push depth below zero.
        depth = std::max(depth - 1, 0);
      } else if (tag == kInput && depth > 0 && globals.reportId != 0) {
        auto& ids = layout.collections.back().inputReportIds;
        // An id used by several input items is stored once.
        if (std::find(ids.begin(), ids.end(), globals.reportId) == ids.end()) {
          ids.push_back(globals.reportId);
        }
      }
      firstUsage.reset();  // local items last until the next main item
    } else if (type == kGlobal) {
      if (tag == kUsagePage) globals.usagePage = static_cast<uint16_t>(value);
      if (tag == kReportId) {
        globals.reportId = static_cast<uint8_t>(value);
        // A single Report ID item anywhere marks the whole interface as numbered.
        layout.numbered = true;
      }
      if (tag == kPush) stack.push_back(globals);
      // A Pop with nothing pushed is ignored.
      if (tag == kPop && !stack.empty()) {
        globals = stack.back();
        stack.pop_back();
      }
    } else if (type == kLocal && tag == kUsage && !firstUsage) {
      firstUsage = Local{value, size};
    }
  }
  return layout;
}

ReportFilter ReportFilter::ForUnit(const ReportLayout& layout, UsagePair unit) {
  for (const CollectionReports& collection : layout.collections) {
    // When reports are unnumbered, even a matching collection falls through to All(false), because
    // there is no id to sort reports by.
    if (collection.usage == unit && layout.numbered) {
      return ReportFilter(true, true, collection.inputReportIds);
    }
  }
  return All(layout.numbered);
}

bool ReportFilter::Accepts(const uint8_t* report, size_t size) const {
  if (size == 0) return false;
  if (!byId_) return true;
  // On a numbered interface, the first byte of a report is its report id.
  return std::find(ids_.begin(), ids_.end(), report[0]) != ids_.end();
}

}  // namespace zurazid::hid
