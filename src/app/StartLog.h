#pragma once
// Start-up and instance diagnostics, off unless asked for with
// QT_LOGGING_RULES="raderu.start.debug=true". The program keeps no log file.
#include <QLoggingCategory>

namespace raderu {
Q_DECLARE_LOGGING_CATEGORY(lcStart)
}
