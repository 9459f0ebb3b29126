#include "cli/SetCommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/PasswordSource.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "core/config/SetNetworkForm.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/scan/DeviceTable.h"
#include "net/MessageText.h"

namespace tarnwick::cli {

namespace {

const QString kName = QStringLiteral("set");
const QString kDhcp = QStringLiteral("dhcp");
const QString kStatic = QStringLiteral("static");
const QString kIp = QStringLiteral("ip");
const QString kMask = QStringLiteral("mask");
const QString kGateway = QStringLiteral("gateway");
const QString kServerIp = QStringLiteral("server-ip");
const QString kServerPort = QStringLiteral("server-port");
const QString kTimeout = QStringLiteral("timeout");
const QString kScanTimeout = QStringLiteral("scan-timeout");
const QString kPasswordFile = QStringLiteral("password-file");
const QString kForce = QStringLiteral("force");

const char* const kTextApplied = "Network settings applied.";

QString DeviceMac(const DevicePacket& packet) { return FromWireText(packet.macAddress.view()); }

QString Seconds(double seconds) {
  return QCoreApplication::translate("tarnwick-cli", "%1 s").arg(QString::number(seconds, 'g', 6));
}

QString Text(const auto& field) { return Visible(FromWireText(field.view())); }

// The addressing a record carries, as one line's worth of text.
QString Settings(const DevicePacket& p) {
  const QString mode = p.ipType == 0 ? QCoreApplication::translate("tarnwick-cli", "DHCP")
                                     : QCoreApplication::translate("tarnwick-cli", "static");
  return QCoreApplication::translate("tarnwick-cli", "%1, IP %2, mask %3, gateway %4, server %5 port %6")
      .arg(mode, Text(p.ipAddress), Text(p.subnetMask), Text(p.gateway), Text(p.serverIp))
      .arg(p.serverPort);
}

QString Describe(const DevicePacket& request) {
  return QCoreApplication::translate("tarnwick-cli", "Changing %1: %2\n").arg(Visible(DeviceMac(request)), Settings(request));
}

// Whether the device's record shows what the request asked for: the mode;
// for a static setting the address, mask and gateway (DHCP ones are the
// server's to choose); the server where the model has one.
bool ShowsRequest(const DevicePacket& record, const DevicePacket& request, bool bServerSettings) {
  if ((record.ipType == 0) != (request.ipType == 0)) return false;
  if (request.ipType != 0 &&
      (record.ipAddress.view() != request.ipAddress.view() || record.subnetMask.view() != request.subnetMask.view() ||
       record.gateway.view() != request.gateway.view())) {
    return false;
  }
  return !bServerSettings ||
         (record.serverIp.view() == request.serverIp.view() && record.serverPort == request.serverPort);
}

// The addresses whose answers count for the device: the one that announced
// it, and for a static setting the one it is asked to take.
bool IsTrusted(const QString& sender, const FoundDevice& device, const DevicePacket& request) {
  return sender == device.source ||
         (request.ipType != 0 && sender == QString::fromStdString(request.ipAddress.str()));
}

}  // namespace

QString SetCommand::Help() {
  return QCoreApplication::translate("tarnwick-cli", "Usage: tarnwick-cli set MAC (--dhcp | --static [--ip A] [--mask M] [--gateway G])\n"
             "                        [--server-ip S] [--server-port P] [--password-file F]\n"
             "                        [--timeout SEC] [--scan-timeout SEC] [--force]\n"
             "                        [--interface NAME|ADDR]... [options]\n"
             "\n"
             "Scans, finds the device whose MAC address is exactly MAC (letter case counts),\n"
             "and sends it one change request. What the options leave out is taken from the\n"
             "device's current values, as the Set Network dialog shows them. Models 1 to 3\n"
             "(Dovrel, Kestin, Morvath) have no server settings: they get server 0.0.0.0\n"
             "port 20000. Every value is checked before anything is sent.\n"
             "\n"
             "  --dhcp | --static      addressing mode\n"
             "  --ip A, --mask M, --gateway G\n"
             "                         the static address, subnet mask and gateway\n"
             "  --server-ip S, --server-port P\n"
             "                         the device's server (models other than 1 to 3)\n"
             "  --password-file F      read the device password from the first line of F\n"
             "                         (- for stdin). Else it comes from the environment\n"
             "                         variable TARNWICK_PASSWORD, else it is asked for\n"
             "                         without echo on a terminal. Never on the command line.\n"
             "  --timeout SEC          how long to wait for the device's answer (default 10)\n"
             "  --scan-timeout SEC     how long to look for the device (default 3); the scan\n"
             "                         and the rescan after the change run all of it, to\n"
             "                         see every device and every host that answers\n"
             "  --force                send a static setting even when it would leave the\n"
             "                         device unreachable (address 0.0.0.0, the network or\n"
             "                         broadcast address of its subnet, an address another\n"
             "                         device announced, odd mask, an address outside the\n"
             "                         networks of the cards the request goes out by, ...)\n") +
         CommonOptions::InterfaceHelp() + QLatin1Char('\n') + CommonOptions::SharedHelp() +
         QCoreApplication::translate("tarnwick-cli", "\n"
             "The values to be sent are shown before the password is asked for. Two hosts\n"
             "answering for MAC stop it before anything is sent. Answers to the change\n"
             "count only from the device's address (or the static address asked for), and\n"
             "a rescan confirms that the device now shows the values sent. A device whose\n"
             "address is outside this computer's networks gets a note on stderr; it can\n"
             "still be changed.\n"
             "\n"
             "Exit status: 0 applied and confirmed, 1 socket failure, 2 usage error or\n"
             "refused value, 4 the device refused the change, 5 no answer (device not\n"
             "found or silent), 6 two hosts answer for MAC (nothing sent), 7 applied but\n"
             "the rescan does not show the values sent.\n"
             "\n"
             "Examples:\n"
             "  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass\n"
             "  TARNWICK_PASSWORD=... tarnwick-cli set 00:1A:2B:00:00:01 --static \\\n"
             "      --ip 192.168.1.50 --mask 255.255.255.0 --gateway 192.168.1.1 \\\n"
             "      --server-ip 192.168.1.10 --server-port 20000\n");
}

int SetCommand::Run(const QStringList& args) {
  Wanted wanted;
  if (const int status = ReadOptions(args, wanted); status >= 0) return status;

  TransportSession session(m_access.MakeTransport(wanted.endpoints), m_console);
  session.ChooseCards(wanted.cardChoice);
  if (!session.Open()) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  FoundDevice device;
  std::vector<AnnouncedDevice> announced;
  if (const int status = FindDevice(session, wanted, device, announced); status >= 0) return status;
  NoteOutsideNetworks(device);
  const std::vector<NetworkCard> sendingCards = session.SendingCards();
  DevicePacket request;
  if (const int status = BuildRequest(wanted, device, announced, sendingCards, request); status >= 0) return status;

  // What goes out is shown before the password is typed, so that the person
  // knows what the password is for.
  m_console.Err(Describe(request));
  if (wanted.bAskPassword) {
    PasswordSource::Result typed = PasswordSource::Ask(m_console);
    if (!typed.password) return UsageError(m_console, kName, typed.error + QCoreApplication::translate("tarnwick-cli", ". Nothing was sent."));
    wanted.password = std::move(*typed.password);
    if (const int status = BuildRequest(wanted, device, announced, sendingCards, request); status >= 0) return status;
  }
  if (!session.Send(request)) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  return AwaitAnswer(session, wanted, device, request);
}

// Returns -1 when every option is usable, else the exit status.
int SetCommand::ReadOptions(const QStringList& args, Wanted& wanted) {
  CommonOptions options(kName, m_console);
  options.AcceptInterfaces(m_access);
  QCommandLineParser& parser = options.Parser();
  for (const QString& flag : {kDhcp, kStatic, kForce}) parser.addOption({flag, QString()});
  for (const QString& name : {kIp, kMask, kGateway, kServerIp}) {
    parser.addOption({name, QString(), QStringLiteral("ADDR")});
  }
  parser.addOption({kServerPort, QString(), QStringLiteral("N")});
  parser.addOption({kTimeout, QString(), QStringLiteral("SEC")});
  parser.addOption({kScanTimeout, QString(), QStringLiteral("SEC")});
  parser.addOption({kPasswordFile, QString(), QStringLiteral("FILE")});
  if (const int status = options.ParseOrFinish(args, Help(), 1); status >= 0) return status;
  wanted.endpoints = options.Endpoints();
  wanted.cardChoice = options.CardChoice();
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "the device's MAC address is missing"));
  wanted.mac = positional.first();
  const QByteArray macBytes = wanted.mac.toLatin1();
  if (wanted.mac.isEmpty() || QString::fromLatin1(macBytes) != wanted.mac ||
      static_cast<std::size_t>(macBytes.size()) > MacText::kMaxRequestLength) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "'%1' cannot name a device: a MAC address is 1 to %2 single-byte characters")
                                 .arg(wanted.mac)
                                 .arg(MacText::kMaxRequestLength));
  }

  if (parser.isSet(kDhcp) == parser.isSet(kStatic)) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "choose exactly one of --dhcp and --static"));
  }
  wanted.bStatic = parser.isSet(kStatic);
  wanted.bForce = parser.isSet(kForce);

  QString error;
  auto readAddress = [&](const QString& name, std::optional<Octets>& target) {
    if (!parser.isSet(name)) return true;
    Octets octets{};
    if (!ParseAddress(name, parser.value(name), octets, error)) return false;
    target = octets;
    return true;
  };
  if (!readAddress(kIp, wanted.ipAddress) || !readAddress(kMask, wanted.subnetMask) ||
      !readAddress(kGateway, wanted.gateway) || !readAddress(kServerIp, wanted.serverIp)) {
    return UsageError(m_console, kName, error);
  }
  if (parser.isSet(kServerPort)) {
    std::uint16_t port = 0;
    if (!ParsePort(kServerPort, parser.value(kServerPort), 0, port, error)) return UsageError(m_console, kName, error);
    wanted.serverPort = port;
  }
  if (!options.ReadSeconds(kTimeout, wanted.answerTimeout) ||
      !options.ReadSeconds(kScanTimeout, wanted.scanTimeout)) {
    return UsageError(m_console, kName, options.Error());
  }

  PasswordSource::Result password = PasswordSource::Prepare(parser.value(kPasswordFile), m_console);
  wanted.bAskPassword = password.bAsk;
  if (password.bAsk) return -1;
  if (!password.password) return UsageError(m_console, kName, password.error);
  wanted.password = std::move(*password.password);
  return -1;
}

