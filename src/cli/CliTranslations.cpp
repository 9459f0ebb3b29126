/*
 * Keeps at most one translator installed in the application: Load removes the previous one before
 * it tries the new locale, and the destructor removes the last.
 */
#include "cli/CliTranslations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tarnwick::cli {

CliTranslations::CliTranslations() : m_translator(std::make_unique<QTranslator>()) {}

CliTranslations::~CliTranslations() { Unload(); }

void CliTranslations::Unload() {
  if (m_installed) QCoreApplication::removeTranslator(m_translator.get());
  m_installed = false;
}

bool CliTranslations::Load(const QLocale& locale) {
  Unload();
  // When no file is found, the messages stay in their source language.
  if (m_translator->load(locale, QStringLiteral("tarnwick-cli"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    m_installed = QCoreApplication::installTranslator(m_translator.get());
  }
  return m_installed;
}

}  // namespace tarnwick::cli
