#include "cli/WatchCommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "core/protocol/DeviceFacts.h"
#include "core/scan/DeviceTable.h"
#include "net/CountText.h"
#include "net/TimeText.h"
#include "net/WireText.h"

namespace tarnwick::cli {

namespace {

const QString kInterval = QStringLiteral("interval");
const QString kFor = QStringLiteral("for");
const QString kFormat = QStringLiteral("format");

// A cycle whose deadline is this close is over: timers may fire a little early.
constexpr qint64 kSlackMs = 50;

QString Mode(const DevicePacket& p) { return FromWireText(IpModeValueText(IpModeOf(p.ipType))); }

// The addressing fields by the names of scan's JSON, in its order.
Record Addressing(const DevicePacket& p) {
  // Differences labels these fields by position, so a field added, removed or moved here needs the
  // same change in its kWords.
  return {
      {QStringLiteral("ip"), FromWireText(p.ipAddress.view())},
      {QStringLiteral("ipType"), Mode(p)},
      {QStringLiteral("subnetMask"), FromWireText(p.subnetMask.view())},
      {QStringLiteral("gateway"), FromWireText(p.gateway.view())},
      {QStringLiteral("serverIp"), FromWireText(p.serverIp.view())},
      NumberField(QStringLiteral("serverPort"), p.serverPort),
  };
}

// "ip 192.168.1.11 -> 192.168.1.50, mask ..." for each value that differs.
QString Differences(const DevicePacket& before, const DevicePacket& after) {
  static const char* const kWords[] = {"ip", "mode", "mask", "gateway", "server", "port"};
  const Record was = Addressing(before);
  const Record now = Addressing(after);
  QStringList parts;
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i].value != now[i].value) {
      parts.append(
          QStringLiteral("%1 %2 -> %3").arg(QLatin1String(kWords[i]), Visible(was[i].value), Visible(now[i].value)));
    }
  }
  return parts.join(QStringLiteral(", "));
}

const char* KindWord(WatchEvent::Kind kind) {
  switch (kind) {
    case WatchEvent::Kind::Appeared:
      return "appeared";
    case WatchEvent::Kind::Changed:
      return "changed";
    case WatchEvent::Kind::Offline:
      return "offline";
    case WatchEvent::Kind::Back:
      return "back";
    case WatchEvent::Kind::Conflict:
      return "conflict";
    case WatchEvent::Kind::Full:
      return "full";
    case WatchEvent::Kind::Lost:
      return "lost";
  }
  return "";
}

QString JsonTexts(const std::vector<std::string>& texts) {
  QStringList items;
  for (const std::string& text : texts) items.append(JsonString(QString::fromStdString(text)));
  return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "from 127.0.0.2, also announced by 127.0.0.1" for a MAC more than one
// host announced: the line names who sent what it shows.
QString SendersText(const WatchEvent& event) {
  if (event.others.empty()) return {};
  QStringList others;
  for (const std::string& other : event.others) others.append(Visible(QString::fromStdString(other)));
  return QCoreApplication::translate("tarnwick-cli", "from %1, also announced by %2")
      .arg(Visible(QString::fromStdString(event.source)), others.join(QStringLiteral(", ")));
}

// The watch's own events: the count is the point, there is no device.
QString CountLine(const WatchEvent& event, const QString& now, const QString& kind, bool json) {
  const bool bFull = event.kind == WatchEvent::Kind::Full;
  if (json) {
    const Record record = {
        {QStringLiteral("time"), now},
        {QStringLiteral("event"), kind},
        NumberField(bFull ? QStringLiteral("devices") : QStringLiteral("lost"), static_cast<qint64>(event.count))};
    return JsonObject(record) + QLatin1Char('\n');
  }
  const int count = static_cast<int>(event.count);
  const QString detail =
      bFull ? CountText("tarnwick-cli",
                        QT_TRANSLATE_N_NOOP("tarnwick-cli",
                                            "%n device(s) known, as many as a watch keeps: new MACs "
                                            "from now on are only counted"),
                        count)
            : CountText("tarnwick-cli",
                        QT_TRANSLATE_N_NOOP("tarnwick-cli",
                                            "%n answer(s) dropped by this computer (its receive buffer "
                                            "was full): no device sent offline in this scan"),
                        count);
  return now + QStringLiteral("  ") + kind.leftJustified(8) + QStringLiteral("  ") + detail + QLatin1Char('\n');
}

}  // namespace

