// One language-text lookup against an unchanged language file of about 40 KB, with a given
// language and with the language choice read from an unchanged settings file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../tests/support/FileSettingsKey.h"
#include "platform/AppPaths.h"
#include "platform/LangText.h"

namespace raderu {
namespace {

std::filesystem::path MakeLanguageFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "raderu-bench-XXXXXX").string();
  std::filesystem::path dir = ::mkdtemp(pattern.data());
  std::ofstream out(dir / "Lang0409.ini", std::ios::binary);
  out << "[TEXT]\r\n";
  for (int i = 0; i < 800; ++i) {
    out << "TEXT_KEY_" << i << "=A display text of moderate length number " << i << "\r\n";
  }
  out << "MAIN_CAPTION=Keyboard settings\r\n[LIGHT]\r\nSpeed=Speed\r\n";
  out.close();
  SetAppPaths(FormAppPaths(dir / "Raderu"));
  return dir;
}

void BM_GetLangText(benchmark::State& state) {
  const auto dir = MakeLanguageFolder();
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(dir / "Lang0409.ini"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetLangText("TEXT_KEY_400", 0));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetLangText);

// LangText as every key name and tooltip asks for it: the choice, then the text.
void BM_LangTextWithChoice(benchmark::State& state) {
  const auto dir = MakeLanguageFolder();
  {
    std::ofstream settings(dir / "Dedaziz.conf", std::ios::binary);
    settings << "[Settings]\ndwLanguageId=1033\n";
  }
  test::FileSettingsKey key(dir / "Dedaziz.conf");
  {
    LanguageSettingScope language(key);
    for (auto _ : state) {
      benchmark::DoNotOptimize(LangText("TEXT_KEY_400"));
    }
    state.counters["settings_reads"] = static_cast<double>(key.reads());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LangTextWithChoice);

}  // namespace
}  // namespace raderu
