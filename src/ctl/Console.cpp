/*
 * Writes through a Console's two streams: UTF-16 text is converted to UTF-8, messages become one
 * prefixed, flushed line, and language texts pass through FromLanguage.
 */
#include "ctl/Console.h"

#include "ctl/Describe.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"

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
  return FromLanguage(LangText(key), Utf8ToUtf16(english));
}

}  // namespace raderu::ctl