// Returns -1 when the device answered the scan, else the exit status.
// `announced` gets every device that answered, the wanted one included.
int SetCommand::FindDevice(TransportSession& session, const Wanted& wanted, FoundDevice& device,
                           std::vector<AnnouncedDevice>& announced) {
  DeviceScanner scanner(session);
  const auto exact = [&](const FoundDevice& found) { return DeviceMac(found.packet) == wanted.mac; };
  // The whole scan time: a second host answering for the MAC may come after
  // the first, and a static address is checked against every device's.
  if (!scanner.Run(wanted.scanTimeout)) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  m_console.Err(DroppedText(scanner.Dropped()));
  const std::vector<FoundDevice> devices = scanner.Devices();
  announced.clear();
  for (const FoundDevice& found : devices) {
    announced.push_back({found.packet.macAddress.str(), found.packet.ipAddress.str()});
  }
  QStringList differentCase;
  for (const FoundDevice& found : devices) {
    if (exact(found)) {
      const std::vector<FoundDevice> claims = scanner.Announcements(found.packet.macAddress.str());
      if (claims.size() > 1) {
        QStringList senders;
        for (const FoundDevice& claim : claims) senders << claim.source;
        m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: more than one host answers for MAC address '%1': %2. At most one of "
                                          "them is the device and there is no telling which. Nothing was sent.")
                               .arg(Visible(wanted.mac), senders.join(QStringLiteral(" and "))));
        return kExitConflict;
      }
      device = found;
      return -1;
    }
    if (DeviceMac(found.packet).compare(wanted.mac, Qt::CaseInsensitive) == 0) {
      differentCase << Visible(DeviceMac(found.packet));
    }
  }
  if (!differentCase.isEmpty()) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "no device spells its MAC address '%1' exactly; the device answering "
                                            "spells it '%2' (letter case counts). Nothing was sent.")
                                 .arg(wanted.mac, differentCase.join(QStringLiteral("', '"))));
  }
  m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: no device with MAC address '%1' answered the scan within %2. Nothing was sent.")
               .arg(wanted.mac, Seconds(wanted.scanTimeout)));
  return kExitNoAnswer;
}

