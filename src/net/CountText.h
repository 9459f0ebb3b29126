#pragma once

#include <QString>

namespace tarnwick {

// A text with a count (Qt's %n) in the operator's language: the installed
// translators first; where none has it, the English plural forms of the
// layer's source texts ("%n device(s)": "1 device", "2 devices"), from the
// English plural catalogues embedded under :/i18n/*_en.qm (made with
// lupdate -pluralonly, cmake/EnglishPlurals.cmake).
QString CountText(const char* context, const char* source, int n);

// The same in English, whatever translators are installed.
QString EnglishCountText(const char* context, const char* source, int n);

}  // namespace tarnwick
