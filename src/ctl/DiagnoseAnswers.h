#pragma once
// What the keyboard's answers show about how it answers: which bytes of the request it
// echoes, the status values it sends and whether its answers carry a checksum that
// matches. Gathered from the reports the link writes and receives while the self-check
// runs, so the facts are those of real answers.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "device/ReportTrace.h"

namespace raderu::ctl {

struct Exchange {
  std::vector<uint8_t> request;  // as written, 64 bytes
  std::vector<uint8_t> answer;   // as received, report id first
};

// Collects the control unit's request-answer pairs while it lives (attached as a tap). An
// answer belongs to the request written last; a second answer to one request is counted
// as extra, not paired.
class ExchangeLog final : public ReportTap {
 public:
  ExchangeLog();
  ~ExchangeLog() override;
  ExchangeLog(const ExchangeLog&) = delete;
  ExchangeLog& operator=(const ExchangeLog&) = delete;

  void OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
                std::string_view remark) override;

  std::vector<Exchange> Exchanges() const;
  int ExtraAnswers() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Exchange> exchanges_;
  bool awaiting_ = false;
  int extraAnswers_ = 0;
};

struct AnswerFacts {
  int answers = 0;
  std::vector<int> commands;     // the request commands answered, each once, ascending
  int reportIdFour = 0;          // answers whose byte 0 is 4
  int commandEchoed = 0;         // byte 3
  int lengthEchoed = 0;          // byte 4
  int addressEchoed = 0;         // bytes 5-6
  int nonZeroAddress = 0;        // requests with an address other than 0
  int nonZeroAddressEchoed = 0;  // ... whose answer echoes it
  std::map<int, int> statuses;   // byte 7 value -> answers
  std::map<size_t, int> sizes;   // answer size -> answers
  int checksumOwn = 0;           // bytes 1-2 = sum of the answer's bytes 3-63
  int checksumOfRequest = 0;     // bytes 1-2 = the request's checksum (and not the own)
  int checksumZero = 0;          // bytes 1-2 both 0 (and not the own)
};

AnswerFacts StudyAnswers(std::span<const Exchange> exchanges);

}  // namespace raderu::ctl