// Returns -1 with the request built, else the exit status.
int SetCommand::BuildRequest(const Wanted& wanted, const FoundDevice& device,
                             const std::vector<AnnouncedDevice>& announced,
                             const std::vector<NetworkCard>& sendingCards, DevicePacket& request) {
  const DevicePacket& record = device.packet;
  SetNetworkForm form = InitSetNetworkForm(record);
  if (wanted.bStatic) {
    ChooseStatic(form);
  } else {
    ChooseDhcp(form);
  }
  if (wanted.ipAddress) form.ipAddress = wanted.ipAddress;
  if (wanted.subnetMask) form.subnetMask = wanted.subnetMask;
  if (wanted.gateway) form.gateway = wanted.gateway;
  if (wanted.serverIp || wanted.serverPort) {
    if (!form.serverBoxesEnabled) {
      return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "the device is a %1, a model without server settings: "
                                              "--server-ip and --server-port cannot be used. Nothing was sent.")
                                   .arg(QString::fromStdString(ModelText(record.model, record.modelSuffix))));
    }
    if (wanted.serverIp) form.serverIp = wanted.serverIp;
    if (wanted.serverPort) form.serverPortText = std::to_string(*wanted.serverPort);
  }
  CollectedRequest collected = CollectRequest(form);
  if (!collected.ok()) {
    return UsageError(m_console, kName, MessageText(*collected.error) + QCoreApplication::translate("tarnwick-cli", " Nothing was sent."));
  }
  if (wanted.bStatic && !wanted.bForce) {
    QStringList reasons;
    for (const Message& reason : ReachabilityWarnings(collected, record.macAddress.view(), announced)) {
      reasons << MessageText(reason);
    }
    if (const QString outside = OutsideSendingCardsReason(collected, sendingCards); !outside.isEmpty()) {
      reasons << outside;
    }
    if (!reasons.isEmpty()) {
      for (const QString& reason : reasons) m_console.Complain(QStringLiteral("set: ") + reason);
      return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "the static setting would leave the device unreachable; "
                                              "--force sends it anyway. Nothing was sent."));
    }
  }
  ChangeRequest change = collected;
  change.password = wanted.password;  // empty until a typed one is known
  const RequestBuild build = BuildSetNetworkRequest(record.macAddress.view(), change);
  if (!build.ok()) {
    // Only the device's own MAC text can be too long here: the values were
    // checked already and the error names the field, never its content.
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "cannot build the request: %1. Nothing was sent.")
                                 .arg(MessageText(*build.error)));
  }
  request = build.packet;
  return -1;
}

