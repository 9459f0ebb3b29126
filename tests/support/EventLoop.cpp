/*
 * Hands the wait to QTest::qWaitFor, which keeps processing events meanwhile.
 */
#include "support/EventLoop.h"

#include <QTest>

namespace tarnwick::test {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace tarnwick::test
