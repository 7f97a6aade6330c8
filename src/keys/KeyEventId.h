#pragma once
// The program's key events as the key capture and the macro recorder see them: the physical
// key (from the native scan code, whatever keyboard layout the desktop uses), press or
// release, auto-repeat and the event's own time.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "keycodes/KeyCatalogue.h"

class QEvent;
class QKeyEvent;

namespace raderu {

struct KeyEventFacts {
  KeyId key = 0;  // 0 when the scan code names no key of the catalogue
  bool release = false;
  bool autoRepeat = false;
  std::optional<uint32_t> stamp;  // the platform's event time in ms, when it gives one
};

// The facts of a key press or release; nothing for any other event.
std::optional<KeyEventFacts> FactsOfKeyEvent(const QEvent* event);

// A hook on every key press and release of the application while installed (an event filter
// on the application object). The handler returns true to swallow the event; the shortcut
// check that precedes a press is swallowed with it, so a swallowed key triggers nothing.
class KeyEventHook : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<bool(const KeyEventFacts&, QKeyEvent&)>;
  // Tells, without side effects, whether the handler would swallow the key: asked for the
  // shortcut check.
  using WouldSwallow = std::function<bool(const KeyEventFacts&)>;

  KeyEventHook(Handler handler, WouldSwallow wouldSwallow, QObject* parent = nullptr);
  ~KeyEventHook() override;

  void Install();
  void Remove();
  bool Installed() const { return installed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler handler_;
  WouldSwallow wouldSwallow_;
  bool installed_ = false;
};

}  // namespace raderu
