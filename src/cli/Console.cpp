#include "cli/Console.h"

#include <QByteArray>
#include <cstdio>

namespace tarnwick::cli {

namespace {

void Write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

void WriteOut(const QString& text) { Write(stdout, text); }
void WriteErr(const QString& text) { Write(stderr, text); }

void Complain(const QString& message) {
  WriteErr(QStringLiteral("tarnwick-cli: ") + message + QLatin1Char('\n'));
}

}  // namespace tarnwick::cli
