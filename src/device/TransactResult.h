#pragma once
// The result of a transaction or of a command. Callers treat anything but kSuccess as
// failure and keep their previous data.
#include <cstdint>

namespace raderu {

enum class TransactResult : int32_t {
  kSuccess = 1,         // for a command also: the answer's status was neither 0xFF nor 0xFE
  kNoKeyboard = 0,      // no keyboard present, or waiting for the answer failed
  kWriteRefused = -1,   // the device-service library did not accept the write
  kNoAnswer = -2,       // three attempts brought no matching answer
  kStatusFF = -102,     // the keyboard answered with status 0xFF
  kStatusFE = -103,     // the keyboard answered with status 0xFE
  kBadArgument = -201,  // an argument of a command was out of range; nothing was sent
};

constexpr int32_t ToInt(TransactResult result) {
  return static_cast<int32_t>(result);
}
constexpr bool Succeeded(TransactResult result) {
  return result == TransactResult::kSuccess;
}

// A command's result from its transaction's result and the answer's status.
constexpr TransactResult CommandResult(TransactResult transact, uint8_t status) {
  if (transact != TransactResult::kSuccess) return transact;
  if (status == 0xFF) return TransactResult::kStatusFF;
  if (status == 0xFE) return TransactResult::kStatusFE;
  return TransactResult::kSuccess;
}

}  // namespace raderu
