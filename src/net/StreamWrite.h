#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace tarnwick {

// Writes `bytes` to `stream` and flushes it. Empty when they all went out;
// else the system's reason (a full disk, a lost terminal), so that a
// program can say why and end with a failure instead of leaving a cut-off
// file behind for a script to take as whole. The stream's error state is
// cleared for the next write.
QString WriteAll(std::FILE* stream, const QByteArray& bytes);

}  // namespace tarnwick
