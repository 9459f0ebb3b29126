#include "sim/SimOptions.h"

#include <QHostAddress>

#include "core/protocol/DevicePacket.h"

namespace tarnwick::sim {

namespace {

const char* const kHelp =
    "Usage: tarnwick-sim [options]\n"
    "Simulates access-control panels that answer scans and change requests.\n"
    "\n"
    "  --devices N          number of devices (default 8, at most 50000)\n"
    "  --listen ADDR        IPv4 address to listen on (default 0.0.0.0)\n"
    "  --port PORT          port requests arrive on (default 9000; 0 = any free port)\n"
    "  --reply-port PORT    port answers are sent to (default 9001)\n"
    "  --models LIST        comma-separated model codes to cycle (default 0,1,2,3,4,5,6,7)\n"
    "  --password TEXT      password change requests must carry (default 1234)\n"
    "  --set-answer ANSWER  answer every change request with ok, bad-password,\n"
    "                       port-mapping, router or a reply code 0-255\n"
    "  --jitter-ms MS       spread the answers to a scan over MS milliseconds\n"
    "  --info               after a scan also send the first device's details\n"
    "  --allow-remote       answer requesters on other hosts too (labs only)\n"
    "  --quiet              no line per request\n"
    "  --help               this text\n"
    "\n"
    "The first line printed is \"tarnwick-sim: listening on ADDR:PORT (N devices)\".\n";

bool ToInt(const QString& text, int min, int max, int& value) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok || v < min || v > max) return false;
  value = v;
  return true;
}

std::optional<std::uint8_t> ParseAnswer(const QString& text) {
  if (text == QLatin1String("ok")) return REPLY_SET_OK;
  if (text == QLatin1String("bad-password")) return REPLY_BAD_PASSWORD;
  if (text == QLatin1String("port-mapping")) return REPLY_PORT_MAPPING_ERROR;
  if (text == QLatin1String("router")) return REPLY_ROUTER_ERROR;
  int code = 0;
  if (ToInt(text, 0, 255, code)) return static_cast<std::uint8_t>(code);
  return std::nullopt;
}

}  // namespace

ParsedOptions ParseSimOptions(const QStringList& args) {
  ParsedOptions parsed;
  parsed.helpText = QString::fromLatin1(kHelp);
  SimOptions& o = parsed.options;
  auto fail = [&](const QString& message) {
    parsed.error = message;
    return parsed;
  };
  for (qsizetype i = 0; i < args.size(); ++i) {
    QString name = args[i];
    QString value;
    bool bInline = false;
    if (const qsizetype eq = name.indexOf(QLatin1Char('=')); name.startsWith(QLatin1String("--")) && eq > 0) {
      value = name.mid(eq + 1);
      name = name.left(eq);
      bInline = true;
    }
    auto takeValue = [&]() -> bool {
      if (bInline) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    auto flag = [&](bool& target) -> bool {
      if (bInline) return false;
      target = true;
      return true;
    };
    int number = 0;
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      parsed.help = true;
      return parsed;
    } else if (name == QLatin1String("--info")) {
      if (!flag(o.info)) return fail(QStringLiteral("--info takes no value"));
    } else if (name == QLatin1String("--allow-remote")) {
      if (!flag(o.allowRemote)) return fail(QStringLiteral("--allow-remote takes no value"));
    } else if (name == QLatin1String("--quiet")) {
      if (!flag(o.quiet)) return fail(QStringLiteral("--quiet takes no value"));
    } else if (!name.startsWith(QLatin1String("--")) ||
               !QStringList{QStringLiteral("--devices"), QStringLiteral("--listen"), QStringLiteral("--port"),
                            QStringLiteral("--reply-port"), QStringLiteral("--models"),
                            QStringLiteral("--password"), QStringLiteral("--set-answer"),
                            QStringLiteral("--jitter-ms")}
                    .contains(name)) {
      return fail(QStringLiteral("unknown option '%1'").arg(args[i]));
    } else if (!takeValue()) {
      return fail(QStringLiteral("%1 needs a value").arg(name));
    } else if (name == QLatin1String("--devices")) {
      if (!ToInt(value, 1, kMaxDevices, o.devices))
        return fail(QStringLiteral("--devices must be a number from 1 to %1, not '%2'").arg(kMaxDevices).arg(value));
    } else if (name == QLatin1String("--listen")) {
      QHostAddress address;
      if (!address.setAddress(value) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return fail(QStringLiteral("--listen must be an IPv4 address, not '%1'").arg(value));
      o.listenAddress = address.toString();
    } else if (name == QLatin1String("--port")) {
      if (!ToInt(value, 0, 65535, number))
        return fail(QStringLiteral("--port must be a number from 0 to 65535, not '%1'").arg(value));
      o.port = static_cast<quint16>(number);
    } else if (name == QLatin1String("--reply-port")) {
      if (!ToInt(value, 1, 65535, number))
        return fail(QStringLiteral("--reply-port must be a number from 1 to 65535, not '%1'").arg(value));
      o.replyPort = static_cast<quint16>(number);
    } else if (name == QLatin1String("--models")) {
      o.models.clear();
      for (const QString& part : value.split(QLatin1Char(','))) {
        if (!ToInt(part.trimmed(), 0, 65535, number))
          return fail(QStringLiteral("--models must be a comma-separated list of numbers 0 to 65535, not '%1'")
                          .arg(value));
        o.models.push_back(static_cast<std::uint16_t>(number));
      }
    } else if (name == QLatin1String("--password")) {
      // Never echoed in a message.
      if (value.toLatin1().size() > static_cast<qsizetype>(PasswordText::kMaxRequestLength) ||
          value.contains(QChar(0)))
        return fail(QStringLiteral("--password must be at most %1 characters").arg(PasswordText::kMaxRequestLength));
      o.password = value;
    } else if (name == QLatin1String("--set-answer")) {
      o.setAnswer = ParseAnswer(value);
      if (!o.setAnswer)
        return fail(QStringLiteral("--set-answer must be ok, bad-password, port-mapping, router or a code 0 to 255, "
                                   "not '%1'")
                        .arg(value));
    } else if (name == QLatin1String("--jitter-ms")) {
      if (!ToInt(value, 0, kMaxJitterMs, o.jitterMs))
        return fail(QStringLiteral("--jitter-ms must be a number from 0 to %1, not '%2'").arg(kMaxJitterMs).arg(value));
    }
  }
  return parsed;
}

}  // namespace tarnwick::sim
