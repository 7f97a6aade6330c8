#pragma once
// Where radeructl writes: data to standard output (text or one JSON document), messages to
// standard error, each as one line starting with the program's name.
#include <ostream>
#include <string>
#include <string_view>

namespace raderu::ctl {

class Console {
 public:
  Console(std::ostream& out, std::ostream& errors, bool json)
      : out_(out), errors_(errors), json_(json) {}

  bool Json() const { return json_; }
  std::ostream& Out() { return out_; }
  void Print(std::string_view text) { out_ << text; }
  void Print(std::u16string_view text);

  void Message(std::string_view text);
  void Message(std::u16string_view text);

 private:
  std::ostream& out_;
  std::ostream& errors_;
  bool json_;
};

// The language text of `key` (the text the window shows for the same event), or `english`
// when the language file has none for it.
std::u16string MessageText(std::string_view key, std::string_view english);

}  // namespace raderu::ctl
