#pragma once

#include "net/MessageText.h"
#include "net/ProgramTranslations.h"

namespace tarnwick {

// The window's texts (:/i18n/tarnwick_<lang>.qm) and Qt's standard texts
// in the operator's language.
class AppTranslations : public ProgramTranslations {
 public:
  AppTranslations() : ProgramTranslations(QStringLiteral("tarnwick"), true) {}
};

// MessageText (net/MessageText.h) gives the core's messages in the
// operator's language; tarnwick-cli uses it too.

}  // namespace tarnwick
