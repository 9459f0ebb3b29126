#pragma once

#include <QString>

namespace tarnwick::cli {

// Output of the tool: UTF-8 on stdout (results) and stderr (messages),
// flushed at once so that a reader on a pipe sees every line as it is made.
void WriteOut(const QString& text);
void WriteErr(const QString& text);

// One message line on stderr, prefixed with the program's name.
void Complain(const QString& message);

}  // namespace tarnwick::cli
