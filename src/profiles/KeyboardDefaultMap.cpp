// The process-wide copy of the keyboard's default key map: written by the presence thread
// after each attach, read by the key-map encoder and decoder.
#include <mutex>

#include "profiles/KeyMap.h"

namespace raderu {
namespace {

struct DefaultMapHolder {
  std::mutex lock;
  KeyMapBlock map = BuiltInDefaultKeyMap();
};

DefaultMapHolder& Holder() {
  static DefaultMapHolder holder;
  return holder;
}

}  // namespace

KeyMapBlock KeyboardDefaultKeyMap() {
  DefaultMapHolder& h = Holder();
  std::lock_guard guard(h.lock);
  return h.map;
}

void SetKeyboardDefaultKeyMap(const KeyMapBlock& map) {
  DefaultMapHolder& h = Holder();
  std::lock_guard guard(h.lock);
  h.map = map;
}

}  // namespace raderu
