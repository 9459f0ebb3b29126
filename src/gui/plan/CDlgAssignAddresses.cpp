#include "gui/plan/CDlgAssignAddresses.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/protocol/PortOption.h"
#include "core/scan/DeviceTable.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/Named.h"
#include "gui/common/ScreenFit.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/plan/AssignTexts.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// The order matches the header labels in BuildControls. FillTable fits the columns before
// kAssignCheck to their texts and leaves that one to stretch, so a new column belongs before it;
// kAssignColumns is the count and stays last.
enum AssignColumn : int { kAssignMac, kAssignModel, kAssignCurrent, kAssignNew, kAssignCheck, kAssignColumns };

// Leaving out Qt::ItemIsEditable keeps the cell read-only. The tooltip repeats the text for cells
// cut short by their column. The table owns the item once setItem gets it.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(text);
  return item;
}

QString Address(const Octets& octets) { return QString::fromStdString(FormatDottedQuad(octets)); }

// A label's text as a screen reader's name: without its access key, in
// either spelling ("&Start address:", "시작 주소(&S):"), and without the colon.
QString PlainLabel(QString label) {
  // The bracketed form goes first: "시작 주소(&S):" becomes "시작 주소:" and then loses its colon. With
  // the bare ampersand removed first, the pattern would no longer match and "(S)" would stay in
  // the name.
  label.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
  if (label.endsWith(QLatin1Char(':'))) label.chop(1);
  return label.trimmed();
}

// The plan check's verdict on a row, as the preview says it.
QString Verdict(const PlannedChange& change) {
  // Problems win and are all listed. A row that is ok() gets one text only: unchanged comes before
  // outside the networks, and outside before ready. The outside text is a remark on a row that is
  // ok(), so FillTable does not paint it red.
  if (!change.ok()) {
    QStringList problems;
    for (const Message& problem : change.problems) problems << MessageText(problem);
    return problems.join(QStringLiteral("; "));
  }
  if (change.bUnchanged) return AssignTexts::AlreadySo();
  if (change.outside) return MessageText(*change.outside);
  return AssignTexts::Ready();
}

}  // namespace

CDlgAssignAddresses::CDlgAssignAddresses(std::vector<DevicePacket> selected, std::vector<SurveyedDevice> everyone,
                                         std::vector<NetworkCard> sendingCards, QWidget* parent)
    : QDialog(parent),
      m_selected(std::move(selected)),
      m_everyone(std::move(everyone)),
      m_sendingCards(std::move(sendingCards)) {
  setObjectName(QStringLiteral("CDlgAssignAddresses"));
  setWindowTitle(AssignTexts::Caption());
  FitToScreen(*this);
  // setWindowFlags replaces the whole set, so the close and maximize buttons have to be named here
  // to appear.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  NameSizeGrip(*this);
  BuildControls();
  // A start from the first device's own values: the preview shows a range
  // at once, and the operator types over what is to change.
  if (!m_selected.empty()) {
    m_editStart->SetAddress(ReadDottedQuad(m_selected.front().ipAddress.view()));
    m_editMask->SetAddress(ReadDottedQuad(m_selected.front().subnetMask.view()));
  }
  // Needed even when no box was filled above, as with an empty selection: it sets the status, the
  // table and the buttons for the first time. It comes before ChooseFirstSize so that the size
  // hint is taken from filled controls.
  Update();
  ChooseFirstSize();
}

CDlgAssignAddresses::~CDlgAssignAddresses() = default;

