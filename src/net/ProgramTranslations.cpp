#include "net/ProgramTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

namespace tarnwick {

ProgramTranslations::ProgramTranslations(QString program, bool withQtTexts)
    : m_program(std::move(program)),
      m_bWithQtTexts(withQtTexts),
      m_app(std::make_unique<QTranslator>()),
      m_messages(std::make_unique<QTranslator>()),
      m_report(std::make_unique<QTranslator>()),
      m_qt(std::make_unique<QTranslator>()) {}

ProgramTranslations::~ProgramTranslations() { Unload(); }

void ProgramTranslations::Unload() {
  if (m_appInstalled) QCoreApplication::removeTranslator(m_app.get());
  if (m_messagesInstalled) QCoreApplication::removeTranslator(m_messages.get());
  if (m_reportInstalled) QCoreApplication::removeTranslator(m_report.get());
  if (m_qtInstalled) QCoreApplication::removeTranslator(m_qt.get());
  m_appInstalled = false;
  m_messagesInstalled = false;
  m_reportInstalled = false;
  m_qtInstalled = false;
}

bool ProgramTranslations::Load(const QLocale& locale) {
  Unload();
  if (m_app->load(locale, m_program, QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    m_appInstalled = QCoreApplication::installTranslator(m_app.get());
  }
  // The core's messages only where the program speaks the language, so a
  // status line never mixes the program's English with translated messages.
  if (m_appInstalled &&
      m_messages->load(locale, QStringLiteral("tarnwick-messages"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    m_messagesInstalled = QCoreApplication::installTranslator(m_messages.get());
  }
  // The report's texts the same way; a program without the report layer
  // (tarnwick-sim) finds none, and needs none.
  if (m_appInstalled &&
      m_report->load(locale, QStringLiteral("tarnwick-report"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    m_reportInstalled = QCoreApplication::installTranslator(m_report.get());
  }
  // Qt's own texts (standard buttons) only where the program speaks the
  // language too, so a box never mixes two languages besides English.
  if (m_bWithQtTexts && m_appInstalled &&
      m_qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    m_qtInstalled = QCoreApplication::installTranslator(m_qt.get());
  }
  return m_appInstalled;
}

}  // namespace tarnwick
