/*
 * Pairs the control reports written to and read from the keyboard into exchanges, then counts how
 * answers relate to their requests. ExchangeLog holds a report tap for its lifetime and guards its
 * list with a mutex. StudyAnswers counts echoes, status bytes, sizes and checksum forms.
 */
#include "ctl/DiagnoseAnswers.h"

#include <algorithm>

namespace raderu::ctl {
namespace {

// Byte i of a report, -1 when the report is shorter.
int At(const std::vector<uint8_t>& report, size_t i) {
  return i < report.size() ? report[i] : -1;
}

int StoredChecksum(const std::vector<uint8_t>& report) {
  if (report.size() < 3) return -1;
  // The checksum is stored low byte first: 0x34, 0x12 give 0x1234.
  return report[1] | report[2] << 8;
}

// Sum of bytes 3-63, modulo 65536, as the request's checksum is formed.
int OwnChecksum(const std::vector<uint8_t>& report) {
  uint32_t sum = 0;
  // Only bytes 3 to 63 are summed; anything past 64 bytes is ignored.
  for (size_t i = 3; i < std::min<size_t>(report.size(), 64); ++i) sum += report[i];
  return static_cast<int>(sum & 0xFFFF);
}

bool Same(const Exchange& e, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    // A byte missing from the answer counts as not echoed.
    if (At(e.answer, i) < 0 || At(e.answer, i) != At(e.request, i)) return false;
  }
  return true;
}

}  // namespace

ExchangeLog::ExchangeLog() {
  AttachReportTap(*this);
}

ExchangeLog::~ExchangeLog() {
  DetachReportTap(*this);
}

void ExchangeLog::OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
                           std::string_view /*remark*/) {
  if (unit != TraceUnit::kControl) return;
  std::lock_guard lock(mutex_);
  // A write opens a new exchange that awaits its answer, and the next read fills it. A read with
  // none awaiting is counted apart, and a second write leaves the earlier exchange unanswered.
  if (direction == TraceDirection::kWritten) {
    exchanges_.push_back({{bytes.begin(), bytes.end()}, {}});
    awaiting_ = true;
  } else if (awaiting_) {
    exchanges_.back().answer.assign(bytes.begin(), bytes.end());
    awaiting_ = false;
  } else {
    ++extraAnswers_;
  }
}

std::vector<Exchange> ExchangeLog::Exchanges() const {
  std::lock_guard lock(mutex_);
  return exchanges_;
}

int ExchangeLog::ExtraAnswers() const {
  std::lock_guard lock(mutex_);
  return extraAnswers_;
}

AnswerFacts StudyAnswers(std::span<const Exchange> exchanges) {
  AnswerFacts facts;
  for (const Exchange& e : exchanges) {
    // Unanswered exchanges are skipped, and so are requests shorter than 8 bytes, which lack the
    // fields compared below.
    if (e.answer.empty() || e.request.size() < 8) continue;
    ++facts.answers;
    facts.commands.push_back(e.request[3]);
    facts.reportIdFour += At(e.answer, 0) == 4;
    facts.commandEchoed += Same(e, 3, 1);
    facts.lengthEchoed += Same(e, 4, 1);
    facts.addressEchoed += Same(e, 5, 2);
    if (e.request[5] != 0 || e.request[6] != 0) {
      ++facts.nonZeroAddress;
      facts.nonZeroAddressEchoed += Same(e, 5, 2);
    }
    if (At(e.answer, 7) >= 0) ++facts.statuses[At(e.answer, 7)];
    ++facts.sizes[e.answer.size()];
    const int stored = StoredChecksum(e.answer);
    // The checksum forms are tried in order, so an answer counts under the first that fits and no
    // other.
    if (stored >= 0 && stored == OwnChecksum(e.answer)) {
      ++facts.checksumOwn;
    } else if (stored == 0) {
      ++facts.checksumZero;
    } else if (stored >= 0 && stored == StoredChecksum(e.request)) {
      ++facts.checksumOfRequest;
    }
  }
  // commands ends as the sorted list of distinct command bytes.
  std::sort(facts.commands.begin(), facts.commands.end());
  facts.commands.erase(std::unique(facts.commands.begin(), facts.commands.end()),
                       facts.commands.end());
  return facts;
}

}  // namespace raderu::ctl
