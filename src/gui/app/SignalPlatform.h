#pragma once
// Platform file: the end of the program asked for by a signal (SIGTERM from
// `kill`, a service manager or a desktop session that ends). POSIX here;
// Windows has no such signal, and its session end reaches the program as
// QGuiApplication::commitDataRequest.

#include <functional>

class QObject;

namespace tarnwick::platform {

// From now on SIGTERM calls `onSignal` on the event loop of `owner`'s
// thread, never inside the signal handler: the handler only writes a byte
// to a socket pair whose other end a QSocketNotifier (a child of `owner`)
// reads, as Qt's documentation on calling Qt functions from Unix signal
// handlers advises. False where there is no such signal or the socket pair
// cannot be made (the signal then keeps its default action: it ends the program).
bool OnTerminationSignal(QObject& owner, std::function<void()> onSignal);

}  // namespace tarnwick::platform
