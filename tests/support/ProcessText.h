#pragma once
// What a program of ours wrote to a pipe, as text. On Windows the C
// runtime writes the window's and the simulator's line ends as CRLF; tests
// compare lines as LF. tarnwick-cli writes its bytes as made on every
// system (CSV lines end with CRLF, the others with LF): CliText reads them
// as they are.

#include <QByteArray>
#include <QString>

namespace tarnwick::test {

inline QByteArray ProcessBytes(QByteArray bytes) {
#ifdef _WIN32
  bytes.replace("\r\n", "\n");
#endif
  return bytes;
}

inline QString ProcessText(const QByteArray& bytes) { return QString::fromUtf8(ProcessBytes(bytes)); }

inline QString CliText(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// Appends what a program wrote since the last read. A CRLF may be split
// between two reads, so the line ends are made plain on the whole buffer.
inline void AppendProcessOutput(QByteArray& buffer, const QByteArray& chunk) { buffer = ProcessBytes(buffer + chunk); }
inline void AppendProcessOutput(QString& buffer, const QByteArray& chunk) {
  buffer = ProcessText(buffer.toUtf8() + chunk);
}

}  // namespace tarnwick::test
