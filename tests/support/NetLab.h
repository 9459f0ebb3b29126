#pragma once
// Running a test case inside the network lab (scripts/netlab.sh): the outer
// test re-executes its own test program in a private network namespace with
// one disabled inner case; the inner case checks it is in the lab before it
// sends anything to the protocol's real addresses.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <iostream>

namespace tarnwick::test {

inline constexpr int kLabSkip = 77;

// The lab is made of Linux network namespaces (scripts/netlab.sh).
#ifdef _WIN32
#define TARNWICK_SKIP_ON_WINDOWS_LAB() GTEST_SKIP() << "the network lab is made of Linux network namespaces"
#else
#define TARNWICK_SKIP_ON_WINDOWS_LAB() static_cast<void>(0)
#endif

// True only inside a namespace made by the lab: the outer test marks the
// environment, and the only interfaces are the lab's `interfaces`.
inline bool InsideLabWith(const QStringList& interfaces) {
  if (qEnvironmentVariable("TARNWICK_IN_NETLAB") != QLatin1String("1")) return false;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    if (!interfaces.contains(i.name())) return false;
  }
  return true;
}

// The one-subnet lab (and the one without a route): tw0 and tw1 at most.
inline bool InsideLab() { return InsideLabWith({QStringLiteral("lo"), QStringLiteral("tw0"), QStringLiteral("tw1")}); }

// The two-subnet lab: the computer's cards twa and twb.
inline bool InsideTwoSubnetLab() {
  return InsideLabWith({QStringLiteral("lo"), QStringLiteral("twa"), QStringLiteral("twb")});
}

struct LabRun {
  int exitCode = -1;
  QString output;
};

// The lab a case runs in (scripts/netlab.sh's modes).
enum class LabMode {
  Route,       // tw0 and tw1 in one subnet, the default route on tw0
  NoRoute,     // only lo, no route at all
  TwoSubnets,  // cards twa and twb, each wired to a device network of its own
};

// Runs one inner case of this program (its full name, "Suite.DISABLED_Case")
// inside the lab.
inline LabRun RunInLab(const QString& testName, LabMode mode) {
  QStringList args;
  if (mode == LabMode::NoRoute) args << QStringLiteral("--no-route");
  if (mode == LabMode::TwoSubnets) args << QStringLiteral("--two-subnets");
  args << QStringLiteral("env") << QStringLiteral("TARNWICK_IN_NETLAB=1") << QCoreApplication::applicationFilePath()
       << QStringLiteral("--gtest_also_run_disabled_tests") << QStringLiteral("--gtest_filter=%1").arg(testName);
  QProcess lab;
  lab.setProcessChannelMode(QProcess::MergedChannels);
  lab.start(QStringLiteral(TARNWICK_NETLAB), args);
  LabRun run;
  if (!lab.waitForFinished(180000)) {
    lab.kill();
    lab.waitForFinished();
    run.output = QStringLiteral("the lab run did not finish\n") + QString::fromUtf8(lab.readAll());
    return run;
  }
  run.output = QString::fromUtf8(lab.readAll());
  run.exitCode = lab.exitStatus() == QProcess::NormalExit ? lab.exitCode() : -1;
  return run;
}

}  // namespace tarnwick::test

// The outer half of a lab test: runs `name` in the lab of `mode`, skips when
// no lab can be made here, and passes when the inner case ran and passed.
#define RUN_IN_LAB(name, mode)                                                                               \
  do {                                                                                                       \
    TARNWICK_SKIP_ON_WINDOWS_LAB();                                                                          \
    const ::tarnwick::test::LabRun run = ::tarnwick::test::RunInLab(QStringLiteral(name), mode);             \
    if (run.exitCode == ::tarnwick::test::kLabSkip) GTEST_SKIP() << run.output.trimmed().toStdString();      \
    std::cout << run.output.toStdString();                                                                   \
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();                                                  \
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "the inner case did not run"; \
  } while (0)
