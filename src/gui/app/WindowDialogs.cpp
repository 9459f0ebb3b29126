#include "gui/app/WindowDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>
#include <utility>
#include <vector>

#include "core/plan/PlanTemplate.h"
#include "core/scan/ScanController.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/ScanControls.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowServices.h"
#include "gui/site/SiteSession.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ScreenFit.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/listview/DeviceListMenus.h"
#include "gui/plan/AssignTexts.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/CDlgAssignAddresses.h"
#include "gui/plan/HandoverSave.h"
#include "gui/plan/PlanTexts.h"
#include "net/DeviceRecords.h"
#include "net/MessageText.h"
#include "net/TimeText.h"
#include "net/WireText.h"
#include "tarnwick/Version.h"

namespace tarnwick {

WindowDialogs::WindowDialogs(QWidget& window, ScanController& controller, ITransport& transport, IClock& clock,
                             DeviceListMenus& list, ScanControls& controls,
                             std::function<bool(const std::string& url)> openWebPage)
    : QObject(&window),
      m_window(window),
      m_controller(controller),
      m_transport(transport),
      m_clock(clock),
      m_list(list),
      m_controls(controls),
      m_openWebPage(std::move(openWebPage)) {}

WindowDialogs::~WindowDialogs() = default;

void WindowDialogs::OpenAbout() {
  auto* about = new CAboutDlg(&m_window);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->open();
}

// The controller learns of the closing through the callback, not from this function's return.
void WindowDialogs::ShowMessageBox(const Message& text) {
  MessageBoxes::Warn(&m_window, MessageText(text), [this] { m_controller.OnMessageBoxClosed(); });
}

bool WindowDialogs::OpenWebPage(const std::string& url) {
  if (m_openWebPage) return m_openWebPage(url);
  // A browser that fails to start after all says so as openUrl's false
  // does, naming the address to copy.
  return OpenInBrowser(QString::fromStdString(url), m_window, [this, url] {
    m_controller.SetStatusText({MessageId::NoBrowser, {url}});
  });
}

// --- Set Network -------------------------------------------------------------------

bool WindowDialogs::OpenSetNetwork() {
  // Nothing opens without a selected row. The dialog works on a copy of the
  // row's record: a rescan while it is open empties the table, not the form.
  const int row = m_controller.Table().FindRow(m_controller.SelectedDeviceMac());
  if (row < 0 || m_controller.SelectedDeviceMacs().size() > 1) return false;
  auto* dialog = new CDlgAutoSet(m_controller.Table().Row(row), m_controller, &m_window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const std::string mac = m_controller.SelectedDeviceMac();
  // The device refused the values sent last time: the dialog starts from
  // them (never from a password) so that one mistyped box is one fix.
  if (const auto it = m_refusedValues.find(mac); it != m_refusedValues.end()) {
    const auto& refusal = it->second.refusal;
    dialog->StartFromTypedValues(it->second.form, refusal ? MessageText(*refusal) : QString());
  }
  connect(dialog, &QDialog::finished, this, [this, dialog, mac](int result) {
    m_controller.OnSetNetworkClosed();
    OnSetNetworkFinished(mac, dialog->TypedValues(), result == QDialog::Accepted);
    emit setNetworkClosed();
  });
  m_controller.OnSetNetworkOpened();
  dialog->open();
  return true;
}

// A cancelled dialog changes nothing, so values from an earlier request stay stored. Accepted
// values replace those for the same address, with no refusal yet because the answer is still to
// come.
void WindowDialogs::OnSetNetworkFinished(const std::string& mac, const SetNetworkForm& typed, bool accepted) {
  // Accepted: the request went out with these values.
  if (accepted) m_sentValues[mac] = TypedValues{typed, std::nullopt};
}

void WindowDialogs::ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) {
  if (applied) {
    m_refusedValues.erase(mac);
    return;
  }
  const auto sent = m_sentValues.find(mac);
  if (sent != m_sentValues.end()) m_refusedValues[mac] = TypedValues{sent->second.form, error};
}

// The scan after a confirmed change has ended with the device in the list.
// Waiting for the end lets every other device answer first: a selected row
// stops the list from taking announcements.
void WindowDialogs::ShowChangeConfirmed(const std::string& mac) {
  const int row = m_controller.Table().FindRow(mac);
  if (row < 0 || !m_list.SelectDevice(mac)) return;
  m_controls.ShowStatus(texts::SettingsApplied(m_list.CellString(row, kColumnMac)));
}

// --- Device Information ------------------------------------------------------------

void WindowDialogs::OpenDeviceInfo(const DevicePacket& packet) {
  auto* dialog = new CDlgDeviceInfo([this](const QString& text) { m_controls.ShowStatusLine(text); }, &m_window);
  dialog->SetPacket(packet);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::finished, this,
          [this](int result) { m_controller.OnDeviceInfoClosed(result == QDialog::Accepted); });
  dialog->open();
}

