// Platform file (see PortHolder.h): /proc on Linux, the IP helper's UDP
// table on Windows.
#include "net/PortHolder.h"

#include <QByteArray>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <QDir>
#include <QFile>
#include <set>
#include <unistd.h>
#endif

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on
#include <vector>
#endif

namespace tarnwick::native {

namespace {

// A program's name as the system gives it, with its control characters
// written as \xNN, as device texts are: a file name may hold any of them.
[[maybe_unused]] QString ShownProgramName(const QString& name) {
  QString shown;
  for (const QChar ch : name) {
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || (ch.unicode() >= 0x80 && ch.unicode() < 0xA0) ||
        ch == QLatin1Char('\\')) {
      shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace

#ifdef Q_OS_LINUX

namespace {

// The inodes of the sockets bound to local UDP port `port` in one of
// /proc/net/udp and udp6 ("sl local rem st tx:rx tr:when retr uid timeout inode").
void AddSocketInodes(const QString& table, quint16 port, std::set<QByteArray>& inodes) {
  QFile file(table);
  if (!file.open(QIODevice::ReadOnly)) return;
  file.readLine();  // the header
  while (!file.atEnd()) {
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    if (fields.size() < 10) continue;
    const QByteArray& local = fields.at(1);
    const qsizetype colon = local.lastIndexOf(':');
    bool ok = false;
    const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
    if (colon < 0 || !ok || localPort != port || fields.at(9) == "0") continue;
    inodes.insert(fields.at(9));
  }
}

QString ProgramOf(const QString& process) {
  QString name = QFileInfo(QFile::symLinkTarget(process + QStringLiteral("/exe"))).fileName();
  name.remove(QStringLiteral(" (deleted)"));
  if (!name.isEmpty()) return name;
  QFile comm(process + QStringLiteral("/comm"));
  if (comm.open(QIODevice::ReadOnly)) return QString::fromUtf8(comm.readAll()).trimmed();
  return {};
}

}  // namespace

std::optional<PortHolder> FindUdpPortHolder(quint16 port) {
  std::set<QByteArray> inodes;
  AddSocketInodes(QStringLiteral("/proc/net/udp"), port, inodes);
  AddSocketInodes(QStringLiteral("/proc/net/udp6"), port, inodes);
  if (inodes.empty()) return std::nullopt;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    const QString process = proc.filePath(entry);
    // Readable only for this user's processes (and root's for root).
    const QString fdFolder = process + QStringLiteral("/fd");
    for (const QString& fd : QDir(fdFolder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
      char target[64] = {};
      const QByteArray path = QFile::encodeName(fdFolder + QLatin1Char('/') + fd);
      const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
      if (n <= 0) continue;
      const QByteArray link(target, n);
      // "socket:[12345]"
      if (!link.startsWith("socket:[") || !link.endsWith(']')) continue;
      if (inodes.count(link.mid(8, link.size() - 9)) == 0) continue;
      const QString program = ProgramOf(process);
      if (program.isEmpty()) return std::nullopt;
      return PortHolder{ShownProgramName(program), pid};
    }
  }
  return std::nullopt;
}

#elif defined(_WIN32)

std::optional<PortHolder> FindUdpPortHolder(quint16 port) {
  ULONG size = 0;
  if (::GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) != ERROR_INSUFFICIENT_BUFFER) {
    return std::nullopt;
  }
  std::vector<unsigned char> buffer(size + 1024);
  size = static_cast<ULONG>(buffer.size());
  if (::GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) != NO_ERROR) {
    return std::nullopt;
  }
  const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_UDPROW_OWNER_PID& row = table->table[i];
    if (::ntohs(static_cast<u_short>(row.dwLocalPort)) != port || row.dwOwningPid == 0) continue;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, row.dwOwningPid);
    if (process == nullptr) return std::nullopt;
    wchar_t image[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool named = ::QueryFullProcessImageNameW(process, 0, image, &length) != 0;
    ::CloseHandle(process);
    if (!named) return std::nullopt;
    const QString program = QFileInfo(QString::fromWCharArray(image, static_cast<qsizetype>(length))).fileName();
    if (program.isEmpty()) return std::nullopt;
    return PortHolder{ShownProgramName(program), static_cast<qint64>(row.dwOwningPid)};
  }
  return std::nullopt;
}

#else

std::optional<PortHolder> FindUdpPortHolder(quint16) { return std::nullopt; }

#endif

}  // namespace tarnwick::native
