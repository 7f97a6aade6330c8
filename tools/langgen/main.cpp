// raderu_langgen TABLE FOLDER — writes Lang0409.ini, Lang0804.ini and Lang0404.ini into
// FOLDER from the text table; refuses (exit 1) a table with a missing text or texts whose
// format conversions differ between languages, so no file can lack a key the others have.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "TextTable.h"

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::string& content) {
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace raderu::langgen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: raderu_langgen TABLE FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "raderu_langgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> errors;
  const std::vector<TextRow> rows = ParseTextTable(content, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s:%s\n", argv[1], e.c_str());
  if (!errors.empty()) return 1;
  const std::filesystem::path folder(argv[2]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int l = 0; l < kLanguages; ++l) {
    if (!WriteWhole(folder / kLanguageFiles[l], LanguageFile(rows, l))) {
      std::fprintf(stderr, "raderu_langgen: cannot write %s\n",
                   (folder / kLanguageFiles[l]).c_str());
      return 1;
    }
  }
  return 0;
}
