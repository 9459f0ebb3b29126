#include "cli/CommonOptions.h"

#include <QCoreApplication>
#include <cmath>

#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/UsageError.h"
#include "tarnwick/Version.h"

namespace tarnwick::cli {

namespace {

const QString kInterface = QStringLiteral("interface");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// One day: 24 * 3600 seconds. The message in ReadSeconds spells the number out, so both change
// together.
constexpr double kLongestWaitSeconds = 86400.0;

}  // namespace

CommonOptions::CommonOptions(QString command, Console& console, bool bNetworkOptions)
    : m_command(std::move(command)), m_console(console), m_bNetworkOptions(bNetworkOptions) {
  m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  if (bNetworkOptions) {
    const EndpointOptions::Help help{
        QCoreApplication::translate("tarnwick-cli", "where requests go (default 255.255.255.255)"),
        QCoreApplication::translate("tarnwick-cli", "the devices' port (default 9000)"),
        QCoreApplication::translate("tarnwick-cli", "the local port answers arrive on (default 9001)")};
    for (const QCommandLineOption& option : EndpointOptions::Options(help)) AddShared(option);
  }
  AddShared({{QStringLiteral("h"), kHelp}, QCoreApplication::translate("tarnwick-cli", "this help")});
  AddShared({{QStringLiteral("v"), kVersion}, QCoreApplication::translate("tarnwick-cli", "the version")});
}

// The parser needs the option to recognise it, the list to print it under the shared heading of
// the help.
void CommonOptions::AddShared(const QCommandLineOption& option) {
  m_shared.append(option);
  m_parser.addOption(option);
}

void CommonOptions::AddOption(const QCommandLineOption& option) {
  m_own.append(option);
  m_parser.addOption(option);
}

void CommonOptions::AcceptInterfaces(const NetworkAccess& access) {
  m_bInterfaces = true;
  m_access = access;
  AddOption({kInterface,
             QCoreApplication::translate("tarnwick-cli",
                                         "send by this network card only, named by the system's\n"
                                         "name (eth0) or its IPv4 address; repeat it for more\n"
                                         "cards. Default: every usable card (up, able to\n"
                                         "broadcast, not loopback); `tarnwick-cli interfaces`\n"
                                         "lists them. Not with --broadcast."),
             QStringLiteral("NAME|ADDR")});
}

bool CommonOptions::Fail(const QString& message) {
  m_error = message;
  return false;
}

bool CommonOptions::Parse(const QStringList& args) {
  // QCommandLineParser expects the program's name first.
  if (!m_parser.parse(QStringList{QStringLiteral("tarnwick-cli")} + args)) {
    return Fail(m_parser.errorText());
  }
  m_bHelp = m_parser.isSet(kHelp);
  m_bVersion = m_parser.isSet(kVersion);
  if (m_bHelp || m_bVersion || !m_bNetworkOptions) return true;

  QString error;
  if (!EndpointOptions::Read(m_parser, m_endpoints, error)) return Fail(error);
  return CheckCardChoice();
}

bool CommonOptions::CheckCardChoice() {
  if (!m_bInterfaces || !m_parser.isSet(kInterface)) return true;
  if (m_parser.isSet(EndpointOptions::kBroadcast)) {
    return Fail(QCoreApplication::translate("tarnwick-cli",
                                            "--interface cannot be used with --broadcast: a request to "
                                            "the address given goes out once, wherever the system routes it"));
  }
  m_cardChoice = m_parser.values(kInterface);
  const QString error = CardChoiceError(m_cardChoice, m_access.Cards());
  return error.isEmpty() || Fail(error);
}

bool CommonOptions::ReadSeconds(const QString& option, double& seconds) {
  if (!m_parser.isSet(option)) return true;
  const QString text = m_parser.value(option);
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value <= 0.0 || value > kLongestWaitSeconds) {
    return Fail(QCoreApplication::translate("tarnwick-cli",
                                            "--%1: '%2' is not a number of seconds (more than 0, at most 86400)")
                    .arg(option, text));
  }
  seconds = value;
  return true;
}

QString CommonOptions::OptionsHelp() const {
  // Names in a column of 23, the help beside them from column 26; a name
  // too long for its column puts the help on the lines below.
  constexpr qsizetype kHelpColumn = 25;
  const QString indent(kHelpColumn, QLatin1Char(' '));
  const auto list = [&](const QList<QCommandLineOption>& options) {
    QString text;
    for (const QCommandLineOption& option : options) {
      QStringList names;
      for (const QString& name : option.names()) {
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
      }
      QString line = QStringLiteral("  ") + names.join(QStringLiteral(", "));
      if (!option.valueName().isEmpty()) line += QLatin1Char(' ') + option.valueName();
      // At most 23 characters fit, which leaves two blanks before the help. "  --interface
      // NAME|ADDR" is exactly 23 and is padded to 25; one character more would move its help to
      // the next line.
      line = line.size() < kHelpColumn - 1 ? line.leftJustified(kHelpColumn) : line + QLatin1Char('\n') + indent;
      // Each further line of a description gets the same indent, so the '\n' in it keeps the text
      // in its column.
      text += line + option.description().split(QLatin1Char('\n')).join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    return text;
  };
  QString help = list(m_own);
  if (!help.isEmpty()) help += QLatin1Char('\n');
  return help + QCoreApplication::translate("tarnwick-cli", "Options of every command:\n") + list(m_shared);
}

// The version macro has to be a string literal, as it is joined with its neighbours at compile
// time.
QString CommonOptions::VersionText() { return QStringLiteral("tarnwick-cli " TARNWICK_VERSION "\n"); }

int CommonOptions::ParseOrFinish(const QStringList& args, const QString& help, int maxPositional) {
  if (!Parse(args)) return UsageError(m_console, m_command, m_error);
  if (m_bHelp) {
    m_console.Out(help);
    return kExitOk;
  }
  if (m_bVersion) {
    m_console.Out(VersionText());
    return kExitOk;
  }
  const QStringList positional = m_parser.positionalArguments();
  if (positional.size() > maxPositional) {
    return UsageError(m_console, m_command, UnexpectedArgumentText(positional.at(maxPositional)));
  }
  return -1;
}

}  // namespace tarnwick::cli
