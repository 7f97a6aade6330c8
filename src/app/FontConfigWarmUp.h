#pragma once
// The font configuration read on a thread of its own while the program starts. Reading it
// (some hundred files under /etc/fonts and the font caches) takes the window's thread several
// milliseconds when the first text is laid out. The library's set-up is safe from any thread:
// whichever finishes first is kept.
#include <thread>

namespace raderu {

class FontConfigWarmUp {
 public:
  FontConfigWarmUp();
  ~FontConfigWarmUp();
  FontConfigWarmUp(const FontConfigWarmUp&) = delete;
  FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

 private:
  std::thread reading_;
};

}  // namespace raderu
