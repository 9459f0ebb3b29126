#include "net/CountText.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>
#include <vector>

namespace tarnwick {

namespace {

// As QCoreApplication::translate() puts a count in (no count: n < 0).
QString WithCount(QString text, int n) { return n < 0 ? text : text.replace(QLatin1String("%n"), QString::number(n)); }

// Every English plural catalogue linked into the program, loaded once.
const std::vector<std::unique_ptr<QTranslator>>& EnglishPlurals() {
  static const auto* const plurals = [] {
    auto* loaded = new std::vector<std::unique_ptr<QTranslator>>;
    const QDir folder(QStringLiteral(":/i18n"));
    for (const QString& name : folder.entryList({QStringLiteral("*_en.qm")}, QDir::Files)) {
      auto translator = std::make_unique<QTranslator>();
      if (translator->load(folder.filePath(name))) loaded->push_back(std::move(translator));
    }
    return loaded;
  }();
  return *plurals;
}

}  // namespace

QString EnglishCountText(const char* context, const char* source, int n) {
  for (const auto& plurals : EnglishPlurals()) {
    const QString text = plurals->translate(context, source, nullptr, n);
    if (!text.isEmpty()) return WithCount(text, n);
  }
  return WithCount(QString::fromUtf8(source), n);
}

QString CountText(const char* context, const char* source, int n) {
  const QString translated = QCoreApplication::translate(context, source, nullptr, n);
  return translated == WithCount(QString::fromUtf8(source), n) ? EnglishCountText(context, source, n) : translated;
}

}  // namespace tarnwick