QString WatchCommand::EventLine(const WatchEvent& event, const std::vector<NetworkCard>& cards, bool json) {
  const DevicePacket& device = event.device;
  const QString now = NowText();
  const QString kind = QLatin1String(KindWord(event.kind));
  if (event.kind == WatchEvent::Kind::Full || event.kind == WatchEvent::Kind::Lost) {
    return CountLine(event, now, kind, json);
  }
  if (json) {
    Record record = {{QStringLiteral("time"), now}, {QStringLiteral("event"), kind}};
    for (RecordField& field : DeviceRecord(FoundDevice{device, QString::fromStdString(event.source)}, cards)) {
      record.push_back(std::move(field));
    }
    if (!event.others.empty()) record.push_back({QStringLiteral("others"), QString(), JsonTexts(event.others)});
    if (event.kind == WatchEvent::Kind::Changed || event.kind == WatchEvent::Kind::Back) {
      record.push_back({QStringLiteral("before"), QString(), JsonObject(Addressing(event.before))});
    }
    if (event.kind == WatchEvent::Kind::Offline)
      record.push_back({QStringLiteral("lastSeen"), TimeText(event.lastSeen)});
    return JsonObject(record) + QLatin1Char('\n');
  }
  QStringList details;
  switch (event.kind) {
    case WatchEvent::Kind::Appeared:
      details.append(Mode(device));
      break;
    case WatchEvent::Kind::Changed:
    case WatchEvent::Kind::Back:
      details.append(Differences(event.before, device));
      break;
    case WatchEvent::Kind::Offline:
      details.append(QStringLiteral("last seen ") + TimeText(event.lastSeen));
      break;
    case WatchEvent::Kind::Conflict:
    case WatchEvent::Kind::Full:
    case WatchEvent::Kind::Lost:
      break;
  }
  details.append(SendersText(event));
  details.removeAll(QString());
  QStringList fields = {now, kind.leftJustified(8), VisibleWireText(device.macAddress.view()),
                        VisibleWireText(device.ipAddress.view()),
                        Visible(QString::fromStdString(ModelText(device.model, device.modelSuffix)))};
  if (!details.isEmpty()) fields.append(details.join(QStringLiteral("; ")));
  return fields.join(QStringLiteral("  ")) + QLatin1Char('\n');
}

QString WatchCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli watch [--interval SEC] [--for SEC] [--format table|json]\n"
                                     "                          [--site-file FILE [--operator NAME]]\n"
                                     "                          [--interface NAME|ADDR]... [options]\n"
                                     "\n"
                                     "Scans again and again, one scan every interval, until Ctrl-C or the end of\n"
                                     "--for, and prints a line for each thing that happens to a device: appeared\n"
                                     "(it answers for the first time), changed (its mode, address, mask, gateway\n"
                                     "or server; old -> new), offline (no answer for three scans in a row; with\n"
                                     "the time it was last seen), back (it answers again after it was offline),\n"
                                     "conflict (a second host announces the same MAC: a copied or a spoofed panel;\n"
                                     "from then on its lines name who sent them). The first scan shows every\n"
                                     "device as appeared. A device is known by its MAC address. Each line holds\n"
                                     "the time (ISO 8601 with milliseconds and the offset from UTC), the event,\n"
                                     "the MAC, the IP address, the model and what changed.\n"
                                     "Two lines are the watch's own: full (it knows 100000 devices, as many as it\n"
                                     "keeps; further new MACs are only counted, once at the end), lost (this\n"
                                     "computer dropped answers, its receive buffer full: nobody is sent offline\n"
                                     "in that scan).\n"
                                     "With --site-file, each scan's panels go into the site file as panels seen\n"
                                     "(a write that fails ends the watch with status 14).\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 stopped by Ctrl-C or at the end of --for, 1 socket failure,\n"
                                     "2 usage error, 14 the site file cannot be opened or written.\n"
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli watch\n"
                                     "  tarnwick-cli watch --interval 5 --format json > site.jsonl\n"
                                     "  tarnwick-cli watch --for 600 --interface eth1\n");
}

int WatchCommand::ReadOptions(const QStringList& args, Options& options) {
  CommonOptions common(kName, m_console);
  common.AddOption({kInterval,
                    QCoreApplication::translate("tarnwick-cli",
                                                "time from one scan to the next (default 15, at least\n"
                                                "0.2); each scan listens for all of it"),
                    QStringLiteral("SEC")});
  common.AddOption({kFor, QCoreApplication::translate("tarnwick-cli", "stop after SEC seconds (default: until Ctrl-C)"),
                    QStringLiteral("SEC")});
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: one line per event (default); json: one JSON\n"
                                                "object per line: time, event, the fields of scan's\n"
                                                "JSON, and before (changed, back) or lastSeen (offline)"),
                    QStringLiteral("table|json")});
  SiteFileOption::AddTo(common);
  common.AcceptInterfaces(m_access);
  if (const int status = common.ParseOrFinish(args, Help(common), 0); status >= 0) return status;
  QString error;
  if (!options.site.Read(common.Parser(), error)) return UsageError(m_console, kName, error);
  if (!common.ReadSeconds(kInterval, options.interval) || !common.ReadSeconds(kFor, options.total)) {
    return UsageError(m_console, kName, common.Error());
  }
  if (options.interval < kShortestInterval) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "--interval: '%1' is too short: scans at least 0.2 s apart")
            .arg(common.Parser().value(kInterval)));
  }
  const QString format = common.Parser().value(kFormat);
  if (!format.isEmpty() && format != QLatin1String("table") && format != QLatin1String("json")) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json").arg(format));
  }
  options.bJson = format == QLatin1String("json");
  options.endpoints = common.Endpoints();
  options.cardChoice = common.CardChoice();
  return -1;
}

