#include "cli/SetCommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/PasswordSource.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "core/change/Change.h"
#include "core/change/ChangeEngine.h"
#include "core/config/SetNetworkForm.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanRunner.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"
#include "net/MessageText.h"
#include "net/SecretGuard.h"

namespace tarnwick::cli {

namespace {

// The options are named by the mode's value spelling (--dhcp, --static).
const QString kDhcp = FromWireText(IpModeValueText(IpMode::Dhcp));
const QString kStatic = FromWireText(IpModeValueText(IpMode::Static));
const QString kIp = QStringLiteral("ip");
const QString kMask = QStringLiteral("mask");
const QString kGateway = QStringLiteral("gateway");
const QString kServerIp = QStringLiteral("server-ip");
const QString kServerPort = QStringLiteral("server-port");
const QString kTimeout = QStringLiteral("timeout");
const QString kScanTimeout = QStringLiteral("scan-timeout");
const QString kPasswordFile = QStringLiteral("password-file");
const QString kForce = QStringLiteral("force");

// Printed without a translation lookup, so this line on stdout reads the same in every language.
const char* const kTextApplied = "Network settings applied.";

// The MAC as the device sent it, unescaped, because it is compared with what the user typed. Code
// that prints it passes it through Visible() first.
QString DeviceMac(const DevicePacket& packet) { return FromWireText(packet.macAddress.view()); }

// A time in seconds as every message says one, to the millisecond the
// engine waits by.
std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

// Sends by the session; tells of "applied" as soon as it comes, before the
// rescan that confirms it.
class SessionChangeHost : public IChangeHost {
 public:
  SessionChangeHost(TransportSession& session, Console& console) : m_session(session), m_console(console) {}
  bool SendToDevices(const PacketBytes& bytes) override { return m_session.SendBytes(bytes); }
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override { return m_session.RequestCardsNow(); }
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    return m_session.SendBytesByCard(bytes, card);
  }
  void OnChangeAnswered(std::uint8_t code) override {
    if (code == REPLY_SET_OK) m_console.Out(QString::fromLatin1(kTextApplied) + QLatin1Char('\n'));
  }

 private:
  TransportSession& m_session;
  Console& m_console;
};

}  // namespace

QString SetCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate(
             "tarnwick-cli",
             "Usage: tarnwick-cli set MAC (--dhcp | --static [--ip A] [--mask M] [--gateway G])\n"
             "                        [--server-ip S] [--server-port P] [--password-file F]\n"
             "                        [--timeout SEC] [--scan-timeout SEC] [--force]\n"
             "                        [--site-file FILE [--operator NAME]]\n"
             "                        [--interface NAME|ADDR]... [options]\n"
             "\n"
             "Scans, finds the device whose MAC address is exactly MAC (letter case counts),\n"
             "and sends it one change request. What the options leave out is taken from the\n"
             "device's current values, as the Set Network dialog shows them. Models 1 to 3\n"
             "(Dovrel, Kestin, Morvath) have no server settings: they get server 0.0.0.0\n"
             "port 20000. Every value is checked before anything is sent. With --site-file,\n"
             "the panels the scan saw go into the site file, and the change goes into its\n"
             "journal as the device answers and again once the rescan has ended: the values\n"
             "before and after, the device's answer and whether the rescan confirmed it\n"
             "(never the password).\n"
             "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "The values to be sent are shown before the password is asked for. Two hosts\n"
                                     "answering for MAC stop it before anything is sent. Answers to the change\n"
                                     "count only from the device's address (or the static address asked for), and\n"
                                     "a rescan confirms that the device now shows the values sent. When those two\n"
                                     "addresses contradict each other (one answers \"applied\", the other a failure;\n"
                                     "or the new address shows the values sent and the old one its old values),\n"
                                     "both are named and the change is not confirmed. A device whose address is\n"
                                     "outside this computer's networks gets a note on stderr; it can still be\n"
                                     "changed.\n"
                                     "\n"
                                     "Exit status: 0 applied and confirmed, 1 socket failure, 2 usage error or\n"
                                     "refused value, 4 the device refused the change, 5 no answer (device not\n"
                                     "found or silent), 6 two hosts answer for MAC (nothing sent), 7 not\n"
                                     "confirmed: applied but the rescan does not show the values sent, or the\n"
                                     "device's two addresses contradict each other, 14 the site file cannot be\n"
                                     "opened or written (nothing sent, or the change not journalled).\n"
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass\n"
                                     "  TARNWICK_PASSWORD=... tarnwick-cli set 00:1A:2B:00:00:01 --static \\\n"
                                     "      --ip 192.168.1.50 --mask 255.255.255.0 --gateway 192.168.1.1 \\\n"
                                     "      --server-ip 192.168.1.10 --server-port 20000\n");
}

