#include "app/RaderuApp.h"

int main(int argc, char** argv) {
  raderu::CRaderuApp app(argc, argv);
  return app.InitInstance();
}
