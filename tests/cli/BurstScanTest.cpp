// A burst: tarnwick-sim with 5,000 devices answers one scan within a 500 ms
// jitter window; tarnwick-cli's scan, run in process, must list every one
// of them exactly once.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "cli/InProcessCli.h"
#include "support/SimProcess.h"

namespace tarnwick::test {
namespace {

TEST(BurstScanTest, FiveThousandDevicesAnsweringWithinHalfASecondAllListedOnce) {
  const quint16 listenPort = FreeUdpPort();
  ASSERT_NE(listenPort, 0);
  SimProcess sim({QStringLiteral("--devices"), QStringLiteral("5000"), QStringLiteral("--jitter-ms"),
                  QStringLiteral("500"), QStringLiteral("--reply-port"), QString::number(listenPort),
                  QStringLiteral("--quiet")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  const CliResult r =
      RunInProcess({QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("3"),
                    QStringLiteral("--broadcast"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QString::number(sim.Port()), QStringLiteral("--listen-port"), QString::number(listenPort),
                    QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_TRUE(r.finished) << r.err.toStdString();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonArray devices = doc.array();
  QSet<QString> macs;
  for (const auto& d : devices) macs.insert(d.toObject().value(QStringLiteral("mac")).toString());
  EXPECT_EQ(devices.size(), 5000);
  EXPECT_EQ(macs.size(), 5000);
  EXPECT_TRUE(r.err.contains(QStringLiteral("5000 devices found"))) << r.err.toStdString();
}

}  // namespace
}  // namespace tarnwick::test