int SetCommand::Run(const QStringList& args) {
  // From the options to the answer the command may hold the password
  // (in its request, and in registers while it waits): no core of it.
  const SecretGuard secretGuard;
  Wanted wanted;
  if (const int status = ReadOptions(args, wanted); status >= 0) return status;
  if (const int status = wanted.site.Open(m_console, kName); status >= 0) return status;

  std::unique_ptr<TransportSession> opened;
  if (const int status = OpenSession(wanted.endpoints, wanted.cardChoice, opened); status >= 0) return status;
  TransportSession& session = *opened;
  FoundDevice device;
  std::vector<AnnouncedDevice> announced;
  if (const int status = FindDevice(session, wanted, device, announced); status >= 0) return status;
  NoteOutsideNetworks(device);
  // The change carries the password and leaves by the card the device
  // answered on only: a static address is judged by that card's network,
  // and with the card gone nothing is asked for or sent.
  const std::vector<NetworkCard> sendingCards = session.SendingCards();
  const std::vector<NetworkCard> deviceCard =
      CardOfDevice(device.interfaceIndex, device.source.toStdString(), sendingCards);
  // Named as the scan found it: a card unplugged later is no longer listed.
  const std::string cardName = CardNameOfIndex(device.interfaceIndex, m_access.Cards());
  if (!sendingCards.empty() && deviceCard.empty()) return CardGone(cardName);
  SettingsRequest settings;
  if (const int status = BuildRequest(wanted, device, announced, deviceCard, settings); status >= 0) return status;

  // What goes out is shown before the password is typed, so that the person
  // knows what the password is for.
  m_console.Err(
      QCoreApplication::translate("tarnwick-cli", "Changing %1: %2\n")
          .arg(Visible(DeviceMac(device.packet)), MessageText(WithVisibleValues(SettingsMessage(settings.request)))));
  if (wanted.bAskPassword) {
    PasswordSource::Result typed = PasswordSource::Ask(m_console);
    if (!typed.password)
      return UsageError(m_console, kName,
                        typed.error + QCoreApplication::translate("tarnwick-cli", ". Nothing was sent."));
    wanted.password = std::move(*typed.password);
  }
  return Change(session, wanted, device, settings, cardName);
}

int SetCommand::DhcpAddressesError() {
  return UsageError(
      m_console, kName,
      QCoreApplication::translate("tarnwick-cli",
                                  "--ip, --mask and --gateway go with --static: under "
                                  "DHCP the DHCP server gives the device its address. Nothing was sent."));
}

