/*
 * Test helpers that read the installed skin and language files the same way the program does.
 * Every path starts from the folder of the running executable, so the tests check the files that
 * sit next to the built binary. IniValue and LayoutRecord go through the program's own INI
 * lookups, and IniKeys lists a section by scanning the file's lines. SkinPicture, StateSurface and
 * WindowRegion pass skin pictures through the program's decoder, state-surface builder and
 * mask-to-region code.
 */
#include "SkinFiles.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include "platform/ExeFolder.h"
#include "platform/PrivateProfile.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"
#include "skin/SkinPictures.h"
#include "skin/SkinRegion.h"

namespace raderu::skintest {
namespace {

// A default no file holds: tells a missing key from an empty value.
constexpr char16_t kMissing[] = u"\u0001missing";

// The file name is converted through its UTF-8 bytes.
std::filesystem::path PathOf(const QString& file) {
  return std::filesystem::path(file.toStdString());
}

}  // namespace

QString ProgramFolder() {
  return QString::fromStdString(ExecutableFolder().string());
}

QString SkinFolder() {
  // Skin files live in the Skins subfolder next to the executable.
  return ProgramFolder() + QStringLiteral("/Skins");
}

std::optional<QString> IniValue(const QString& file, const QString& section, const QString& key) {
  // kMissing is passed as the default, so a missing key returns it. A key with an empty value
  // returns an empty string instead.
  const std::u16string value =
      ReadIniValue(PathOf(file), section.toStdU16String(), key.toStdU16String(), kMissing, 2047);
  if (value == kMissing) return std::nullopt;
  return QString::fromStdU16String(value);
}

// The lookup functions cannot list a section, so the keys come from the file's lines: a
// section line "[name]" and key lines "key=value"; lines starting with ';' are comments.
QStringList IniKeys(const QString& file, const QString& section) {
  QFile f(file);
  // A file that cannot be opened gives an empty list, the same as a missing section.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList keys;
  bool inSection = false;
  for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Takes the text between '[' and the first ']', trimmed. It is compared with the wanted
      // section ignoring case.
      const QString name = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
    } else if (inSection && line.contains(QLatin1Char('='))) {
      // The key is the trimmed text before the first '='. Keys that appear twice are listed twice.
      keys << line.left(line.indexOf(QLatin1Char('='))).trimmed();
    }
  }
  return keys;
}

std::optional<QRect> LayoutRecord(const QString& skinIni, const QString& key,
                                  const QString& section) {
  const QString file = SkinFolder() + '/' + skinIni;
  const std::optional<QString> value = IniValue(file, section, key);
  static const QRegularExpression fourNumbers(
      QStringLiteral("^(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)$"));
  // The pattern check rejects values that are not four integers, such as "1,2,3". The program's
  // reader is then used for the numbers themselves.
  if (!value || !fourNumbers.match(*value).hasMatch()) return std::nullopt;
  // Read as the windows read it.
  const SkinButtonInfo info =
      ReadSkinButtonInfo(CIniFile(PathOf(file)), section.toStdU16String(), key.toStdU16String());
  // The record's fields become x, y, width and height, so "10,20,30,40" gives a 30x40 rectangle at
  // (10,20).
  return QRect(info.x, info.y, info.w, info.h);
}

QImage SkinPicture(const QString& name) {
  return LoadSkinPicture(PathOf(SkinFolder() + '/' + name));
}

QSize WindowSize(const QString& skinIni) {
  const std::optional<QString> main = IniValue(SkinFolder() + '/' + skinIni, "SCREEN", "Main");
  // Without a Main key the size is empty, and an undecodable background gives a null picture whose
  // size is also empty.
  return main ? SkinPicture(*main).size() : QSize();
}

QImage StateSurface(const QString& name, QSize windowSize) {
  QPixmap surface;
  // Any status other than kOk gives a null image.
  if (LoadStateSurface(PathOf(SkinFolder() + '/' + name), windowSize, surface) != SkinStatus::kOk) {
    return {};
  }
  // The surface is painted onto an opaque black RGB32 image, so transparent parts become black and
  // pixels can be compared as plain RGB.
  QImage image(surface.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, surface);
  return image;
}

QRegion WindowRegion(const QString& skinIni) {
  const std::optional<QString> mask = IniValue(SkinFolder() + '/' + skinIni, "SCREEN", "Mask");
  // Without a Mask key the region is empty.
  return mask ? RegionFromMask(SkinPicture(*mask)) : QRegion();
}

}  // namespace raderu::skintest