void CDlgAssignAddresses::BuildControls() {
  auto* intro = new QLabel(AssignTexts::Devices(static_cast<int>(m_selected.size())), this);
  intro->setWordWrap(true);

  // Makes an address box and its label together; the label goes out through `caption` because the
  // grid places the two separately. Its access key leads to the box's first field. Each field
  // reports its own changes, so a half-typed address refreshes the preview too. From here on no
  // field may change its text until the status label, table and buttons exist.
  const auto addressBox = [this](const char* name, const QString& label, QLabel*& caption) {
    auto* box = Named(new CIpAddressEdit(this), name);
    box->SetLabel(PlainLabel(label));
    caption = new QLabel(label, this);
    caption->setBuddy(box->Field(0));
    for (int i = 0; i < CIpAddressEdit::kFields; ++i) {
      connect(box->Field(i), &QLineEdit::textChanged, this, &CDlgAssignAddresses::Update);
    }
    return box;
  };
  QLabel* startLabel = nullptr;
  QLabel* maskLabel = nullptr;
  QLabel* gatewayLabel = nullptr;
  QLabel* serverLabel = nullptr;
  m_editStart = addressBox("startAddress", AssignTexts::StartAddress(), startLabel);
  m_editMask = addressBox("subnetMask", AssignTexts::SubnetMask(), maskLabel);
  m_editGateway = addressBox("gateway", AssignTexts::Gateway(), gatewayLabel);
  m_editServer = addressBox("serverAddress", AssignTexts::ServerAddress(), serverLabel);
  m_editPort = Named(new QLineEdit(this), "serverPort");
  m_editPort->setMaxLength(5);
  // Digits only, and no more than five of them, which still lets 99999 through; ReadPort checks
  // the range. An empty box passes as well.
  m_editPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editPort));
  m_editPort->setAccessibleName(PlainLabel(AssignTexts::ServerPort()));
  auto* portLabel = new QLabel(AssignTexts::ServerPort(), this);
  portLabel->setBuddy(m_editPort);
  m_comboOrder = Named(new QComboBox(this), "assignOrder");
  NameComboBox(*m_comboOrder, PlainLabel(AssignTexts::Order()));
  // Each entry carries its AssignOrder as item data, which Update reads instead of the index, so
  // entries can be moved without touching Update. The index signal is connected only at the end of
  // BuildControls: adding the first item moves the index from -1 to 0, which would run Update
  // before the table exists.
  m_comboOrder->addItem(AssignTexts::OrderList(), static_cast<int>(AssignOrder::List));
  m_comboOrder->addItem(AssignTexts::OrderMac(), static_cast<int>(AssignOrder::Mac));
  m_comboOrder->addItem(AssignTexts::OrderAddress(), static_cast<int>(AssignOrder::CurrentAddress));
  auto* orderLabel = new QLabel(AssignTexts::Order(), this);
  orderLabel->setBuddy(m_comboOrder);
  auto* keepNote = new QLabel(AssignTexts::KeepNote(), this);
  keepNote->setWordWrap(true);

  auto* form = new QGridLayout;
  form->addWidget(startLabel, 0, 0);
  form->addWidget(m_editStart, 0, 1);
  form->addWidget(maskLabel, 1, 0);
  form->addWidget(m_editMask, 1, 1);
  form->addWidget(gatewayLabel, 2, 0);
  form->addWidget(m_editGateway, 2, 1);
  form->addWidget(serverLabel, 0, 3);
  form->addWidget(m_editServer, 0, 4);
  form->addWidget(portLabel, 1, 3);
  form->addWidget(m_editPort, 1, 4);
  form->addWidget(orderLabel, 2, 3);
  form->addWidget(m_comboOrder, 2, 4);
  // Column 2 holds no widget and is a 24 pixel gap between the two groups of boxes; the empty
  // column 5 takes the spare width.
  form->setColumnMinimumWidth(2, 24);
  form->setColumnStretch(5, 1);

  m_labelStatus = Named(new QLabel(this), "rangeStatus");
  // Keeps Qt from guessing that a status text is markup.
  m_labelStatus->setTextFormat(Qt::PlainText);
  m_labelStatus->setWordWrap(true);

  m_table = Named(new QTableWidget(0, kAssignColumns, this), "assignTable");
  m_table->setHorizontalHeaderLabels({AssignTexts::ColumnMac(), AssignTexts::ColumnModel(),
                                      AssignTexts::ColumnCurrent(), AssignTexts::ColumnNew(),
                                      AssignTexts::ColumnCheck()});
  m_table->verticalHeader()->hide();
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setWordWrap(false);
  m_table->horizontalHeader()->setSectionResizeMode(kAssignCheck, QHeaderView::Stretch);
  m_table->setAccessibleName(AssignTexts::TableName());

  m_btnApply = Named(new QPushButton(AssignTexts::Apply(), this), "assignApplyButton");
  m_btnSave = Named(new QPushButton(AssignTexts::SaveAsPlan(), this), "assignSaveButton");
  m_btnCancel = Named(new QPushButton(AssignTexts::Cancel(), this), "assignCancelButton");
  // Enter in a box must not start anything by itself.
  for (QPushButton* button : {m_btnApply, m_btnSave, m_btnCancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnApply);
  buttons->addWidget(m_btnSave);
  buttons->addStretch(1);
  buttons->addWidget(m_btnCancel);

  auto* main = new QVBoxLayout(this);
  main->addWidget(intro);
  main->addLayout(form);
  main->addWidget(keepNote);
  main->addWidget(m_labelStatus);
  main->addWidget(m_table, 1);
  main->addLayout(buttons);

  connect(m_editPort, &QLineEdit::textChanged, this, &CDlgAssignAddresses::Update);
  connect(m_comboOrder, &QComboBox::currentIndexChanged, this, &CDlgAssignAddresses::Update);
  // The rows are copied before accept() because ending the dialog runs whatever is connected to
  // its finished signal, and applyRequested must carry the rows the operator saw. The dialog is
  // already hidden when the signal goes out.
  connect(m_btnApply, &QPushButton::clicked, this, [this] {
    const std::vector<PlanRow> rows = m_assigned.rows;
    accept();
    emit applyRequested(rows);
  });
  // Saving leaves the dialog open, so the same range can still be applied or changed.
  connect(m_btnSave, &QPushButton::clicked, this, [this] { emit savePlanRequested(m_assigned.rows); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Room for the form and some ten rows, never more than most of the screen.
void CDlgAssignAddresses::ChooseFirstSize() {
  // The size hint is raised to at least 820 x 520, then cut to nine tenths of the free screen.
  // With a smaller hint and 800 x 600 free, the room is 720 x 540 and the dialog opens at 720 x
  // 520.
  QSize wanted = sizeHint().expandedTo(QSize(820, 520));
  if (const QScreen* screen = this->screen()) {
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    wanted = wanted.boundedTo(room);
  }
  resize(wanted);
}

bool CDlgAssignAddresses::ReadPort(std::optional<std::uint16_t>& port) const {
  const QString text = m_editPort->text().trimmed();
  if (text.isEmpty()) return true;
  port = ParsePortBox(ToWireText(text));
  return port.has_value();
}

void CDlgAssignAddresses::Update() {
  m_assigned = {};
  m_check = {};
  AddressRange range;
  QString status;
  const auto start = m_editStart->GetAddress();
  const auto mask = m_editMask->GetAddress();
  if (!start || !mask) {
    status = AssignTexts::NoStart();
  } else if (!ReadPort(range.serverPort)) {
    status = AssignTexts::BadPort();
  } else {
    range.start = *start;
    range.mask = *mask;
    range.gateway = m_editGateway->GetAddress();
    range.serverIp = m_editServer->GetAddress();
    const auto order = static_cast<AssignOrder>(m_comboOrder->currentData().toInt());
    m_assigned = AssignAddresses(m_selected, range, order);
    const int count = static_cast<int>(m_selected.size());
    switch (m_assigned.fault) {
      case RangeFault::MaskNotContiguous:
        status = AssignTexts::MaskNotContiguous();
        break;
      case RangeFault::PastSubnet:
        status = AssignTexts::PastSubnet(m_assigned.fitting, count,
                                         QString::fromStdString(SubnetText(AddressValue(*start), AddressValue(*mask))));
        break;
      case RangeFault::PastLastAddress:
        status = AssignTexts::PastLastAddress(m_assigned.fitting, count);
        break;
      case RangeFault::None:
        break;
    }
    if (m_assigned.ok()) {
      m_check = CheckPlan(m_assigned.rows, m_everyone, m_sendingCards);
      if (!m_assigned.rows.empty()) {
        std::vector<std::uint32_t> values;
        for (const PlanRow& row : m_assigned.rows) values.push_back(AddressValue(*row.ipAddress));
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        status = AssignTexts::Range(Address(AddressOctets(*low)), Address(AddressOctets(*high)));
      }
      if (!m_assigned.skipped.empty()) {
        QStringList skipped;
        for (const Octets& octets : m_assigned.skipped) skipped << Address(octets);
        status += QLatin1Char(' ') + AssignTexts::Skipped(skipped.join(QStringLiteral(", ")));
      }
      if (m_check.ProblemRows() > 0) status += QLatin1Char(' ') + AssignTexts::Problems(m_check.ProblemRows());
    }
  }
  m_labelStatus->setText(status);
  FillTable();
  const bool usable = m_assigned.ok() && !m_assigned.rows.empty() && m_check.ProblemRows() == 0;
  m_btnApply->setEnabled(usable);
  m_btnSave->setEnabled(usable);
}

void CDlgAssignAddresses::FillTable() {
  // Without a range the rows show the devices as they are, in list order.
  const bool ranged = !m_check.changes.empty();
  const int rows = ranged ? static_cast<int>(m_check.changes.size()) : static_cast<int>(m_selected.size());
  m_table->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const auto index = static_cast<std::size_t>(row);
    const DevicePacket* device = &m_selected[index];
    QString newAddress;
    QString verdict;
    bool problem = false;
    if (ranged) {
      const PlannedChange& change = m_check.changes[index];
      for (const DevicePacket& candidate : m_selected) {
        if (candidate.macAddress.str() == change.row.mac) device = &candidate;
      }
      newAddress = Address(*change.row.ipAddress);
      verdict = Verdict(change);
      problem = !change.ok();
    }
    m_table->setItem(row, kAssignMac, Cell(VisibleWireText(device->macAddress.str())));
    m_table->setItem(row, kAssignModel, Cell(VisibleWireText(ModelText(device->model, device->modelSuffix))));
    m_table->setItem(row, kAssignCurrent, Cell(VisibleWireText(device->ipAddress.str())));
    m_table->setItem(row, kAssignNew, Cell(newAddress));
    m_table->setItem(row, kAssignCheck, Cell(verdict));
    if (problem) m_table->item(row, kAssignCheck)->setForeground(Qt::red);
  }
  // The values fit their texts; the check takes the rest of the width, its
  // whole text in the cell's tooltip.
  for (int column = 0; column < kAssignCheck; ++column) m_table->resizeColumnToContents(column);
}

}  // namespace tarnwick
