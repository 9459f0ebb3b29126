#include "sim/SimOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/PortOption.h"
#include "net/MessageText.h"
#include "net/WireText.h"
#include "sim/SimDevices.h"

namespace tarnwick::sim {

namespace {

const char* const kHelp =
    "Usage: tarnwick-sim [options]\n"
    "Simulates access-control panels that answer scans and change requests.\n"
    "\n"
    "Options:\n"
    "  --devices N          number of devices (default 8, at most 50000)\n"
    "  --first-index N      number the devices from N, so that the MACs and model\n"
    "                       suffixes differ from another simulator's (default 0;\n"
    "                       the last device's number at most 16777215)\n"
    "  --first-ip ADDR      the first device's address: device i (from 0) announces\n"
    "                       ADDR + i, mask 255.255.255.0, gateway .1 of its subnet\n"
    "                       (default 192.168.1.10 and on, 200 devices a subnet)\n"
    "  --listen ADDR        IPv4 address to listen on (default 0.0.0.0)\n"
    "  --port PORT          port requests arrive on (default 9000; 0 = any free port)\n"
    "  --reply-port PORT    port answers are sent to (default 9001)\n"
    "  --models LIST        comma-separated model codes to cycle (default 0,1,2,3,4,5,6,7)\n"
    "  --password-file FILE\n"
    "                       read the password change requests must carry from\n"
    "                       the first line of FILE (- for standard input)\n"
    "  --password TEXT      the password on the command line (tests only: every\n"
    "                       user of this host can read it in the process list)\n"
    "  --device-passwords FILE\n"
    "                       lines MAC=PASSWORD: these devices take their own\n"
    "                       password (blank lines and lines from # are skipped)\n"
    "  --set-answer ANSWER  answer every change request with ok, bad-password,\n"
    "                       port-mapping, router or a reply code 0-255\n"
    "  --jitter-ms MS       spread the answers to a scan over MS milliseconds\n"
    "  --answer-delay-ms MS\n"
    "                       answer change requests after MS milliseconds\n"
    "  --silent-after-change\n"
    "                       a device that has applied a change answers no scan\n"
    "                       after it (a panel that does not come back after its\n"
    "                       restart): its change is never confirmed\n"
    "  --info               after a scan also send the first device's details\n"
    "  --allow-remote       answer requesters on other hosts too (labs only)\n"
    "  --quiet              no line per request\n"
    "  --help               this text\n"
    "  --version            the version\n"
    "\n"
    "The password is the first of: --password-file, --password, the variable\n"
    "TARNWICK_SIM_PASSWORD, the default 1234.\n"
    "\n"
    "The first line printed is \"tarnwick-sim: listening on ADDR:PORT (N devices)\".\n";

// Both bounds are allowed. The value is written only on success, so a target that holds a default
// keeps it when the text is refused.
bool ToInt(const QString& text, int min, int max, int& value) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok || v < min || v > max) return false;
  value = v;
  return true;
}

// An address option's value by the shared command-line rule.
std::optional<Octets> ParseAddressOption(const QString& value) {
  // Characters outside Latin-1 become '?', which the rule refuses.
  return ParseDottedQuadNoLeadingZeros(ToWireText(value));
}

// The named answers are tried first, then a plain number, so "7" gives code 7. The range check up
// to 255 is what lets the cast to one byte keep the value.
std::optional<std::uint8_t> ParseAnswer(const QString& text) {
  if (text == QLatin1String("ok")) return REPLY_SET_OK;
  if (text == QLatin1String("bad-password")) return REPLY_BAD_PASSWORD;
  if (text == QLatin1String("port-mapping")) return REPLY_PORT_MAPPING_ERROR;
  if (text == QLatin1String("router")) return REPLY_ROUTER_ERROR;
  int code = 0;
  if (ToInt(text, 0, 255, code)) return static_cast<std::uint8_t>(code);
  return std::nullopt;
}

