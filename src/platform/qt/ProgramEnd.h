#pragma once
// The program's one end. Every way of ending it (another start's "/Kill", an end signal, the
// exit items, the close button, a window that cannot be shown) asks for it here; the main
// window carries it out once. From the request on, the windows that ask a person something
// (dialogs, message boxes, file dialogs, menus) are closed, and whoever opened them is told
// that the end closed them and does nothing more.
#include <functional>

class QWidget;

namespace raderu {

// The result a dialog's exec() returns when the end of the program closed it.
inline constexpr int kClosedByProgramEnd = -2;

// Who carries out the end (the main window). Without one, a request quits the
// application's event loop.
void SetProgramEndRoute(std::function<void()> route);
// Asks for the end; on the windows' thread. Later requests do nothing more.
void RequestProgramEnd();
// The end has been asked for (any thread).
bool ProgramEndRequested();
// Marks the end as asked for; the route's owner calls it when a request reaches it directly.
// false when it had been asked for already.
bool MarkProgramEndRequested();
// Back to a running program: a new main window (tests make one after another).
void ResetProgramEnd();

// Closes every popup menu and every visible top-level dialog but `keep`: a dialog ends with
// kClosedByProgramEnd, so its exec() returns and its caller goes on.
void CloseModalWindows(const QWidget* keep);

}  // namespace raderu
