/*
 * Connects a logger to QApplication::focusChanged only when the raderu.focus debug level is on;
 * otherwise no connection is made at all.
 */
#include "app/FocusLog.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

#include "skin/BaseDialog.h"
#include "skin/ControlId.h"

namespace raderu {
namespace {

Q_LOGGING_CATEGORY(lcFocus, "raderu.focus", QtInfoMsg)

}  // namespace

void LogFocusChanges(QApplication& app) {
  if (!lcFocus().isDebugEnabled()) return;
  QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget*, QWidget* now) {
    // A focus loss (now is null) logs nothing. A widget whose top-level window is no CBaseDialog
    // logs window 0.
    if (now == nullptr) return;
    const auto* dialog = qobject_cast<const CBaseDialog*>(now->window());
    const QRect at = now->geometry();
    qCDebug(lcFocus).noquote() << QStringLiteral("focus: window %1 control %2 at %3 %4 %5 %6")
                                      .arg(dialog ? dialog->ResourceId() : 0)
                                      .arg(ControlIdOf(now))
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(at.width())
                                      .arg(at.height());
  });
}

}  // namespace raderu
