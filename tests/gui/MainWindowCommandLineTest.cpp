// The desktop program's options: parsed values, defaults, and the exit
// codes of the real program for help, version and refused values.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <array>
#include <initializer_list>

#include "gui/app/CTarnwickApp.h"
#include "support/AddressCases.h"
#include "support/ProcessText.h"

namespace tarnwick {
namespace {

// Puts a program name in front, because the parser takes a full argument list whose first entry is
// the program. The tests can then list options alone.
StartOptions Parse(QStringList args) {
  args.prepend(QStringLiteral("tarnwick"));
  return CTarnwickApp::ParseCommandLine(args);
}

// A display name, once set, is appended by Qt to every caption that does
// not end with it; unset, it follows the application name.
TEST(MainWindowCommandLine, NamingTheApplicationLeavesTheCaptionsAlone) {
  CTarnwickApp::DescribeApplication();
  const QString name = QCoreApplication::applicationName();
  EXPECT_EQ(name, QStringLiteral("tarnwick")) << "box titles use the program's name";
  // Renaming the application shows whether a display name was set: an unset one follows to the new
  // name, while a set one would keep its old text.
  QCoreApplication::setApplicationName(QStringLiteral("caption-probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("caption-probe"))
      << "a display name is set and would be added to the dialogs' captions";
  // The application name is global to the process, so it is put back for the tests that run after
  // this one. The checks above are EXPECTs, which do not return early and skip this.
  QCoreApplication::setApplicationName(name);
}

TEST(MainWindowCommandLine, DefaultsAreTheProtocols) {
  const StartOptions options = Parse({});
  ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.endpoints.destination.toString(), QStringLiteral("255.255.255.255"));
  EXPECT_EQ(options.endpoints.devicePort, 9000);
  EXPECT_EQ(options.endpoints.listenPort, 9001);
  EXPECT_FALSE(options.endpointsGiven);
  // endpointsGiven records that an option was present, not that a value differs from its default,
  // so comparing the endpoints with the defaults could not replace it.
  EXPECT_TRUE(Parse({"--port", "9000"}).endpointsGiven) << "given, even when it equals the default";
}

TEST(MainWindowCommandLine, LoopbackEndpoints) {
  const StartOptions options = Parse({"--broadcast", "127.255.255.255", "--port", "19000", "--listen-port=19001"});
  ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.endpoints.destination.toString(), QStringLiteral("127.255.255.255"));
  EXPECT_EQ(options.endpoints.devicePort, 19000);
  EXPECT_EQ(options.endpoints.listenPort, 19001);
  EXPECT_TRUE(options.endpointsGiven);
}

// The ports follow tarnwick-cli's rule and say so in its words: 1 to 65535,
// for the answer port too (answers come to a port the devices are told,
// and 0 names none).
TEST(MainWindowCommandLine, PortsFollowTheSharedPortRule) {
  // The option, its value, and the error (empty: the value is taken).
  const std::initializer_list<std::array<const char*, 3>> cases = {
      {"--port", "1", ""},
      {"--listen-port", "65535", ""},
      {"--listen-port", "0", "--listen-port: '0' is not a port number (a whole number 1 to 65535)"},
      {"--port", "0", "--port: '0' is not a port number (a whole number 1 to 65535)"},
      {"--listen-port", "65536", "--listen-port: '65536' is not a port number (a whole number 1 to 65535)"},
      {"--port", " 80", "--port: ' 80' is not a port number (a whole number 1 to 65535)"},
  };
  for (const auto& [option, value, error] : cases) {
    const StartOptions options = Parse({QLatin1String(option), QLatin1String(value)});
    EXPECT_EQ(options.error.toStdString(), error) << option << " " << value;
  }
}

// A command line that must be refused, and a piece of text its error has to contain.
struct RefusedCase {
  QStringList args;
  const char* mentions;
};

TEST(MainWindowCommandLine, RefusedValuesNameTheOption) {
  const RefusedCase cases[] = {
      {{"--broadcast", "not-an-address"}, "--broadcast"},
      {{"--broadcast", "::1"}, "--broadcast"},
      {{"--port", "0"}, "--port"},
      {{"--port", "65536"}, "--port"},
      {{"--port", "-1"}, "--port"},
      {{"--listen-port", "9x"}, "--listen-port"},
      {{"--port"}, "port"},
      {{"--frobnicate"}, "frobnicate"},
      {{"stray"}, "stray"},
  };
  for (const RefusedCase& c : cases) {
    const StartOptions options = Parse(c.args);
    EXPECT_TRUE(options.error.contains(QLatin1String(c.mentions)))
        << c.args.join(' ').toStdString() << " -> " << options.error.toStdString();
  }
}

// The options and their errors are tarnwick-cli's (net/EndpointOptions):
// the same words for the same value, there after "tarnwick-cli: scan: ",
// and the same lowest port: 1.
TEST(MainWindowCommandLine, RefusedValuesAreSaidInTarnwickClisWords) {
  const struct {
    QStringList args;
    const char* error;
  } cases[] = {
      {{"--broadcast", "1.2"}, "--broadcast: '1.2' is not an IPv4 address (four numbers 0 to 255 separated by dots)"},
      {{"--port", "0"}, "--port: '0' is not a port number (a whole number 1 to 65535)"},
      {{"--port=http"}, "--port: 'http' is not a port number (a whole number 1 to 65535)"},
      {{"--listen-port", "65536"}, "--listen-port: '65536' is not a port number (a whole number 1 to 65535)"},
      {{"--listen-port", "-1"}, "--listen-port: '-1' is not a port number (a whole number 1 to 65535)"},
      // The first refused value is the one named, in the order of the help.
      {{"--listen-port", "x", "--port", "y", "--broadcast", "z"},
       "--broadcast: 'z' is not an IPv4 address (four numbers 0 to 255 separated by dots)"},
      {{"--port", "9000", "stray"}, "unexpected argument 'stray'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.args).error.toStdString(), c.error) << c.args.join(' ').toStdString();
  }
}

// --broadcast follows the address rule tarnwick-cli and tarnwick-sim
// share: none of the C reader's octal, short or single-number forms.
TEST(MainWindowCommandLine, BroadcastFollowsTheSharedAddressRule) {
  for (const test::AddressRuleCase& c : test::kAddressWiringCases) {
    const StartOptions options = Parse({QStringLiteral("--broadcast=") + QLatin1String(c.text)});
    if (c.read != nullptr) {
      EXPECT_TRUE(options.error.isEmpty()) << c.text << ": " << options.error.toStdString();
      EXPECT_EQ(options.endpoints.destination.toString(), QLatin1String(c.read)) << c.text;
    } else {
      EXPECT_TRUE(options.error.startsWith(
          QStringLiteral("--broadcast: '%1' is not an IPv4 address").arg(QLatin1String(c.text))))
          << c.text << " -> " << options.error.toStdString() << " sending to "
          << options.endpoints.destination.toString().toStdString();
    }
  }
}

TEST(MainWindowCommandLine, HelpNamesTheDefaultAddress) {
  // Asking for help is returned as text in the options rather than printed, so it can be checked
  // without starting the program.
  const QString help = Parse({QStringLiteral("--help")}).helpText;
  EXPECT_TRUE(help.contains(QLatin1String("--broadcast <ADDR>"))) << help.toStdString();
  EXPECT_TRUE(help.contains(QLatin1String("default 255.255.255.255"))) << help.toStdString();
}

#ifdef TARNWICK_BIN
// One run of the real program: the expected exit code and a text to look for on each output
// stream. Help and version go to stdout with code 0, refused values to stderr with code 2.
struct ProgramCase {
  QStringList args;
  int exitCode;
  const char* stdoutHas;
  const char* stderrHas;
};

TEST(MainWindowCommandLine, ProgramExitCodes) {
  const ProgramCase cases[] = {
      {{"--version"}, 0, "tarnwick " TARNWICK_PROJECT_VERSION, ""},
      {{"--help"}, 0, "--listen-port", ""},
      {{"--port", "http"}, 2, "", "--port: 'http' is not a port number"},
      {{"--broadcast", "300.1.1.1"}, 2, "", "--broadcast"},
      {{"--broadcast", "010.0.0.1"}, 2, "", "--broadcast: '010.0.0.1' is not an IPv4 address"},
      {{"--nonsense"}, 2, "", "nonsense"},
  };
  for (const ProgramCase& c : cases) {
    QProcess process;
    // No display needed: the options are read before any window exists.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TARNWICK_BIN), c.args);
    ASSERT_TRUE(process.waitForFinished(20000)) << c.args.join(' ').toStdString();
    const QString out = ::tarnwick::test::ProcessText(process.readAllStandardOutput());
    const QString err = ::tarnwick::test::ProcessText(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), c.exitCode) << c.args.join(' ').toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String(c.stdoutHas))) << out.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String(c.stderrHas))) << err.toStdString();
  }
}

// --help and --version that cannot be written (a full disk) are an error
// with the system's reason, never a success with nothing written.
TEST(MainWindowCommandLine, AFailedWriteIsAnError) {
#ifndef __linux__
  GTEST_SKIP() << "/dev/full, the file that is always full, is Linux's";
#else
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(TARNWICK_BIN), {QLatin1String(option)});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(::tarnwick::test::ProcessText(process.readAllStandardError()),
              QStringLiteral("tarnwick: cannot write the output (No space left on device)\n"));
  }
#endif
}
#endif

}  // namespace
}  // namespace tarnwick
