#pragma once
// A PDF's text as poppler's pdftotext reads it back (-layout keeps a
// table's row on one line). Wine and machines without poppler-utils have
// no pdftotext: callers skip with the reason NoPdfToText gives.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <optional>

namespace tarnwick::test {

inline constexpr const char* kNoPdfToText =
    "pdftotext (poppler-utils) is not installed here (as under Wine): the PDF cannot be read back";

inline bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The text of every page, or nothing when pdftotext failed.
inline std::optional<QString> PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return std::nullopt;
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace tarnwick::test
