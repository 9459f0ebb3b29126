#pragma once

#include <QDialog>
#include <vector>

#include "core/plan/AddressRange.h"
#include "core/plan/PlanCheck.h"
#include "core/protocol/NetworkCard.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarnwick {

class CIpAddressEdit;

// "Assign Addresses": static addresses for several selected devices, one
// each from a start address up (AssignAddresses), with a preview of every
// row and the plan check's verdict on it (CheckPlan against every device
// of the list: reachability, an address another device announces, two rows
// with one address, addresses outside this computer's networks), updated
// as the boxes change.
//
// The dialog works on a snapshot taken when it opens: the selected
// devices in list order and every device of the list. It sends nothing
// itself: Apply hands its rows to the plan dialog (applyRequested), which
// scans, checks again and runs them with its progress, pause and report;
// Save as Plan hands them over to be written as a plan file
// (savePlanRequested). Both need rows without problems and a range that
// fits. Widgets are named for tests: startAddress, subnetMask, gateway,
// serverAddress, serverPort, assignOrder, rangeStatus, assignTable,
// assignApplyButton, assignSaveButton, assignCancelButton.
class CDlgAssignAddresses : public QDialog {
  Q_OBJECT

 public:
  CDlgAssignAddresses(std::vector<DevicePacket> selected, std::vector<SurveyedDevice> everyone,
                      std::vector<NetworkCard> sendingCards, QWidget* parent = nullptr);
  ~CDlgAssignAddresses() override;

  // The rows as the boxes give them now (empty while the range has a fault).
  const std::vector<PlanRow>& Rows() const { return m_assigned.rows; }
  const PlanCheck& Check() const { return m_check; }

 signals:
  void applyRequested(const std::vector<PlanRow>& rows);
  void savePlanRequested(const std::vector<PlanRow>& rows);

 private:
  void BuildControls();
  void ChooseFirstSize();
  void Update();
  void FillTable();
  bool ReadPort(std::optional<std::uint16_t>& port) const;

  CIpAddressEdit* m_editStart = nullptr;
  CIpAddressEdit* m_editMask = nullptr;
  CIpAddressEdit* m_editGateway = nullptr;
  CIpAddressEdit* m_editServer = nullptr;
  QLineEdit* m_editPort = nullptr;
  QComboBox* m_comboOrder = nullptr;
  QLabel* m_labelStatus = nullptr;
  QTableWidget* m_table = nullptr;
  QPushButton* m_btnApply = nullptr;
  QPushButton* m_btnSave = nullptr;
  QPushButton* m_btnCancel = nullptr;

  std::vector<DevicePacket> m_selected;
  std::vector<SurveyedDevice> m_everyone;
  std::vector<NetworkCard> m_sendingCards;
  AssignedAddresses m_assigned;
  PlanCheck m_check;
};

}  // namespace tarnwick
