#include "gui/app/SignalPlatform.h"

#include <QObject>

#ifndef _WIN32
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tarnwick::platform {

#ifndef _WIN32

namespace {

// [0] is written by the handler, [1] read by the notifier.
int g_signalPair[2] = {-1, -1};

void HandleTermination(int) {
  const char byte = 1;
  // Nothing else is safe here. The pair does not block: when it is full,
  // a wake-up is waiting already.
  [[maybe_unused]] const ssize_t written = ::write(g_signalPair[0], &byte, sizeof byte);
}

}  // namespace

bool OnTerminationSignal(QObject& owner, std::function<void()> onSignal) {
  constexpr int kType = SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK;
  if (g_signalPair[0] < 0 && ::socketpair(AF_UNIX, kType, 0, g_signalPair) != 0) {
    g_signalPair[0] = g_signalPair[1] = -1;
    return false;
  }
  auto* notifier = new QSocketNotifier(g_signalPair[1], QSocketNotifier::Read, &owner);
  // With no one left to hear it, the signal takes its default action again: it ends the program.
  QObject::connect(notifier, &QObject::destroyed, [] { std::signal(SIGTERM, SIG_DFL); });
  QObject::connect(notifier, &QSocketNotifier::activated, &owner, [onSignal = std::move(onSignal)] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(g_signalPair[1], &byte, sizeof byte);
    onSignal();
  });
  struct sigaction action = {};
  action.sa_handler = HandleTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

#else

bool OnTerminationSignal(QObject&, std::function<void()>) { return false; }

#endif

}  // namespace tarnwick::platform
