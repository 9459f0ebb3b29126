// Entry point of the Qt-based suites: a QApplication on the offscreen
// platform (unless the caller chose another), a configuration folder of
// its own, then every GoogleTest case.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

// Every test starts with nothing remembered: a window one test closed must
// not hand its size, columns or sort to the next. (The window's settings:
// gui/app/WindowSettings.h.)
class ForgetWindowSettings : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnwick"),
                       QStringLiteral("tarnwick"));
    settings.clear();
    settings.sync();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Remembered settings go to a folder of this run, never the user's
  // (programs the tests start inherit it).
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ::testing::InitGoogleMock(&argc, argv);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetWindowSettings);
  return RUN_ALL_TESTS();
}
