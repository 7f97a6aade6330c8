#pragma once
// Bringing a top-level window to the front for a later start of the program.
#include <QWidget>
#include <string>

namespace raderu {

// The window shown unminimised, raised and given the focus. On X11 the window manager does
// this when asked. On Wayland a client can neither raise nor unminimise its own window: the
// compositor does it for an activation token of the start that asked (xdg-activation). Where
// there is no token, or the compositor does not act on it within a moment, the window is
// mapped anew, which every compositor shows unminimised and in front.
void BringForward(QWidget& window, const std::string& activationToken);

}  // namespace raderu