// The row comes from the list itself, not from the controller's selected address as in
// OpenSetNetwork. Nothing opens unless a single row is selected.
void WindowDialogs::ShowSelectedDetails() {
  const int row = m_list.SelectedTableRow();
  if (row < 0 || m_list.SelectedTableRows().size() > 1) return;
  // The row's record in the Device Information dialog; only looking, so
  // the scan is not told and nothing is sent.
  auto* dialog = new CDlgDeviceInfo({}, &m_window);
  dialog->SetPacket(m_controller.Table().Row(row));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// --- Save List As -----------------------------------------------------------------

void WindowDialogs::SaveListAs() {
  auto* dialog = new QFileDialog(&m_window, texts::SaveListCaption());
  dialog->setObjectName(QStringLiteral("saveListDialog"));
  FitToScreen(*dialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // Both filter texts are kept because the chosen format is recognised by comparing the dialog's
  // selected filter with them, so the same strings must be used throughout.
  const QString csv = texts::CsvFiles();
  const QString json = texts::JsonFiles();
  dialog->setNameFilters({csv, json});
  // The name is offered without a suffix: the file type chosen adds its
  // own (before the dialog asks about replacing a file). A name typed with
  // .csv or .json keeps it and is written so.
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  // The default suffix has to follow the filter. It starts as csv because the CSV filter is first
  // in the list.
  connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, json](const QString& filter) {
    dialog->setDefaultSuffix(filter == json ? QStringLiteral("json") : QStringLiteral("csv"));
  });
  dialog->selectFile(QStringLiteral("tarnwick-devices-%1")
                         .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
  connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, json](const QString& chosen) {
    QString path = chosen;
    // A typed .csv or .json decides the format, whatever the filter says: "list.JSON" under the
    // CSV filter is written as JSON. Lower case is used for the comparison alone, and the path
    // keeps its spelling.
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool asJson = dialog->selectedNameFilter() == json;
    if (suffix == QLatin1String("json") || suffix == QLatin1String("csv")) {
      asJson = suffix == QLatin1String("json");
    } else {
      // Reached for a name with some other ending. "office.v2" already has a suffix, so the dialog
      // adds none, and under the JSON filter it becomes "office.v2.json".
      path += asJson ? QStringLiteral(".json") : QStringLiteral(".csv");
    }
    ExportList(path, asJson ? ListFormat::Json : ListFormat::Csv);
  });
  dialog->open();
}

// The list export, the plan and the handover report all take their devices from here, so they hold
// the same rows in the same order.
std::vector<FoundDevice> WindowDialogs::ShownDevices() const {
  const DeviceTable& table = m_controller.Table();
  std::vector<FoundDevice> devices;
  for (const int row : m_list.ShownTableRows()) {
    // The card the list shows for the row, by its index as the records
    // name it: the one holding its address, or the one it came in by.
    int cardIndex = 0;
    // Cards are matched by interface name. The index stays 0 when no card has that name, and the
    // last match counts if several do.
    for (const NetworkCard& card : m_controller.Cards()) {
      if (card.name == table.Interface(row)) cardIndex = card.index;
    }
    devices.push_back({table.Row(row), QString::fromStdString(table.Sender(row)), cardIndex});
  }
  SortByIpAddress(devices);
  return devices;
}

