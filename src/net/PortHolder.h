#pragma once
// Platform file: which program holds a local UDP port, where the system
// says. Linux: the port's sockets in /proc/net/udp and udp6, found among the
// open files of the processes this user may look into (/proc/<pid>/fd), so
// another user's program is never named. Windows: the owning process the
// system's UDP table gives. Elsewhere, and whenever the system does not say,
// nothing: the port is then only said to be taken.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tarnwick::native {

struct PortHolder {
  QString program;  // the program's file name, control characters as \xNN
  qint64 pid = 0;
};

std::optional<PortHolder> FindUdpPortHolder(quint16 port);

}  // namespace tarnwick::native
