#pragma once
// A strict reader of JSON documents for the tests: radeructl's --json output must parse, and
// the tests look at what it holds. Any syntax error (or trailing text) makes Parse fail.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raderu::test {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  int64_t number = 0;  // the integer part
  double real = 0;     // the whole number, fraction included
  std::string text;    // UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // A missing member or item reads as null.
  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](size_t index) const;
  bool Has(const std::string& name) const { return members.count(name) != 0; }
  size_t Size() const { return kind == Kind::kArray ? items.size() : members.size(); }
};

std::optional<JsonValue> ParseJson(std::string_view document);

}  // namespace raderu::test