// Returns -1 when every option is usable, else the exit status.
int SetCommand::ReadOptions(const QStringList& args, Wanted& wanted) {
  CommonOptions options(kName, m_console);
  options.AddOption(
      {kDhcp, QCoreApplication::translate("tarnwick-cli", "the device takes its address from a DHCP server")});
  options.AddOption({kStatic, QCoreApplication::translate("tarnwick-cli",
                                                          "the device keeps the address, mask and gateway\n"
                                                          "given here (or its current ones)")});
  options.AddOption({kIp, QCoreApplication::translate("tarnwick-cli", "the static IP address"), QStringLiteral("A")});
  options.AddOption(
      {kMask, QCoreApplication::translate("tarnwick-cli", "the static subnet mask"), QStringLiteral("M")});
  options.AddOption({kGateway, QCoreApplication::translate("tarnwick-cli", "the static gateway"), QStringLiteral("G")});
  options.AddOption(
      {kServerIp, QCoreApplication::translate("tarnwick-cli", "the device's server address (models other than 1 to 3)"),
       QStringLiteral("S")});
  options.AddOption({kServerPort,
                     QCoreApplication::translate("tarnwick-cli", "the device's server port (models other than 1 to 3)"),
                     QStringLiteral("P")});
  options.AddOption({kPasswordFile,
                     QCoreApplication::translate("tarnwick-cli",
                                                 "read the device password from the first line of F\n"
                                                 "(- for stdin). Else it comes from the environment\n"
                                                 "variable TARNWICK_PASSWORD, else it is asked for\n"
                                                 "without echo on a terminal. Never on the command line."),
                     QStringLiteral("F")});
  options.AddOption(
      {kTimeout, QCoreApplication::translate("tarnwick-cli", "how long to wait for the device's answer (default 10)"),
       QStringLiteral("SEC")});
  options.AddOption({kScanTimeout,
                     QCoreApplication::translate("tarnwick-cli",
                                                 "how long to look for the device (default 3); the scan\n"
                                                 "runs all of it, to see every device and every host\n"
                                                 "that answers; the rescan after the change ends as\n"
                                                 "soon as the device's own address shows the values\n"
                                                 "sent (shown from the new address only, it runs all\n"
                                                 "of it)"),
                     QStringLiteral("SEC")});
  options.AddOption({kForce, QCoreApplication::translate("tarnwick-cli",
                                                         "send a static setting even when it would leave the\n"
                                                         "device unreachable (address 0.0.0.0, the network or\n"
                                                         "broadcast address of its subnet, an address another\n"
                                                         "device announced, odd mask, an address outside the\n"
                                                         "network of the card the device answered on, ...)")});
  SiteFileOption::AddTo(options);
  options.AcceptInterfaces(m_access);
  const QCommandLineParser& parser = options.Parser();
  if (const int status = options.ParseOrFinish(args, Help(options), 1); status >= 0) return status;
  wanted.endpoints = options.Endpoints();
  wanted.cardChoice = options.CardChoice();
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty())
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "the device's MAC address is missing"));
  wanted.mac = positional.first();
  const QByteArray macBytes = wanted.mac.toLatin1();
  if (wanted.mac.isEmpty() || QString::fromLatin1(macBytes) != wanted.mac ||
      static_cast<std::size_t>(macBytes.size()) > MacText::kMaxRequestLength) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate(
                          "tarnwick-cli", "'%1' cannot name a device: a MAC address is 1 to %2 single-byte characters")
                          .arg(wanted.mac)
                          .arg(MacText::kMaxRequestLength));
  }

  if (parser.isSet(kDhcp) == parser.isSet(kStatic)) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "choose exactly one of --dhcp and --static"));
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
  if (AddressesGivenForDhcp(wanted)) return DhcpAddressesError();
  if (parser.isSet(kServerPort)) {
    std::uint16_t port = 0;
    if (!ParsePort(kServerPort, parser.value(kServerPort), 0, port, error)) return UsageError(m_console, kName, error);
    wanted.serverPort = port;
  }
  if (!options.ReadSeconds(kTimeout, wanted.answerTimeout) || !options.ReadSeconds(kScanTimeout, wanted.scanTimeout)) {
    return UsageError(m_console, kName, options.Error());
  }
  if (!wanted.site.Read(parser, error)) return UsageError(m_console, kName, error);

  return PasswordSource::PrepareOption(parser.value(kPasswordFile), m_console, kName, wanted.password,
                                       wanted.bAskPassword);
}

