#include "keys/KeyEventId.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "keycodes/NativeKey.h"

namespace raderu {

std::optional<KeyEventFacts> FactsOfKeyEvent(const QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return std::nullopt;
  }
  const auto* keyEvent = static_cast<const QKeyEvent*>(event);
  KeyEventFacts facts;
  if (const auto message =
          KeyMessageOfNativeKey(keyEvent->nativeScanCode(), keyEvent->nativeVirtualKey())) {
    facts.key = KeyIdFromKeyMessage(message->virtualKey, message->lParam);
  }
  facts.release = type == QEvent::KeyRelease;
  facts.autoRepeat = keyEvent->isAutoRepeat();
  // The X server's time: exact gaps whatever the event loop was busy with. Events made by
  // the program itself carry no time.
  if (keyEvent->timestamp() != 0) facts.stamp = static_cast<uint32_t>(keyEvent->timestamp());
  return facts;
}

KeyEventHook::KeyEventHook(Handler handler, WouldSwallow wouldSwallow, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), wouldSwallow_(std::move(wouldSwallow)) {}

KeyEventHook::~KeyEventHook() {
  Remove();
}

void KeyEventHook::Install() {
  if (installed_ || QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

void KeyEventHook::Remove() {
  if (!installed_) return;
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  installed_ = false;
}

bool KeyEventHook::eventFilter(QObject* watched, QEvent* event) {
  const auto facts = FactsOfKeyEvent(event);
  if (!facts) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the check keeps shortcuts from firing; the press itself follows.
    if (!wouldSwallow_(*facts)) return false;
    event->accept();
    return true;
  }
  if (!handler_(*facts, *static_cast<QKeyEvent*>(event))) return false;
  event->accept();  // handled here: no window of the program sees it
  return true;
}

}  // namespace raderu
