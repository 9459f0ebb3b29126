#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

namespace tarnwick {

// A program's texts in the operator's language: its own translation, built
// into the program under :/i18n/<program>_<lang>.qm, the texts of the core's
// messages that both programs share (:/i18n/tarnwick-messages_<lang>.qm,
// built into the net layer), the handover report's texts where the program
// has the report layer (:/i18n/tarnwick-report_<lang>.qm), and, when asked for,
// Qt's standard texts (qtbase_<lang>.qm from Qt's translations folder).
// English is the source language: a locale without a translation installs
// nothing and the texts stay English. The translators stay installed while
// this object lives.
class ProgramTranslations {
 public:
  ProgramTranslations(QString program, bool withQtTexts);
  ~ProgramTranslations();
  ProgramTranslations(const ProgramTranslations&) = delete;
  ProgramTranslations& operator=(const ProgramTranslations&) = delete;

  // Removes what an earlier call installed, then installs the translations
  // for `locale`. True when the program's own translation was found.
  bool Load(const QLocale& locale);
  // Removes every translator; the texts are English again.
  void Unload();

 private:
  QString m_program;
  bool m_bWithQtTexts;
  std::unique_ptr<QTranslator> m_app;
  std::unique_ptr<QTranslator> m_messages;
  std::unique_ptr<QTranslator> m_report;
  std::unique_ptr<QTranslator> m_qt;
  bool m_appInstalled = false;
  bool m_messagesInstalled = false;
  bool m_reportInstalled = false;
  bool m_qtInstalled = false;
};

}  // namespace tarnwick
