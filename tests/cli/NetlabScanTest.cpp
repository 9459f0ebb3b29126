// tarnwick-cli with its default destination, 255.255.255.255:9000 and
// answers on 9001, inside a private network namespace (scripts/netlab.sh).
// Without root or namespaces the lab cannot be made and the tests skip.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "support/NetLab.h"
#include "support/SimProcess.h"

namespace tarnwick::test {
namespace {

// Runs the CLI as a child process inside a lab made by a wrapper program and judges it by exit
// code, standard output and standard error alone. Both tests pass lab options and CLI arguments to
// one helper, which wraps them in a shell script that starts the simulator before the command and
// stops it afterwards. The status declared here is looked at before any other result, so a machine
// without the lab skips instead of failing.
constexpr int kLabUnavailable = 77;

// Runs inside the lab: the simulator on the protocol's ports, then one CLI
// command with no endpoint options at all.
const char* const kLabScript = R"(
sim="$1"; dir="$2"; shift 2
"$sim" --devices 5 > "$dir/sim.out" 2>&1 &
simpid=$!
for i in $(seq 1 200); do grep -q "listening on" "$dir/sim.out" && break; sleep 0.05; done
"$@"
rc=$?
kill $simpid; wait $simpid
exit $rc
)";

struct LabRun {
  // Stays -1 after a timeout or a crash, a value no shell script can exit with, so it is never
  // mistaken for 0, 1 or the skip status.
  int exitCode = -1;
  QString out, err;
};

LabRun RunInLab(const QStringList& labOptions, const QStringList& cliArgs, const QString& dir) {
  QProcess process;
  process.setProgram(QStringLiteral(TARNWICK_NETLAB));
  process.setArguments(labOptions +
                       QStringList{QStringLiteral("bash"), QStringLiteral("-c"), QString::fromLatin1(kLabScript),
                                   QStringLiteral("lab"), SimProcess::DefaultProgram(), dir, CliProgram()} +
                       cliArgs);
  process.start();
  LabRun run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TEST(NetlabScanTest, DefaultBroadcastPathFindsTheSimulatedDevices) {
  TARNWICK_SKIP_ON_WINDOWS_LAB();
  ASSERT_FALSE(CliProgram().isEmpty());
  ASSERT_FALSE(SimProcess::DefaultProgram().isEmpty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const LabRun run = RunInLab({},
                              {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1.5"),
                               QStringLiteral("--format"), QStringLiteral("json")},
                              dir.path());
  if (run.exitCode == kLabUnavailable) GTEST_SKIP() << run.err.trimmed().toStdString();
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonArray devices = QJsonDocument::fromJson(run.out.toUtf8()).array();
  ASSERT_EQ(devices.size(), 5) << run.out.toStdString();
  for (const QJsonValue& device : devices) {
    EXPECT_TRUE(device.toObject()[QStringLiteral("mac")].toString().startsWith(QStringLiteral("00:1A:2B:")));
    EXPECT_EQ(device.toObject()[QStringLiteral("source")].toString(), QStringLiteral("10.77.0.1"));
  }
  EXPECT_TRUE(run.err.contains(QStringLiteral("5 devices found"))) << run.err.toStdString();
}

TEST(NetlabScanTest, NoRouteToTheBroadcastIsASocketFailure) {
  TARNWICK_SKIP_ON_WINDOWS_LAB();
  ASSERT_FALSE(CliProgram().isEmpty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const LabRun run = RunInLab({QStringLiteral("--no-route")},
                              {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.5")}, dir.path());
  if (run.exitCode == kLabUnavailable) GTEST_SKIP() << run.err.trimmed().toStdString();
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("Can't send a packet! Check a connection or network environment. : 101")))
      << run.err.toStdString();
}

}  // namespace
}  // namespace tarnwick::test
