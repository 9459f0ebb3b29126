#pragma once
// Waiting in a test of the Qt layers; include as "support/EventLoop.h" and
// link tarnwick_test_support.

#include <functional>

namespace tarnwick::test {

// Runs the event loop until `done` holds or `timeoutMs` have passed, and
// says whether it holds. The default leaves room for a sanitizer build on a
// loaded machine starting a program and answering over loopback; a wait
// that succeeds returns as soon as `done` holds.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000);

}  // namespace tarnwick::test
