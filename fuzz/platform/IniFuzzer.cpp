// Parses arbitrary bytes as an INI file, looks values up, writes a key into the parsed
// document, encodes it and reads the key back from the encoded bytes, all in memory: the
// same decode, lookup and edit that the file functions put around a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/IniDocument.h"
#include "platform/IniEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace raderu;
  IniDocument document = IniDocument::Decode({data, size});
  {
    const IniIndex index(document);
    (void)LookupIniValue(&index, u"TEXT", u"MAIN_CAPTION", u"#Error");
    (void)LookupIniValue(&index, u"", u"", u"");
  }

  ApplyIniWrite(document, u"Mode0", std::u16string_view(u"64"), std::u16string_view(u"0,0,255,1"));
  const std::vector<uint8_t> written = document.Encode();
  IniDocument again = IniDocument::Decode(written);
  {
    const IniIndex index(again);
    if (LookupIniValue(&index, u"mode0", u" 64 ", u"missing") != u"0,0,255,1") abort();
  }

  // Deleting the key and the section must cope with whatever the document holds.
  ApplyIniWrite(again, u"MODE0", std::u16string_view(u"64"), std::nullopt);
  ApplyIniWrite(again, u"TEXT", std::nullopt, std::nullopt);
  (void)again.Encode();
  return 0;
}