// Returns -1 when the device answered the scan, else the exit status.
// `announced` gets every device that answered, the wanted one included.
int SetCommand::FindDevice(TransportSession& session, const Wanted& wanted, FoundDevice& device,
                           std::vector<AnnouncedDevice>& announced) {
  DeviceScanner scanner(session);
  scanner.SetRecorder(wanted.site.File());
  const auto exact = [&](const FoundDevice& found) { return DeviceMac(found.packet) == wanted.mac; };
  // The whole scan time: a second host answering for the MAC may come after
  // the first, and a static address is checked against every device's.
  if (!scanner.Run(wanted.scanTimeout)) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  // A change the journal could not hold is not sent.
  if (const std::optional<Message> failed = scanner.TakeRecordError()) {
    return SiteFileOption::WriteFailed(m_console, kName, *failed,
                                       QCoreApplication::translate("tarnwick-cli", "Nothing was sent."));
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
        m_console.Complain(
            QCoreApplication::translate("tarnwick-cli",
                                        "set: more than one host answers for MAC address '%1': %2. At most one of "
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
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli",
                                                  "no device spells its MAC address '%1' exactly; the device answering "
                                                  "spells it '%2' (letter case counts). Nothing was sent.")
                          .arg(wanted.mac, differentCase.join(QStringLiteral("', '"))));
  }
  m_console.Complain(
      QCoreApplication::translate("tarnwick-cli",
                                  "set: no device with MAC address '%1' answered the scan within %2. Nothing was sent.")
          .arg(wanted.mac, MessageText(SecondsMessage(Milliseconds(wanted.scanTimeout)))));
  return kExitNoAnswer;
}

// Returns -1 with the request built (no password yet), else the exit status.
int SetCommand::BuildRequest(const Wanted& wanted, const FoundDevice& device,
                             const std::vector<AnnouncedDevice>& announced,
                             const std::vector<NetworkCard>& sendingCards, SettingsRequest& settings) {
  const DevicePacket& record = device.packet;
  settings = RequestForDevice(record, wanted);
  if (settings.bServerUnsupported) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli",
                                                  "the device is a %1, a model without server settings: "
                                                  "--server-ip and --server-port cannot be used. Nothing was sent.")
                          .arg(QString::fromStdString(ModelText(record.model, record.modelSuffix))));
  }
  // Addresses under DHCP were refused with the options (AddressesGivenForDhcp).
  if (settings.invalid) {
    return UsageError(
        m_console, kName,
        MessageText(*settings.invalid) + QCoreApplication::translate("tarnwick-cli", " Nothing was sent."));
  }
  const ChangeRequest& request = settings.request;
  if (IpModeOf(request.ipType) == IpMode::Static && !wanted.bForce) {
    QStringList reasons;
    for (const Message& reason : ReachabilityWarnings(request, record.macAddress.view(), announced, sendingCards)) {
      reasons << MessageText(reason);
    }
    if (!reasons.isEmpty()) {
      for (const QString& reason : reasons) m_console.Complain(QStringLiteral("set: ") + reason);
      return UsageError(m_console, kName,
                        QCoreApplication::translate("tarnwick-cli",
                                                    "the static setting would leave the device unreachable; "
                                                    "--force sends it anyway. Nothing was sent."));
    }
  }
  const RequestBuild build = BuildSetNetworkRequest(record.macAddress.view(), request);
  if (!build.ok()) {
    // Only the device's own MAC text can be too long here: the values were
    // checked already and the error names the field, never its content.
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "cannot build the request: %1. Nothing was sent.")
                          .arg(MessageText(*build.error)));
  }
  return -1;
}

int SetCommand::CardGone(const std::string& cardName) {
  m_console.Complain(QStringLiteral("set: ") + MessageText(CardGoneMessage(cardName)));
  return kExitSocketFailure;
}