// A device outside every card's network is told of, not refused: giving it
// an address in one of them is often the very reason for the change.
void SetCommand::NoteOutsideNetworks(const FoundDevice& device) {
  const std::vector<NetworkCard> cards = m_access.Cards();
  if (ReachOf(device, cards) != Reach::No) return;
  m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: note: the device's address %1 is outside this "
                                                 "computer's networks (%2); it can still be changed, and an "
                                                 "address in one of them makes it reachable.")
                         .arg(Text(device.packet.ipAddress), QString::fromStdString(CardsText(cards))));
}

QString OutsideSendingCardsReason(const ChangeRequest& request, std::span<const NetworkCard> sendingCards) {
  if (request.ipType == 0 || sendingCards.empty() || CardHolding(request.ipAddress, sendingCards)) return {};
  return QCoreApplication::translate("tarnwick-cli", "The IP address %1 is outside the networks of the cards the "
                                     "request goes out by (%2): this computer could not reach the device there.")
      .arg(QString::fromStdString(request.ipAddress), QString::fromStdString(CardsText(sendingCards)));
}

int SetCommand::AwaitAnswer(TransportSession& session, const Wanted& wanted, const FoundDevice& device,
                            const DevicePacket& request) {
  std::optional<std::uint8_t> answer;
  session.SetHandler([&](const ReceivedPacket& received) {
    if (answer || !IsChangeAnswer(received.packet.command)) return;
    // Any host can send "applied" or "refused"; only the device's own
    // address, or the one it is asked to take, speaks for it.
    if (!IsTrusted(QString::fromStdString(received.senderAddress), device, request)) return;
    answer = received.packet.command;
  });
  const bool ok = session.Wait(QDeadlineTimer(static_cast<qint64>(wanted.answerTimeout * 1000.0), Qt::PreciseTimer),
                               [&] { return answer.has_value(); });
  session.SetHandler({});
  if (!ok) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  if (!answer) {
    m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: no answer from %1 within %2; the change may or may not have been applied.")
                 .arg(Visible(DeviceMac(device.packet)), Seconds(wanted.answerTimeout)));
    return kExitNoAnswer;
  }
  if (*answer != REPLY_SET_OK) {
    m_console.Err(MessageText(ChangeAnswerMessage(*answer)) + QLatin1Char('\n'));
    return kExitRefused;
  }
  m_console.Out(QString::fromLatin1(kTextApplied) + QLatin1Char('\n'));
  return Confirm(session, wanted, device, request);
}

