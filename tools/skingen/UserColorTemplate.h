#pragma once
// The template of the user lighting layouts, "UserDengColor_3.userd": ten named layouts of
// per-key colours, from which each profile's own file is created.
#include <QString>
#include <QStringList>

namespace raderu::skingen {

bool WriteUserColorTemplate(const QString& skinFolder, QStringList& errors);

}  // namespace raderu::skingen
