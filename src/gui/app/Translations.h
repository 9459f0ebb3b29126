#pragma once

#include "net/CoreTexts.h"
#include "net/ProgramTranslations.h"

namespace tarnwick {

// The window's texts (:/i18n/tarnwick_<lang>.qm) and Qt's standard texts
// in the operator's language.
class AppTranslations : public ProgramTranslations {
 public:
  AppTranslations() : ProgramTranslations(QStringLiteral("tarnwick"), true) {}
};

// TranslateCoreText (net/CoreTexts.h) gives the core's texts in the
// operator's language; tarnwick-cli uses it too.

}  // namespace tarnwick
