#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/config/SetNetworkForm.h"
#include "core/plan/PlanParser.h"
#include "core/protocol/DevicePacket.h"
#include "net/DeviceRecords.h"

class QDateTime;
class QWidget;

namespace tarnwick {

class CDlgApplyPlan;
class DeviceListMenus;
class IClock;
class ITransport;
class ScanController;
class ScanControls;
class SiteSession;

// The boxes and dialogs the main window opens, all window-modal with
// open(): Set Network (remembering the values sent to each device and
// offering refused ones again), the Device Information dialog, the about
// box, Save List As and the plan dialog, and the browser. A dialog's end
// comes back in a slot.
class WindowDialogs : public QObject {
  Q_OBJECT

 public:
  enum class ListFormat { Csv, Json };

  // `openWebPage` opens a web address instead of the desktop's browser
  // (empty: OpenInBrowser).
  // The plan dialogs run on `clock`, the window's.
  WindowDialogs(QWidget& window, ScanController& controller, ITransport& transport, IClock& clock,
                DeviceListMenus& list, ScanControls& controls,
                std::function<bool(const std::string& url)> openWebPage = {});
  ~WindowDialogs() override;

  // The window's site file (may be closed): the plan dialogs record into
  // it and the handover report takes its name.
  void SetSite(SiteSession* site) { m_site = site; }

  void OpenAbout();
  // A box with the warning icon; the controller is told when it closes.
  void ShowMessageBox(const Message& text);
  // Opens a web address; false when no browser could be started. One that
  // fails to start later says so on the status line, naming the address.
  bool OpenWebPage(const std::string& url);

  // Set Network on the selected device; false when nothing opened.
  bool OpenSetNetwork();
  // The change of the device `mac` ended confirmed or refused (see IScanView).
  void ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error);
  // The scan after a confirmed change of the device `mac` is done: its row
  // is selected (as a click would) and the status line says so.
  void ShowChangeConfirmed(const std::string& mac);

  // The Device Information dialog: for an answer (the controller is told
  // when it closes), or on the selected row's record, only looking.
  void OpenDeviceInfo(const DevicePacket& packet);
  void ShowSelectedDetails();

  void SaveListAs();
  bool ExportList(const QString& path, ListFormat format);
  QString ListDocument(ListFormat format, const QDateTime& date) const;
  // Save as Plan: a file dialog, then ExportPlan.
  void SaveAsPlan();
  bool ExportPlan(const QString& path);
  // Save Handover Report on the rows the list shows (gui/plan/HandoverSave).
  void SaveHandoverReport();

  void OnApplyPlan();
  void OpenPlan(const QString& path);
  // The plan dialog on rows made here (Assign Addresses); `source` names them.
  void OpenPlanRows(std::vector<PlanRow> rows, const QString& source);

  // Assign Addresses on the selected rows (two or more); false when
  // nothing opened. The dialog gets a snapshot of the selected devices
  // and of the whole list, taken now.
  bool OpenAssignAddresses();
  // Save as Plan of the Assign Addresses dialog: a file dialog, then the rows.
  void SaveAssignedPlan(QWidget& parent, const std::vector<PlanRow>& rows);
  bool ExportRows(const QString& path, const std::vector<PlanRow>& rows);

 signals:
  // The Set Network dialog closed; its change may be under way now.
  void setNetworkClosed();

 private:
  // The open site's name; empty without one.
  QString SiteName() const;
  // The plan dialog records into the open site and names it.
  void GiveSite(CDlgApplyPlan& dialog, bool assigned) const;
  // The rows the list shows, as tarnwick-cli orders them (numeric IP).
  std::vector<FoundDevice> ShownDevices() const;
  // Writes `text` whole or not at all; says on the status line how many
  // devices went to `path` (`saved`), or in a box why nothing did.
  bool WriteFile(const QString& path, const QString& text, const QString& saved);
  void OnSetNetworkFinished(const std::string& mac, const SetNetworkForm& typed, bool accepted);

  QWidget& m_window;
  ScanController& m_controller;
  ITransport& m_transport;
  IClock& m_clock;
  DeviceListMenus& m_list;
  ScanControls& m_controls;
  std::function<bool(const std::string&)> m_openWebPage;
  SiteSession* m_site = nullptr;
  // Set Network: the values last sent to each device, and those to offer
  // again because the device refused them (with its answer). Never the
  // password.
  struct TypedValues {
    SetNetworkForm form;
    std::optional<Message> refusal;
  };
  std::map<std::string, TypedValues> m_sentValues;
  std::map<std::string, TypedValues> m_refusedValues;
};

}  // namespace tarnwick
