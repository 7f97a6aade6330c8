#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs, the context menus of text
// fields) in the program's language. Window's thread only.
namespace raderu {

// Loads Qt's translations for language index 0 (English: Qt's own texts), 1 (Simplified
// Chinese) or 2 (Traditional Chinese) from Qt's translations folder, in place of the ones
// loaded before. False when the language has translations and none could be loaded (the
// Debian package qt6-translations-l10n is missing): Qt's texts stay English.
bool UseQtTranslations(int languageIndex);

}  // namespace raderu
