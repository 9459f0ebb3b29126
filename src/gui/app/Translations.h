#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <string_view>

class QTranslator;

namespace tarnwick {

// The operator's language: the program's own texts (built into the
// program under :/i18n/tarnwick_<lang>.qm) and Qt's standard texts (qtbase_<lang>.qm from Qt's
// translations folder). English is the source language: a locale without a
// translation installs nothing and the texts stay English. The translators
// stay installed while this object lives.
class AppTranslations {
 public:
  AppTranslations();
  ~AppTranslations();
  AppTranslations(const AppTranslations&) = delete;
  AppTranslations& operator=(const AppTranslations&) = delete;

  // Removes what an earlier call installed, then installs the translations
  // for `locale`. True when the program's own translation was found.
  bool Load(const QLocale& locale);
  // Removes both translators; the texts are English again.
  void Unload();

 private:
  std::unique_ptr<QTranslator> m_app;
  std::unique_ptr<QTranslator> m_qt;
  bool m_appInstalled = false;
  bool m_qtInstalled = false;
};

// A text the core hands to the window (status line, message box), in the
// operator's language. The core's texts are fixed English; the leading
// blanks it puts before a status text are kept, and a few composed texts
// ("Scan 3 Items", "<text> : <code>") are translated piece by piece. A text
// without a translation is shown as it came (Latin-1, as off the wire).
QString TranslateCoreText(std::string_view text);

}  // namespace tarnwick
