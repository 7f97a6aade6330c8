#include <cstdio>
#include <string_view>

#include "app/FontConfigWarmUp.h"
#include "app/RaderuApp.h"
#include "platform/FreedMemory.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
  // Answered before the application object exists, so it needs no display and never meets a
  // running instance.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--version") {
      std::printf("Raderu %s\n", raderu::ProgramVersion());
      return 0;
    }
  }
  if (raderu::CRaderuApp::EndRunningInstance(argc, argv)) return 0;
  raderu::MapLargeBlocksApart();  // a picture the program dropped goes back to the system
  const raderu::FontConfigWarmUp fonts;
  raderu::CRaderuApp app(argc, argv);
  return app.InitInstance();
}