// After "applied": scans again, prints the device's new line and checks that
// it shows what was sent.
int SetCommand::Confirm(TransportSession& session, const Wanted& wanted, const FoundDevice& device,
                        const DevicePacket& request) {
  DeviceScanner scanner(session);
  if (!scanner.Run(wanted.scanTimeout)) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  const std::vector<FoundDevice> claims = scanner.Announcements(request.macAddress.str());
  // The answers that count come from the device's addresses. Under DHCP its
  // new address is not known: a single host answering for the MAC is taken
  // to be the device.
  std::vector<FoundDevice> counted;
  for (const FoundDevice& claim : claims) {
    if (IsTrusted(claim.source, device, request)) counted.push_back(claim);
  }
  if (counted.empty() && claims.size() == 1) counted = claims;
  if (counted.empty()) {
    if (claims.empty()) {
      m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: the device did not answer the rescan within %1; the new settings are "
                                        "not confirmed.")
                             .arg(Seconds(wanted.scanTimeout)));
    } else {
      QStringList senders;
      for (const FoundDevice& claim : claims) senders << claim.source;
      m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: in the rescan, hosts other than the device answer for %1 (%2); the new "
                                        "settings are not confirmed.")
                             .arg(Visible(DeviceMac(request)), senders.join(QStringLiteral(" and "))));
    }
    return kExitNotConfirmed;
  }
  m_console.Out(FormatDevices({counted.front()}, ScanFormat::Table, m_access.Cards()));
  const bool bServerSettings = InitSetNetworkForm(device.packet).serverBoxesEnabled;
  for (const FoundDevice& claim : counted) {
    if (!ShowsRequest(claim.packet, request, bServerSettings)) {
      m_console.Complain(QCoreApplication::translate("tarnwick-cli", "set: the device answered that the change was applied, but the rescan shows "
                                        "otherwise: %1 reports %2 (from %3).")
                             .arg(Visible(DeviceMac(request)), Settings(claim.packet), claim.source));
      return kExitNotConfirmed;
    }
  }
  m_console.Err(QCoreApplication::translate("tarnwick-cli", "Confirmed by a rescan: the device reports the new settings.\n"));
  return kExitOk;
}

}  // namespace tarnwick::cli
