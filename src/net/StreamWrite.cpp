#include "net/StreamWrite.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace tarnwick {

QString WriteAll(std::FILE* stream, const QByteArray& bytes) {
  errno = 0;
  const auto size = static_cast<std::size_t>(bytes.size());
  if (std::fwrite(bytes.constData(), 1, size, stream) == size && std::fflush(stream) == 0) return {};
  const int error = errno;
  std::clearerr(stream);
  return error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                    : QCoreApplication::translate("MessageTexts", "write failed");
}

}  // namespace tarnwick
