#pragma once
// Keyboard-focus diagnostics, off unless asked for with
// QT_LOGGING_RULES="raderu.focus.debug=true": every focus change as
// "focus: window <dialog id> control <control id> at <x> <y> <width> <height>" (the control's
// rectangle in its window), for finding out where the keyboard is without looking.
class QApplication;

namespace raderu {

void LogFocusChanges(QApplication& app);

}  // namespace raderu
