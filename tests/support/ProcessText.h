#pragma once
// What a program of ours wrote to a pipe, as text. On Windows the C
// runtime writes a line end as CRLF; tests compare lines as LF.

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

// Appends what a program wrote since the last read. A CRLF may be split
// between two reads, so the line ends are made plain on the whole buffer.
inline void AppendProcessOutput(QByteArray& buffer, const QByteArray& chunk) { buffer = ProcessBytes(buffer + chunk); }
inline void AppendProcessOutput(QString& buffer, const QByteArray& chunk) {
  buffer = ProcessText(buffer.toUtf8() + chunk);
}

}  // namespace tarnwick::test
