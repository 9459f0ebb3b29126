#pragma once
// Captions with access keys, as a test compares them with the texts a
// person reads.

#include <QString>

namespace tarnwick::test {

// The caption as it is shown: the "&" before an access key taken out (the
// key is underlined instead), "&&" as one "&".
inline QString WithoutAccessKey(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace tarnwick::test
