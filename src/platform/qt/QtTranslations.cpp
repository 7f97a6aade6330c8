/*
 * Keeps at most one Qt translator installed, held in a function-local static: each call first
 * removes the one installed before, then installs a new one only for index 1 or 2.
 */
#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace raderu {

bool UseQtTranslations(int languageIndex) {
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  // Any other index, such as 0 or 7, has no locale and leaves Qt's texts untranslated.
  const char* locale = languageIndex == 1 ? "zh_CN" : languageIndex == 2 ? "zh_TW" : nullptr;
  if (locale == nullptr) return true;
  auto translator = std::make_unique<QTranslator>();
  // "qt_<locale>" names qtbase's file and those of the other Qt modules.
  if (!translator->load(QStringLiteral("qt_") + QLatin1String(locale),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace raderu
