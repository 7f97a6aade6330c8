#include "ctl/Console.h"

#include "platform/TextCodec.h"
#include "profiles/LangText.h"

namespace raderu::ctl {

void Console::Print(std::u16string_view text) {
  out_ << Utf16ToUtf8(text);
}

void Console::Message(std::string_view text) {
  errors_ << "radeructl: " << text << '\n';
  errors_.flush();
}

void Console::Message(std::u16string_view text) {
  Message(Utf16ToUtf8(text));
}

std::u16string MessageText(std::string_view key, std::string_view english) {
  const std::u16string text = LangText(key);
  return text.empty() || text == u"#Error" ? Utf8ToUtf16(english) : text;
}

}  // namespace raderu::ctl