int WatchCommand::Run(const QStringList& args) {
  Options options;
  if (const int status = ReadOptions(args, options); status >= 0) return status;
  if (const int status = options.site.Open(m_console, kName); status >= 0) return status;

  std::unique_ptr<TransportSession> opened;
  if (const int status = OpenSession(options.endpoints, options.cardChoice, opened); status >= 0) return status;
  TransportSession& session = *opened;
  m_console.CatchInterrupts();
  const std::vector<NetworkCard> cards = m_access.Cards();
  const QString interval = QString::number(options.interval, 'g', 6);
  m_console.Err(
      options.total > 0
          ? QCoreApplication::translate("tarnwick-cli", "Watching for %1 s, a scan every %2 s; Ctrl-C ends.\n")
                .arg(QString::number(options.total, 'g', 6), interval)
          : QCoreApplication::translate("tarnwick-cli", "Watching, a scan every %1 s; Ctrl-C ends.\n").arg(interval));

  const qint64 intervalMs = static_cast<qint64>(options.interval * 1000.0);
  const QDeadlineTimer end = options.total > 0
                                 ? QDeadlineTimer(static_cast<qint64>(options.total * 1000.0), Qt::PreciseTimer)
                                 : QDeadlineTimer(QDeadlineTimer::Forever);
  SiteWatch watch;
  int offline = 0;
  const auto interrupted = [this] { return m_console.InterruptRequested(); };
  for (bool bLast = false; !bLast;) {
    const qint64 cycleMs = end.isForever() ? intervalMs : std::min(intervalMs, end.remainingTime());
    DeviceScanner scanner(session);
    scanner.SetRecorder(options.site.File());
    const std::optional<std::uint64_t> lostBefore = session.LostAnswers();
    if (!scanner.Run(static_cast<double>(cycleMs) / 1000.0, {}, {}, interrupted)) {
      m_console.Complain(session.ErrorText());
      return kExitSocketFailure;
    }
    const std::uint64_t lost = LostBetween(lostBefore, session.LostAnswers());
    bLast = interrupted() || (!end.isForever() && end.remainingTime() <= kSlackMs);
    const bool bWhole = !interrupted() && cycleMs == intervalMs;
    // A MAC that several hosts announced comes once per host, in the order
    // they first did, so the watch knows which came first, each with its
    // newest announcement; the newest sender last, as the one that holds.
    std::vector<DevicePacket> seen;
    std::vector<std::string> senders;
    for (const FoundDevice& device : scanner.Devices()) {
      const std::vector<FoundDevice> each = scanner.Announcements(device.packet.macAddress.str());
      for (std::size_t i = 0; each.size() > 1 && i < each.size(); ++i) {
        seen.push_back(device.packet);
        senders.push_back(each[i].source.toStdString());
      }
      seen.push_back(device.packet);
      senders.push_back(device.source.toStdString());
    }
    for (const WatchEvent& event : watch.EndCycle(seen, senders, std::chrono::system_clock::now(), bWhole, lost)) {
      if (event.kind == WatchEvent::Kind::Offline) ++offline;
      if (event.kind == WatchEvent::Kind::Back) --offline;
      m_console.Out(EventLine(event, cards, options.bJson));
    }
    // A watch that cannot keep the site file ends: its record would have gaps.
    if (const std::optional<Message> failed = scanner.TakeRecordError()) {
      return SiteFileOption::WriteFailed(m_console, kName, *failed);
    }
  }
  // Two counts: the devices' words go into the scans' text.
  const QString seen = CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n device(s) seen"),
                                 static_cast<int>(watch.DeviceCount()));
  m_console.Err(CountText("tarnwick-cli",
                          QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n scan(s); %1, %2 offline at the end.\n"),
                          static_cast<int>(watch.Cycles()))
                    .arg(seen)
                    .arg(offline));
  m_console.Err(DroppedText(static_cast<std::size_t>(watch.Refused())));
  return kExitOk;
}

}  // namespace tarnwick::cli
