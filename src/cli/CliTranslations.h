#pragma once

#include <QLocale>
#include <memory>

class QTranslator;

namespace tarnwick::cli {

// tarnwick-cli's messages in the operator's language, built into the
// program under :/i18n/tarnwick-cli_<lang>.qm. English is the source
// language: a locale without a translation installs nothing. What scripts
// read (JSON keys, CSV header, device texts, exit codes) is never
// translated. The translator stays installed while this object lives.
class CliTranslations {
 public:
  CliTranslations();
  ~CliTranslations();
  CliTranslations(const CliTranslations&) = delete;
  CliTranslations& operator=(const CliTranslations&) = delete;

  // Removes what an earlier call installed, then installs the translation
  // for `locale`. True when one was found.
  bool Load(const QLocale& locale);
  void Unload();

 private:
  std::unique_ptr<QTranslator> m_translator;
  bool m_installed = false;
};

}  // namespace tarnwick::cli