// A password the wire can carry; `source` names where it came from in the
// message, which never shows the password itself.
bool CheckPassword(const QString& password, const QString& source, QString& error) {
  // The length is measured in Latin-1 bytes, one per character, not in UTF-8. A zero character is
  // refused too, with the same message. An empty password passes.
  if (password.toLatin1().size() > static_cast<qsizetype>(PasswordText::kMaxRequestLength) ||
      password.contains(QChar(0))) {
    error = QStringLiteral("%1 must be at most %2 characters").arg(source).arg(PasswordText::kMaxRequestLength);
    return false;
  }
  return true;
}

// The first line of `bytes` without its line end; empty when there is none.
std::optional<QString> FirstLine(const QByteArray& bytes) {
  // Empty input and an empty first line differ: no bytes give nullopt, while a lone line end gives
  // an empty string, which counts as a password.
  if (bytes.isEmpty()) return std::nullopt;
  // The bytes "abc\r\ndef" give "abc": cut at the line feed, then the carriage return of a Windows
  // line end is dropped.
  QByteArray line = bytes.left(bytes.indexOf('\n') >= 0 ? bytes.indexOf('\n') : bytes.size());
  if (line.endsWith('\r')) line.chop(1);
  return QString::fromLatin1(line);
}

// The password of --password-file, or an error naming the file.
std::optional<QString> ReadPasswordFile(const QString& name, const SimInputs& inputs, QString& error) {
  QByteArray bytes;
  const QString shown =
      name == QLatin1String("-") ? QStringLiteral("standard input") : QStringLiteral("'%1'").arg(name);
  if (name == QLatin1String("-")) {
    const std::optional<QByteArray> all = inputs.readStandardInput ? inputs.readStandardInput() : std::nullopt;
    if (all) bytes = *all;
  } else {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
      error = QStringLiteral("--password-file: cannot read %1: %2").arg(shown, file.errorString());
      return std::nullopt;
    }
    bytes = file.readLine(4096);
  }
  std::optional<QString> line = FirstLine(bytes);
  if (!line) error = QStringLiteral("--password-file: %1 is empty").arg(shown);
  return line;
}

// The lines "MAC=PASSWORD" of --device-passwords. The messages name the
// file and the line, never a password.
bool ReadDevicePasswords(const QString& name, std::map<QString, QString>& passwords, QString& error) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("--device-passwords: cannot read '%1': %2").arg(name, file.errorString());
    return false;
  }
  // At most the first 1 MiB of the file is taken in.
  const QList<QByteArray> lines = file.read(1024 * 1024).split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    // Trimming serves this test alone; the line itself keeps its spaces, since they may belong to
    // a password.
    if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
    // The first equals sign separates, so a password may contain more of them:
    // "00:1A:2B:00:00:01=a=b" gives the password "a=b".
    const qsizetype separator = line.indexOf('=');
    const QString where = QStringLiteral("--device-passwords: '%1' line %2").arg(name).arg(i + 1);
    const QString mac = QString::fromLatin1(line.left(separator)).trimmed();
    // A line without a separator is caught here, before the password is cut out using its
    // position.
    if (separator < 0 || mac.isEmpty()) {
      error = where + QStringLiteral(" is not MAC=PASSWORD");
      return false;
    }
    const QString password = QString::fromLatin1(line.mid(separator + 1));
    if (!CheckPassword(password, where, error)) return false;
    // A MAC listed twice takes the password of its later line. The key is the text as the file
    // writes it, without the spaces around it.
    passwords[mac] = password;
  }
  return true;
}

}  // namespace

SimInputs SimInputs::FromProcess() {
  SimInputs inputs;
  // Tests whether the variable exists, not whether it has text: set but empty means an empty
  // password, while unset leaves the choice to the default.
  if (qEnvironmentVariableIsSet(kPasswordVariable)) inputs.passwordVariable = qEnvironmentVariable(kPasswordVariable);
  // Stored as a function so that standard input is read only when --password-file - asks for it;
  // otherwise a run from a terminal would wait for typing.
  inputs.readStandardInput = []() -> std::optional<QByteArray> {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return std::nullopt;
    return in.readLine(4096);
  };
  return inputs;
}

