#include "SkinFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include "platform/ExeFolder.h"

namespace raderu::skintest {
namespace {

// The INI semantics the program's files are read with: case-insensitive names, trimmed
// names and values, one pair of surrounding quotes removed, the first match wins, lines
// starting with ';' are comments. Files are UTF-8.
struct Line {
  QString section;
  QString key;
  QString value;
};

QList<Line> ParseIni(const QString& path) {
  QList<Line> lines;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return lines;
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QString section;
  bool inSection = false;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      section = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      inSection = true;
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!inSection || eq < 0) continue;
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.mid(1, value.size() - 2);
    }
    lines.push_back({section, line.left(eq).trimmed(), value});
  }
  return lines;
}

}  // namespace

QString ProgramFolder() {
  return QString::fromStdString(ExecutableFolder().string());
}

QString SkinFolder() { return ProgramFolder() + QStringLiteral("/Skins"); }

std::optional<QString> IniValue(const QString& file, const QString& section, const QString& key) {
  for (const Line& l : ParseIni(file)) {
    if (l.section.compare(section, Qt::CaseInsensitive) == 0 &&
        l.key.compare(key, Qt::CaseInsensitive) == 0) {
      return l.value;
    }
  }
  return std::nullopt;
}

QStringList IniKeys(const QString& file, const QString& section) {
  QStringList keys;
  for (const Line& l : ParseIni(file)) {
    if (l.section.compare(section, Qt::CaseInsensitive) == 0) keys << l.key;
  }
  return keys;
}

std::optional<QRect> LayoutRecord(const QString& skinIni, const QString& key,
                                  const QString& section) {
  const std::optional<QString> value = IniValue(SkinFolder() + '/' + skinIni, section, key);
  if (!value) return std::nullopt;
  static const QRegularExpression pattern(QStringLiteral("^(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)$"));
  const QRegularExpressionMatch m = pattern.match(*value);
  if (!m.hasMatch()) return std::nullopt;
  return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
               m.captured(4).toInt());
}

QImage LoadSkinPicture(const QString& name) { return QImage(SkinFolder() + '/' + name); }

}  // namespace raderu::skintest
