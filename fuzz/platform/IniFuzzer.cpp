// Parses arbitrary bytes as an INI file, looks values up, writes a key and reads it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/IniDocument.h"
#include "platform/PrivateProfile.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "raderu-fuzz-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace raderu;
  const IniDocument document = IniDocument::Decode({data, size});
  const IniIndex index(document);
  (void)index.Find(u"TEXT", u"MAIN_CAPTION");
  (void)index.Find(u"", u"");

  const auto file = Folder() / "f.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!WriteIniString(file, u"Mode0", u"64", u"0,0,255,1")) abort();
  if (ReadIniValue(file, u"mode0", u"64", u"missing") != u"0,0,255,1") abort();
  char16_t small[4];
  if (ReadIniString(file, u"Mode0", u"64", u"d", small, 4) != 3) abort();
  return 0;
}
