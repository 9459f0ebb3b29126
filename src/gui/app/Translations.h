#pragma once

#include <QString>
#include <string_view>

#include "net/ProgramTranslations.h"

namespace tarnwick {

// The window's texts (:/i18n/tarnwick_<lang>.qm) and Qt's standard texts
// in the operator's language.
class AppTranslations : public ProgramTranslations {
 public:
  AppTranslations() : ProgramTranslations(QStringLiteral("tarnwick"), true) {}
};

// A text the core hands to the window (status line, message box), in the
// operator's language. The core's texts are fixed English; the leading
// blanks it puts before a status text are kept, and a few composed texts
// ("Scan 3 Items", "<text> : <code>") are translated piece by piece. A text
// without a translation is shown as it came (Latin-1, as off the wire).
QString TranslateCoreText(std::string_view text);

}  // namespace tarnwick