// A device outside every card's network is told of, not refused: giving it
// an address in one of them is often the very reason for the change.
void SetCommand::NoteOutsideNetworks(const FoundDevice& device) {
  const std::vector<NetworkCard> cards = m_access.Cards();
  if (ReachOf(device, cards) != Reach::No) return;
  m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                 "set: note: the device's address %1 is outside this "
                                                 "computer's networks (%2); it can still be changed, and an "
                                                 "address in one of them makes it reachable.")
                         .arg(VisibleWireText(device.packet.ipAddress.view()),
                              QString::fromStdString(CardsText(CardsJudging(device.interfaceIndex, cards)))));
}

int SetCommand::Change(TransportSession& session, Wanted& wanted, const FoundDevice& device, SettingsRequest& settings,
                       const std::string& cardName) {
  SessionChangeHost host(session, m_console);
  SteadyClock clock;
  tarnwick::Change change(host, clock, {Milliseconds(wanted.answerTimeout), Milliseconds(wanted.scanTimeout)});
  change.SetRecorder(wanted.site.File(), ChangeSource::Set);
  session.SetHandler([&](const ReceivedPacket& received) { change.OnPacket(received); });
  ChangeRequest request = settings.request;
  request.password = wanted.password;
  WipeSecret(wanted.password);
  bool ok = change.Start({device.packet.macAddress.str(), device.source.toStdString(), settings.bServerSettings,
                          device.interfaceIndex, cardName},
                         request, device.packet);
  if (ok) {
    // The change ends its own waits; the deadline only bounds a clock that
    // stopped.
    const double longest = wanted.answerTimeout + wanted.scanTimeout + 1.0;
    ok = session.Wait(
        QDeadlineTimer(static_cast<qint64>(longest * 1000.0), Qt::PreciseTimer), [&] { return change.Done(); },
        [&] { change.Poll(); });
  }
  session.SetHandler({});
  const ChangeResult result = change.Result();
  const int status = Report(change, result, ok, session);
  // The device has changed (or not) as said; the journal does not hold it.
  return result.recordError ? kExitSiteFile : status;
}

int SetCommand::Report(const tarnwick::Change& change, const ChangeResult& result, bool ok, TransportSession& session) {
  if (!ok || result.bRescanNotSent || result.outcome == ChangeOutcome::NotSent) {
    if (change.Engine().BuildError()) {
      return UsageError(m_console, kName,
                        QCoreApplication::translate("tarnwick-cli", "cannot build the request: %1. Nothing was sent.")
                            .arg(MessageText(*change.Engine().BuildError())));
    }
    if (change.Engine().CardError()) {
      m_console.Complain(QStringLiteral("set: ") + MessageText(ChangeResultMessage(result)));
      return kExitSocketFailure;
    }
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  // The words are the change's; where they go and the exit status are set's.
  const QString text = MessageText(ChangeResultMessage(result));
  switch (result.outcome) {
    case ChangeOutcome::Refused:
      m_console.Err(text + QLatin1Char('\n'));
      return kExitRefused;
    case ChangeOutcome::Confirmed:
    case ChangeOutcome::NotConfirmed:
      break;
    case ChangeOutcome::Conflict:
      // Neither side is shown as the device: one of them is another host.
      m_console.Complain(QStringLiteral("set: ") + text);
      return kExitNotConfirmed;
    default:
      m_console.Complain(QStringLiteral("set: ") + text);
      return kExitNoAnswer;
  }
  if (result.after) {
    m_console.Out(FormatDevices({FoundDevice{*result.after, QString::fromStdString(result.afterSender)}},
                                ScanFormat::Table, m_access.Cards()));
  }
  if (result.outcome == ChangeOutcome::Confirmed) {
    m_console.Err(text + QLatin1Char('\n'));
    return kExitOk;
  }
  m_console.Complain(QStringLiteral("set: ") + text);
  return kExitNotConfirmed;
}

}  // namespace tarnwick::cli