QString WindowDialogs::ListDocument(ListFormat format, const QDateTime& date) const {
  const std::vector<FoundDevice> devices = ShownDevices();
  const std::vector<NetworkCard>& cards = m_controller.Cards();
  if (format == ListFormat::Csv) return FormatDeviceRecords(devices, RecordFormat::Csv, cards);
  QStringList interfaces;
  for (const NetworkCard& card : m_controller.SendingCards()) {
    interfaces << JsonObject({{QStringLiteral("name"), QString::fromStdString(card.name)},
                              {QStringLiteral("address"), QString::fromStdString(card.AddressText())}});
  }
  return QStringLiteral(
             "{\n  \"program\": %1,\n  \"version\": %2,\n  \"date\": %3,\n  \"interfaces\": [%4],\n"
             "  \"devices\": %5}\n")
      .arg(JsonString(QStringLiteral("tarnwick")), JsonString(QStringLiteral(TARNWICK_VERSION)),
           JsonString(TimeText(date)), interfaces.join(QStringLiteral(", ")),
           FormatDeviceRecords(devices, RecordFormat::Json, cards));
}

bool WindowDialogs::ExportList(const QString& path, ListFormat format) {
  return WriteFile(path, ListDocument(format, QDateTime::currentDateTime()),
                   texts::ListSaved(QDir::toNativeSeparators(path), m_list.ShownRowCount()));
}

bool WindowDialogs::WriteFile(const QString& path, const QString& text, const QString& saved) {
  // Written whole or not at all: a failed save leaves an older file as it was.
  QSaveFile file(path);
  // Encoded before writing because write() counts bytes, not characters: "ü" is one character but
  // two bytes, so comparing with the text's length would report a false failure.
  const QByteArray bytes = text.toUtf8();
  // The order matters: open, write everything, then commit. QSaveFile writes to a temporary file
  // and puts it in place at commit(), so leaving after an earlier failure discards the new data. A
  // short write counts as a failure.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    MessageBoxes::Warn(&m_window, texts::CannotSaveList(QDir::toNativeSeparators(path), file.errorString()));
    return false;
  }
  m_controls.ShowStatus(saved);
  return true;
}

// --- Save as Plan -------------------------------------------------------------------

