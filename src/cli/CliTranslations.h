#pragma once

#include "net/ProgramTranslations.h"

namespace tarnwick::cli {

// tarnwick-cli's messages in the operator's language (:/i18n/tarnwick-cli_<lang>.qm).
// What scripts read (JSON keys, CSV header, device texts, exit codes) is
// never translated.
class CliTranslations : public ProgramTranslations {
 public:
  CliTranslations() : ProgramTranslations(QStringLiteral("tarnwick-cli"), false) {}
};

}  // namespace tarnwick::cli