ParsedOptions ParseSimOptions(const QStringList& args, const SimInputs& inputs) {
  ParsedOptions parsed;
  parsed.helpText = QString::fromLatin1(kHelp);
  SimOptions& o = parsed.options;
  auto fail = [&](const QString& message) {
    parsed.error = message;
    return parsed;
  };

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption devices(QStringLiteral("devices"), QString(), QStringLiteral("N"));
  const QCommandLineOption firstIndex(QStringLiteral("first-index"), QString(), QStringLiteral("N"));
  const QCommandLineOption firstIp(QStringLiteral("first-ip"), QString(), QStringLiteral("ADDR"));
  const QCommandLineOption listen(QStringLiteral("listen"), QString(), QStringLiteral("ADDR"));
  const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("PORT"));
  const QCommandLineOption replyPort(QStringLiteral("reply-port"), QString(), QStringLiteral("PORT"));
  const QCommandLineOption models(QStringLiteral("models"), QString(), QStringLiteral("LIST"));
  const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("TEXT"));
  const QCommandLineOption passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("FILE"));
  const QCommandLineOption setAnswer(QStringLiteral("set-answer"), QString(), QStringLiteral("ANSWER"));
  const QCommandLineOption jitter(QStringLiteral("jitter-ms"), QString(), QStringLiteral("MS"));
  const QCommandLineOption answerDelay(QStringLiteral("answer-delay-ms"), QString(), QStringLiteral("MS"));
  const QCommandLineOption devicePasswords(QStringLiteral("device-passwords"), QString(), QStringLiteral("FILE"));
  const QCommandLineOption info(QStringLiteral("info"));
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption allowRemote(QStringLiteral("allow-remote"));
  const QCommandLineOption quiet(QStringLiteral("quiet"));
  const QCommandLineOption silentAfterChange(QStringLiteral("silent-after-change"));
  parser.addOptions({help, devices, firstIndex, firstIp, listen, port, replyPort, models, password, passwordFile,
                     setAnswer, jitter, info, allowRemote, quiet});
  parser.addOptions({answerDelay, devicePasswords, version, silentAfterChange});
  // QCommandLineParser expects the program's name first.
  if (!parser.parse(QStringList{QStringLiteral("tarnwick-sim")} + args)) return fail(parser.errorText());
  if (parser.isSet(help)) {
    parsed.help = true;
    return parsed;
  }
  if (parser.isSet(version)) {
    parsed.version = true;
    return parsed;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  o.info = parser.isSet(info);
  o.allowRemote = parser.isSet(allowRemote);
  o.quiet = parser.isSet(quiet);
  o.silentAfterChange = parser.isSet(silentAfterChange);

  // The last of a repeated option counts.
  int number = 0;
  if (parser.isSet(devices) && !ToInt(parser.value(devices), 1, kMaxDevices, o.devices)) {
    return fail(QStringLiteral("--devices must be a number from 1 to %1, not '%2'")
                    .arg(kMaxDevices)
                    .arg(parser.value(devices)));
  }
  if (parser.isSet(firstIndex)) {
    if (!ToInt(parser.value(firstIndex), 0, kMaxDeviceIndex, o.firstIndex)) {
      return fail(QStringLiteral("--first-index must be a number from 0 to %1, not '%2'")
                      .arg(kMaxDeviceIndex)
                      .arg(parser.value(firstIndex)));
    }
  }
  // The last device's number goes into three bytes of its MAC.
  if (o.devices - 1 > kMaxDeviceIndex - o.firstIndex) {
    return fail(QStringLiteral("--first-index %1 with %2 devices numbers the last device %3, past %4")
                    .arg(o.firstIndex)
                    .arg(o.devices)
                    .arg(qint64{o.firstIndex} + o.devices - 1)
                    .arg(kMaxDeviceIndex));
  }
  if (parser.isSet(firstIp)) {
    const std::optional<Octets> octets = ParseAddressOption(parser.value(firstIp));
    if (!octets) {
      return fail(QStringLiteral("--first-ip must be an IPv4 address, not '%1'").arg(parser.value(firstIp)));
    }
    const quint32 first = AddressValue(*octets);
    // Addresses from the first to 255.255.255.255.
    const quint64 room = quint64{0xFFFFFFFFu} - first + 1;
    if (static_cast<quint64>(o.devices) > room) {
      return fail(QStringLiteral("--first-ip %1 leaves room for %2 devices, not %3")
                      .arg(QString::fromStdString(FormatDottedQuad(*octets)))
                      .arg(room)
                      .arg(o.devices));
    }
    o.firstAddress = first;
  }
  if (parser.isSet(listen)) {
    const std::optional<Octets> octets = ParseAddressOption(parser.value(listen));
    if (!octets) {
      return fail(QStringLiteral("--listen must be an IPv4 address, not '%1'").arg(parser.value(listen)));
    }
    o.listenAddress = QString::fromStdString(FormatDottedQuad(*octets));
  }
  if (parser.isSet(port)) {
    // 0: the system picks a free port; the simulator says which.
    const PortOptionRead read = ReadPortOption("port", ToWireText(parser.value(port)), 0);
    if (read.error) return fail(QString::fromStdString(EnglishMessageText(*read.error)));
    o.port = *read.port;
  }
  if (parser.isSet(replyPort)) {
    const PortOptionRead read = ReadPortOption("reply-port", ToWireText(parser.value(replyPort)), kLowestPort);
    if (read.error) return fail(QString::fromStdString(EnglishMessageText(*read.error)));
    o.replyPort = *read.port;
  }
  if (parser.isSet(models)) {
    const QString value = parser.value(models);
    o.models.clear();
    for (const QString& part : value.split(QLatin1Char(','))) {
      if (!ToInt(part.trimmed(), 0, 65535, number)) {
        return fail(
            QStringLiteral("--models must be a comma-separated list of numbers 0 to 65535, not '%1'").arg(value));
      }
      o.models.push_back(static_cast<std::uint16_t>(number));
    }
  }
  // The password: --password-file, else --password, else the variable,
  // else the default. Only the one used is read and checked.
  if (parser.isSet(password)) {
    parsed.warnings.append(
        QStringLiteral("--password shows the password to every user of this host in the process list; "
                       "use --password-file or %1 instead")
            .arg(QLatin1String(SimInputs::kPasswordVariable)));
  }
  QString error;
  if (parser.isSet(passwordFile)) {
    const std::optional<QString> read = ReadPasswordFile(parser.value(passwordFile), inputs, error);
    if (!read) return fail(error);
    if (!CheckPassword(*read, QStringLiteral("the password in --password-file"), error)) return fail(error);
    o.password = *read;
  } else if (parser.isSet(password)) {
    if (!CheckPassword(parser.value(password), QStringLiteral("--password"), error)) return fail(error);
    o.password = parser.value(password);
  } else if (inputs.passwordVariable) {
    if (!CheckPassword(*inputs.passwordVariable, QLatin1String(SimInputs::kPasswordVariable), error)) {
      return fail(error);
    }
    o.password = *inputs.passwordVariable;
  }
  if (parser.isSet(setAnswer)) {
    o.setAnswer = ParseAnswer(parser.value(setAnswer));
    if (!o.setAnswer) {
      return fail(QStringLiteral("--set-answer must be ok, bad-password, port-mapping, router or a code 0 to 255, "
                                 "not '%1'")
                      .arg(parser.value(setAnswer)));
    }
  }
  if (parser.isSet(jitter) && !ToInt(parser.value(jitter), 0, kMaxJitterMs, o.jitterMs)) {
    return fail(QStringLiteral("--jitter-ms must be a number from 0 to %1, not '%2'")
                    .arg(kMaxJitterMs)
                    .arg(parser.value(jitter)));
  }
  if (parser.isSet(answerDelay) && !ToInt(parser.value(answerDelay), 0, kMaxJitterMs, o.answerDelayMs)) {
    return fail(QStringLiteral("--answer-delay-ms must be a number from 0 to %1, not '%2'")
                    .arg(kMaxJitterMs)
                    .arg(parser.value(answerDelay)));
  }
  if (parser.isSet(devicePasswords) && !ReadDevicePasswords(parser.value(devicePasswords), o.devicePasswords, error)) {
    return fail(error);
  }
  return parsed;
}

}  // namespace tarnwick::sim