void WindowDialogs::SaveAsPlan() {
  auto* dialog = new QFileDialog(&m_window, texts::SavePlanCaption(), QString(), texts::CsvFiles());
  dialog->setObjectName(QStringLiteral("savePlanDialog"));
  FitToScreen(*dialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->selectFile(
      QStringLiteral("tarnwick-plan-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
  connect(dialog, &QFileDialog::fileSelected, this, &WindowDialogs::ExportPlan);
  dialog->open();
}

bool WindowDialogs::ExportPlan(const QString& path) {
  // Every shown device's row with the values it has now: the plan asks for
  // nothing until its cells are edited (Apply Plan reads it as it is).
  std::vector<PlanRow> rows;
  // Rows follow the numeric address order of ShownDevices. With no device shown, the plan is still
  // written, without device rows.
  for (const FoundDevice& device : ShownDevices()) rows.push_back(CurrentValuesRow(device.packet));
  return WriteFile(path, QString::fromStdString(PlanCsv(rows)),
                   texts::PlanSaved(QDir::toNativeSeparators(path), static_cast<int>(rows.size())));
}

// --- Save Handover Report -----------------------------------------------------------

void WindowDialogs::SaveHandoverReport() {
  HandoverSave::Start(
      m_window, QString(),
      [this] {
        report::HandoverReport handover;
        handover.date = QDateTime::currentDateTime();
        handover.program = HandoverSave::ProgramText();
        handover.cards =
            report::CardLines(m_controller.SendingCards(), QString::fromStdString(m_controller.FixedDestination()));
        handover.devices = report::DeviceLines(ShownDevices());
        return handover;
      },
      [this](const QString& status) { m_controls.ShowStatus(status); }, SiteName());
}

QString WindowDialogs::SiteName() const { return m_site != nullptr ? m_site->Name() : QString(); }

void WindowDialogs::GiveSite(CDlgApplyPlan& dialog, bool assigned) const {
  // A read-only site file records nothing; its name still heads the report.
  SiteFile* file = m_site != nullptr && !m_site->ReadOnly() ? m_site->File() : nullptr;
  dialog.SetSite(file, assigned ? ChangeSource::Assign : ChangeSource::Plan, SiteName());
}

// --- Apply Plan ---------------------------------------------------------------------

void WindowDialogs::OnApplyPlan() {
  auto* files = new QFileDialog(&m_window, PlanTexts::OpenCaption(), QString(), PlanTexts::CsvFilter());
  files->setObjectName(QStringLiteral("planFileDialog"));
  FitToScreen(*files);
  files->setAcceptMode(QFileDialog::AcceptOpen);
  files->setFileMode(QFileDialog::ExistingFile);
  files->setAttribute(Qt::WA_DeleteOnClose);
  connect(files, &QFileDialog::fileSelected, this, &WindowDialogs::OpenPlan);
  files->open();
}

void WindowDialogs::OpenPlan(const QString& path) {
  auto* dialog = new CDlgApplyPlan(path, m_controller, m_transport, m_clock, &m_window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  GiveSite(*dialog, false);
  if (dialog->Runner() != nullptr) {
    // The plan's run changed devices, or its scan took the answers: the
    // list is made anew.
    connect(dialog, &QDialog::finished, this, [this] { m_controller.OnScan(); });
  }
  dialog->open();
}

void WindowDialogs::OpenPlanRows(std::vector<PlanRow> rows, const QString& source) {
  auto* dialog = new CDlgApplyPlan(std::move(rows), source, m_controller, m_transport, m_clock, &m_window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  GiveSite(*dialog, true);
  connect(dialog, &QDialog::finished, this, [this] { m_controller.OnScan(); });
  dialog->open();
}

// --- Assign Addresses ---------------------------------------------------------------

bool WindowDialogs::OpenAssignAddresses() {
  const std::vector<int> rows = m_list.SelectedTableRows();
  if (rows.size() < 2) return false;
  // A snapshot: the dialog's preview does not move while it is open, and
  // the plan dialog scans afresh before anything is sent.
  const DeviceTable& table = m_controller.Table();
  std::vector<DevicePacket> selected;
  for (const int row : rows) {
    if (row >= 0) selected.push_back(table.Row(row));
  }
  std::vector<SurveyedDevice> everyone;
  for (int row = 0; row < table.RowCount(); ++row) {
    everyone.push_back({table.Row(row), table.Sender(row), table.OtherSender(row), table.SenderCard(row)});
  }
  auto* dialog =
      new CDlgAssignAddresses(std::move(selected), std::move(everyone), m_controller.SendingCards(), &m_window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &CDlgAssignAddresses::applyRequested, this, [this](const std::vector<PlanRow>& planned) {
    OpenPlanRows(planned, AssignTexts::AssignedSource(static_cast<int>(planned.size())));
  });
  connect(dialog, &CDlgAssignAddresses::savePlanRequested, this,
          [this, dialog](const std::vector<PlanRow>& planned) { SaveAssignedPlan(*dialog, planned); });
  dialog->open();
  return true;
}

// The chooser is a child of the given parent: it blocks that window while open and is destroyed
// with it.
void WindowDialogs::SaveAssignedPlan(QWidget& parent, const std::vector<PlanRow>& rows) {
  auto* files = new QFileDialog(&parent, texts::SavePlanCaption(), QString(), texts::CsvFiles());
  files->setObjectName(QStringLiteral("saveAssignedPlanDialog"));
  FitToScreen(*files);
  files->setAttribute(Qt::WA_DeleteOnClose);
  files->setAcceptMode(QFileDialog::AcceptSave);
  files->setDefaultSuffix(QStringLiteral("csv"));
  files->selectFile(QStringLiteral("tarnwick-addresses-%1")
                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
  // The rows are captured by copy. This function has returned long before a file is chosen, and
  // the reference it was given may no longer be valid then.
  connect(files, &QFileDialog::fileSelected, this, [this, rows](const QString& path) { ExportRows(path, rows); });
  files->open();
}

// Writes the given rows in their given order, unlike ExportPlan, which builds its rows from the
// list.
bool WindowDialogs::ExportRows(const QString& path, const std::vector<PlanRow>& rows) {
  return WriteFile(path, QString::fromStdString(PlanCsv(rows)),
                   texts::PlanSaved(QDir::toNativeSeparators(path), static_cast<int>(rows.size())));
}

}  // namespace tarnwick
