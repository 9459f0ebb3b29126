#include "gui/plan/CDlgApplyPlan.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/config/SetNetworkForm.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanReport.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/Transport.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/ScanController.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowServices.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/Named.h"
#include "gui/common/ScreenFit.h"
#include "gui/plan/HandoverSave.h"
#include "gui/plan/HandoverTexts.h"
#include "gui/plan/PlanTexts.h"
#include "net/RegularFile.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// One column per value, so that every address shows whole and a column of
// them reads down the site.
enum PlanColumn : int {
  kPlanLine,
  kPlanMac,
  kPlanMode,
  kPlanIp,
  kPlanMask,
  kPlanGateway,
  kPlanServer,
  kPlanPort,
  kPlanResult,
  kPlanColumnTotal
};

// A plan for a whole site is a few kilobytes; anything this big is the wrong file.
constexpr qint64 kMaxPlanBytes = 16 * 1024 * 1024;
constexpr int kPollMs = 25;
// The problems column starts no wider than this (its texts wrap); what
// the window has to spare beyond the values goes to it.
constexpr int kWidestResultColumn = 360;
// A row without problems in m_problemLines (0 is a whole file's fault).
constexpr int kNoProblem = -1;

// A value cell: the device's value, and under it, after an arrow, the
// planned one where the row changes it. A device the scan did not find
// has only what the plan gives.
QString ValueCell(const QString& current, const QString& planned) {
  if (planned.isNull()) return current;
  return current.isEmpty() ? QStringLiteral("\u2192 ") + planned : current + QStringLiteral("\n\u2192 ") + planned;
}

QString Address(const std::optional<Octets>& octets) {
  return octets ? QString::fromStdString(FormatDottedQuad(*octets)) : QString();
}

// A text the core made from a device's bytes, as a person may see it.
QString Problems(const PlannedChange& change) {
  QStringList problems;
  for (const Message& problem : change.problems) problems << MessageText(problem);
  return problems.join(QStringLiteral("; "));
}

// What the result column says of a row before the run.
QString CheckText(const PlannedChange& change) {
  if (!change.ok()) return Problems(change);
  return change.bUnchanged ? PlanTexts::AlreadyAsPlanned() : PlanTexts::ReadyToSend();
}

QString OutcomeText(const PlannedChange& change, const RowOutcome& outcome) {
  switch (outcome.state) {
    case RowState::Waiting:
      return CheckText(change);
    case RowState::Sending:
      return PlanTexts::Sending();
    case RowState::Confirmed:
      return PlanTexts::Confirmed();
    case RowState::Unchanged:
      return PlanTexts::AlreadyAsPlanned();
    case RowState::Skipped:
      return PlanTexts::Skipped() + Problems(change);
    case RowState::Stopped:
      return PlanTexts::Stopped();
    case RowState::Refused:
      return MessageText(ChangeAnswerMessage(outcome.answer.value_or(0)));
    default:
      return outcome.note ? MessageText(WithVisibleValues(*outcome.note)) : QString();
  }
}

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(text);
  return item;
}

}  // namespace

CDlgApplyPlan::CDlgApplyPlan(const QString& planPath, ScanController& controller, ITransport& transport,
                             QWidget* parent)
    : QDialog(parent),
      m_planPath(planPath),
      m_source(QDir::toNativeSeparators(planPath)),
      m_controller(controller),
      m_transport(transport) {
  Init();
  std::vector<PlanRow> rows;
  if (LoadPlan(rows)) StartRunner(std::move(rows));
  UpdateButtons();
}

CDlgApplyPlan::CDlgApplyPlan(std::vector<PlanRow> rows, const QString& source, ScanController& controller,
                             ITransport& transport, QWidget* parent)
    : QDialog(parent), m_source(source), m_controller(controller), m_transport(transport) {
  Init();
  StartRunner(std::move(rows));
  UpdateButtons();
}

void CDlgApplyPlan::Init() {
  setObjectName(QStringLiteral("CDlgApplyPlan"));
  setWindowTitle(PlanTexts::Caption());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  NameSizeGrip(*this);
  FitToScreen(*this);
  BuildControls();
  m_clock = std::make_unique<SteadyClock>();
}

void CDlgApplyPlan::StartRunner(std::vector<PlanRow> rows) {
  m_poll->stop();
  if (m_runner) m_earlier = WholePlan();
  auto runner = std::make_unique<PlanRunner>(std::move(rows), *this, *m_clock, PlanRunner::Timing{});
  // From now on the window's datagrams come here, and its refresh rests
  // (a rerun of the rows left takes them over from the last run).
  m_controller.ForwardPacketsTo(runner.get());
  m_runner = std::move(runner);
  StartScan();
}

CDlgApplyPlan::~CDlgApplyPlan() { GiveBackDatagrams(); }

void CDlgApplyPlan::BuildControls() {
  m_labelFile = Named(new QLabel(PlanTexts::PlanFile(m_source), this), "planFile");
  m_labelFile->setTextFormat(Qt::PlainText);
  m_labelFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Made before the table, which it stands above: the tab order follows.
  m_checkProblemsOnly = Named(new QCheckBox(PlanTexts::ProblemsOnly(), this), "problemsOnly");
  m_table = Named(new QTableWidget(0, kPlanColumnTotal, this), "planTable");
  m_table->setHorizontalHeaderLabels({PlanTexts::ColumnLine(), PlanTexts::ColumnMac(), PlanTexts::ColumnMode(),
                                      PlanTexts::ColumnIp(), PlanTexts::ColumnMask(), PlanTexts::ColumnGateway(),
                                      PlanTexts::ColumnServer(), PlanTexts::ColumnPort(), PlanTexts::ColumnResult()});
  for (int column = kPlanMode; column <= kPlanPort; ++column) {
    m_table->horizontalHeaderItem(column)->setToolTip(PlanTexts::CurrentAndPlanned());
  }
  m_table->verticalHeader()->hide();
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Problems wrap in their column; rows are as high as their cells.
  m_table->setWordWrap(true);
  m_table->setTextElideMode(Qt::ElideNone);
  m_table->horizontalHeader()->setStretchLastSection(true);
  // Tab goes on to the next control at once, not from cell to cell.
  m_table->setTabKeyNavigation(false);
  m_table->setAccessibleName(PlanTexts::TableName());

  m_labelStatus = Named(new QLabel(this), "planStatus");
  m_labelStatus->setTextFormat(Qt::PlainText);
  m_labelStatus->setWordWrap(true);

  m_checkSkip = Named(new QCheckBox(PlanTexts::SkipProblems(), this), "skipProblems");
  m_checkOutside = Named(new QCheckBox(PlanTexts::OutsideNetworks(0), this), "outsideNetworks");
  m_checkOutside->hide();
  auto* passwordLabel = new QLabel(PlanTexts::Password(), this);
  m_editPassword = Named(new QLineEdit(this), "planPassword");
  m_editPassword->setEchoMode(QLineEdit::Password);
  m_editPassword->setMaxLength(static_cast<int>(kPasswordBoxLimit));
  // The packet carries single-byte text: printable ASCII only.
  m_editPassword->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), m_editPassword));
  passwordLabel->setBuddy(m_editPassword);

  m_progress = Named(new QProgressBar(this), "planProgress");
  m_progress->setFormat(PlanTexts::Progress());
  m_progress->setRange(0, 1);
  m_progress->setValue(0);
  m_progress->setAccessibleName(PlanTexts::ProgressName());

  m_btnScanAgain = Named(new QPushButton(PlanTexts::ScanAgain(), this), "scanAgainButton");
  m_btnApply = Named(new QPushButton(PlanTexts::Apply(), this), "applyButton");
  m_btnSaveReport = Named(new QPushButton(PlanTexts::SaveReport(), this), "saveReportButton");
  m_btnSaveHandover = Named(new QPushButton(HandoverTexts::PlanButton(), this), "saveHandoverButton");
  m_btnRowsLeft = Named(new QPushButton(PlanTexts::ApplyRowsLeft(), this), "rowsLeftButton");
  m_btnCancel = Named(new QPushButton(PlanTexts::Cancel(), this), "cancelButton");
  // No default button: Enter starts a run only from the password box
  // (returnPressed below), never from the table or another control.
  for (QPushButton* button :
       {m_btnScanAgain, m_btnApply, m_btnRowsLeft, m_btnSaveReport, m_btnSaveHandover, m_btnCancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* options = new QHBoxLayout;
  options->addWidget(m_checkSkip);
  options->addWidget(m_checkOutside);
  options->addStretch(1);
  options->addWidget(passwordLabel);
  options->addWidget(m_editPassword);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnScanAgain);
  buttons->addWidget(m_btnApply);
  buttons->addWidget(m_btnRowsLeft);
  buttons->addWidget(m_btnSaveReport);
  buttons->addWidget(m_btnSaveHandover);
  buttons->addStretch(1);
  buttons->addWidget(m_btnCancel);

  auto* main = new QVBoxLayout(this);
  main->addWidget(m_labelFile);
  auto* filter = new QHBoxLayout;
  filter->addWidget(m_checkProblemsOnly);
  filter->addStretch(1);
  main->addLayout(filter);
  main->addWidget(m_table, 1);
  main->addWidget(m_labelStatus);
  main->addLayout(options);
  main->addWidget(m_progress);
  main->addLayout(buttons);
  resize(1120, 560);  // FitToScreen cuts it to the screen

  m_poll = new QTimer(this);
  m_poll->setInterval(kPollMs);
  connect(m_poll, &QTimer::timeout, this, [this] {
    if (m_runner) m_runner->Poll();
  });
  connect(m_checkProblemsOnly, &QCheckBox::toggled, this, &CDlgApplyPlan::ShowRows);
  connect(m_editPassword, &QLineEdit::returnPressed, this, [this] {
    if (m_btnApply->isEnabled()) OnApply();
  });
  connect(m_checkSkip, &QCheckBox::toggled, this, &CDlgApplyPlan::UpdateButtons);
  connect(m_checkOutside, &QCheckBox::toggled, this, &CDlgApplyPlan::UpdateButtons);
  connect(m_btnRowsLeft, &QPushButton::clicked, this, &CDlgApplyPlan::OnRowsLeft);
  connect(m_btnScanAgain, &QPushButton::clicked, this, &CDlgApplyPlan::StartScan);
  connect(m_btnApply, &QPushButton::clicked, this, &CDlgApplyPlan::OnApply);
  connect(m_btnSaveReport, &QPushButton::clicked, this, &CDlgApplyPlan::OnSaveReport);
  connect(m_btnSaveHandover, &QPushButton::clicked, this, &CDlgApplyPlan::OnSaveHandover);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgApplyPlan::reject);
}

bool CDlgApplyPlan::LoadPlan(std::vector<PlanRow>& rows) {
  const RegularFileContent read = ReadRegularFile(m_planPath, kMaxPlanBytes);
  if (!read.bytes) {
    m_labelStatus->setText(PlanTexts::CannotRead(read.error));
    return false;
  }
  const QByteArray& content = *read.bytes;
  if (content.size() > kMaxPlanBytes) {
    m_labelStatus->setText(PlanTexts::CannotRead(PlanTexts::TooLarge()));
    return false;
  }
  PlanParse plan = ParsePlan(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
  if (plan.note) m_planNote = MessageText(*plan.note);
  if (!plan.ok()) {
    ShowFaults(plan.errors);
    return false;
  }
  rows = std::move(plan.rows);
  return true;
}

void CDlgApplyPlan::ShowFaults(const std::vector<PlanError>& errors) {
  m_table->setRowCount(static_cast<int>(errors.size()));
  m_problemLines.clear();
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const PlanError& error = errors[static_cast<std::size_t>(row)];
    m_table->setItem(row, kPlanLine, Cell(error.line > 0 ? QString::number(error.line) : PlanTexts::WholeFile()));
    m_table->setItem(row, kPlanResult, Cell(MessageText(error.message)));
    m_problemLines.push_back(error.line);
  }
  m_table->resizeColumnToContents(kPlanLine);
  FitColumns();
  m_labelStatus->setText(WithPlanNote(PlanTexts::Faults(static_cast<int>(errors.size()))));
}

void CDlgApplyPlan::StartScan() {
  if (!m_runner || !m_runner->StartSurvey()) {
    m_labelStatus->setText(PlanTexts::ScanFailed());
    UpdateButtons();
    return;
  }
  m_labelStatus->setText(PlanTexts::Scanning());
  m_progress->setRange(0, 0);  // busy until the scan's time is up
  m_poll->start();
  UpdateButtons();
}

void CDlgApplyPlan::OnSurveyDone() {
  m_poll->stop();
  FillRows();
  const PlanCheck& check = m_runner->Check();
  const int rows = static_cast<int>(check.changes.size());
  const int unchanged = static_cast<int>(
      std::count_if(check.changes.begin(), check.changes.end(), [](const PlannedChange& c) { return c.bUnchanged; }));
  QString status = PlanTexts::Checked(rows, check.RowsToSend(), unchanged, check.ProblemRows());
  if (check.ProblemRows() > 0) status += ProblemLinesText() + QLatin1Char(' ') + PlanTexts::ProblemsStop();
  m_labelStatus->setText(WithPlanNote(status));
  m_progress->setRange(0, rows);
  m_progress->setValue(0);
  m_progress->setAccessibleName(PlanTexts::ProgressName());
  m_checkOutside->setText(PlanTexts::OutsideNetworks(check.OutsideRows()));
  m_checkOutside->setChecked(false);
  m_checkOutside->setVisible(check.OutsideRows() > 0);
  UpdateButtons();
}

// The plan file's columns left out are named beside what the dialog says
// after reading it, so an operator sees a typed column name that was not used.
QString CDlgApplyPlan::WithPlanNote(const QString& status) const {
  return m_planNote.isEmpty() ? status : status + QLatin1Char('\n') + m_planNote;
}

void CDlgApplyPlan::FillRows() {
  const PlanCheck& check = m_runner->Check();
  m_table->setRowCount(static_cast<int>(check.changes.size()));
  m_problemLines.assign(check.changes.size(), kNoProblem);
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const PlannedChange& change = check.changes[static_cast<std::size_t>(row)];
    m_table->setItem(row, kPlanLine, Cell(QString::number(change.row.line)));
    m_table->setItem(row, kPlanMac, Cell(QString::fromStdString(change.row.mac)));
    FillValues(row, change);
    m_table->setItem(row, kPlanResult, Cell(CheckText(change)));
    if (change.outside && change.ok() && !change.bUnchanged) {
      m_table->item(row, kPlanResult)->setToolTip(MessageText(*change.outside));
    }
    if (!change.ok()) {
      m_table->item(row, kPlanResult)->setForeground(Qt::red);
      m_problemLines[static_cast<std::size_t>(row)] = change.row.line;
    }
  }
  FitColumns();
  ShowRows();
}

void CDlgApplyPlan::FillValues(int row, const PlannedChange& change) {
  QString cells[kPlanColumnTotal];
  if (change.device) {
    const DevicePacket& device = *change.device;
    const ChangeRequest& request = change.request;
    // The column of each value ChangedValues names.
    static constexpr std::pair<std::string_view, int> kFieldColumns[] = {
        {"mode", kPlanMode},       {"IP", kPlanIp},         {"mask", kPlanMask},
        {"gateway", kPlanGateway}, {"server", kPlanServer}, {"port", kPlanPort}};
    QString planned[kPlanColumnTotal];
    for (const ValueChange& value : ChangedValues(change)) {
      for (const auto& [field, column] : kFieldColumns) {
        if (value.field != field) continue;
        // The mode in the operator's words; the core's is English.
        planned[column] = column == kPlanMode ? PlanTexts::Mode(request.ipType) : VisibleWireText(value.to);
      }
    }
    cells[kPlanMode] = ValueCell(PlanTexts::Mode(device.ipType), planned[kPlanMode]);
    cells[kPlanIp] = ValueCell(VisibleWireText(device.ipAddress.str()), planned[kPlanIp]);
    cells[kPlanMask] = ValueCell(VisibleWireText(device.subnetMask.str()), planned[kPlanMask]);
    cells[kPlanGateway] = ValueCell(VisibleWireText(device.gateway.str()), planned[kPlanGateway]);
    cells[kPlanServer] = ValueCell(VisibleWireText(device.serverIp.str()), planned[kPlanServer]);
    cells[kPlanPort] = ValueCell(QString::number(device.serverPort), planned[kPlanPort]);
  } else {
    // Not found: the plan's cells, under "(not found)" for the mode.
    const PlanRow& plan = change.row;
    cells[kPlanMode] = ValueCell(PlanTexts::NotFound(), plan.bStatic ? PlanTexts::Mode(*plan.bStatic ? 1 : 0) : QString());
    const auto planned = [](const QString& value) { return value.isEmpty() ? QString() : ValueCell({}, value); };
    cells[kPlanIp] = planned(Address(plan.ipAddress));
    cells[kPlanMask] = planned(Address(plan.subnetMask));
    cells[kPlanGateway] = planned(Address(plan.gateway));
    cells[kPlanServer] = planned(Address(plan.serverIp));
    cells[kPlanPort] = planned(plan.serverPort ? QString::number(*plan.serverPort) : QString());
  }
  for (int column = kPlanMode; column <= kPlanPort; ++column) m_table->setItem(row, column, Cell(cells[column]));
}

// Every value column as wide as its widest value; the problems column
// starts narrower and wraps, taking what the window has beyond the rest.
void CDlgApplyPlan::FitColumns() {
  m_table->resizeColumnsToContents();
  m_table->setColumnWidth(kPlanResult, std::min(m_table->columnWidth(kPlanResult), kWidestResultColumn));
  m_table->resizeRowsToContents();
  // A style may measure a cell of two lines as one (Windows' does under
  // Wine): a row is never lower than its value lines need.
  const int line = m_table->fontMetrics().lineSpacing();
  for (int row = 0; row < m_table->rowCount(); ++row) {
    qsizetype lines = 1;
    for (int column = kPlanMode; column <= kPlanPort; ++column) {
      if (const QTableWidgetItem* item = m_table->item(row, column)) lines = std::max(lines, item->text().count(QLatin1Char('\n')) + 1);
    }
    const int needed = static_cast<int>(lines) * line + 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, m_table) + 2;
    if (m_table->rowHeight(row) < needed) m_table->setRowHeight(row, needed);
  }
}

// "Show only rows with problems": the others are hidden while it is on.
void CDlgApplyPlan::ShowRows() {
  for (int row = 0; row < m_table->rowCount(); ++row) ShowRow(row);
}

void CDlgApplyPlan::ShowRow(int row) {
  const bool bProblem = static_cast<std::size_t>(row) < m_problemLines.size() &&
                        m_problemLines[static_cast<std::size_t>(row)] != kNoProblem;
  m_table->setRowHidden(row, m_checkProblemsOnly->isChecked() && !bProblem);
}

// " Problems on lines 4, 17, 33." after a summary, or nothing.
QString CDlgApplyPlan::ProblemLinesText() const {
  std::vector<int> lines;
  for (const int line : m_problemLines) {
    if (line != kNoProblem) lines.push_back(line);
  }
  if (lines.empty()) return {};
  return QLatin1Char(' ') + MessageText(ProblemLinesMessage(lines));
}

void CDlgApplyPlan::ShowResult(int index) {
  QTableWidgetItem* item = m_table->item(index, kPlanResult);
  if (item == nullptr) return;
  const RowOutcome& outcome = m_runner->Outcomes()[static_cast<std::size_t>(index)];
  const QString text = OutcomeText(m_runner->Check().changes[static_cast<std::size_t>(index)], outcome);
  item->setText(text);
  item->setToolTip(text);
  const bool bBad = outcome.state != RowState::Sending && outcome.state != RowState::Waiting &&
                    outcome.state != RowState::Stopped && !IsApplied(outcome.state);
  item->setForeground(bBad ? QBrush(Qt::red) : m_table->palette().text());
  if (static_cast<std::size_t>(index) < m_problemLines.size()) {
    m_problemLines[static_cast<std::size_t>(index)] = bBad ? m_runner->Check().changes[static_cast<std::size_t>(index)].row.line : kNoProblem;
  }
  m_table->resizeRowToContents(index);
  ShowRow(index);
}

void CDlgApplyPlan::OnApply() {
  if (!m_runner) return;
  std::string password = m_editPassword->text().toLatin1().toStdString();
  m_editPassword->clear();
  const int devices = m_runner->Check().RowsToSend();
  if (password.empty() && devices > 0) {
    // Asked once for the whole run, never per device.
    MessageBoxes::Ask(this, PlanTexts::EmptyPassword(devices), [this](bool yes) {
      std::string none;
      if (yes) Start(none, true);
    });
    return;
  }
  Start(password, false);
}

void CDlgApplyPlan::Start(std::string& password, bool bEmptyPassword) {
  ApplyConsent consent;
  consent.bSkipProblemRows = m_checkSkip->isChecked();
  consent.bEmptyPassword = bEmptyPassword;
  consent.bOutsideNetworks = m_checkOutside->isChecked();
  if (m_runner->StartApply(password, consent) != ApplyStart::Started) {  // wipes `password`
    UpdateButtons();
    return;
  }
  if (m_runner->CurrentPhase() == PlanRunner::Phase::Applying) {
    m_labelStatus->setText(PlanTexts::Applying(m_runner->RowsDone(), m_progress->maximum()));
    m_poll->start();
  }
  UpdateButtons();
}

void CDlgApplyPlan::OnRowStarted(int index) {
  if (QTableWidgetItem* item = m_table->item(index, kPlanResult)) item->setText(PlanTexts::Sending());
  m_table->selectRow(index);
  m_table->scrollToItem(m_table->item(index, kPlanLine));
}

void CDlgApplyPlan::OnRowDone(int index) {
  ShowResult(index);
  // The rows the run reached: those a stop leaves out do not count.
  m_progress->setValue(m_runner->RowsReached());
  m_labelStatus->setText(m_runner->CancelRequested() ? PlanTexts::StoppingAfterDevice()
                                                     : PlanTexts::Applying(m_runner->RowsDone(), m_progress->maximum()));
}

void CDlgApplyPlan::OnPasswordRefused(int index) {
  m_poll->stop();
  const PlannedChange& change = m_runner->Check().changes[static_cast<std::size_t>(index)];
  m_labelStatus->setText(PlanTexts::WaitingForChoice());
  auto* box = Named(new QDialog(this), "passwordRefusedDialog");
  m_dlgRefused = box;
  box->setWindowTitle(PlanTexts::PasswordRefusedCaption());
  box->setAttribute(Qt::WA_DeleteOnClose);
  FitToScreen(*box);
  auto* text = new QLabel(PlanTexts::PasswordRefused(QString::fromStdString(change.row.mac), change.row.line), box);
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);
  auto* label = new QLabel(PlanTexts::Password(), box);
  auto* edit = Named(new QLineEdit(box), "refusedPassword");
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(m_editPassword->maxLength());
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), edit));
  label->setBuddy(edit);
  auto* retype = Named(new QPushButton(PlanTexts::Retype(), box), "retypeButton");
  auto* skip = Named(new QPushButton(PlanTexts::SkipDevice(), box), "skipDeviceButton");
  auto* stop = Named(new QPushButton(PlanTexts::Stop(), box), "stopButton");
  retype->setDefault(true);
  auto* field = new QHBoxLayout;
  field->addWidget(label);
  field->addWidget(edit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {retype, skip, stop}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(text);
  layout->addLayout(field);
  layout->addLayout(buttons);
  enum Choice { kStop = QDialog::Rejected, kRetype = 2, kSkip = 3 };
  connect(retype, &QPushButton::clicked, box, [box] { box->done(kRetype); });
  connect(skip, &QPushButton::clicked, box, [box] { box->done(kSkip); });
  connect(stop, &QPushButton::clicked, box, &QDialog::reject);
  connect(box, &QDialog::finished, this, [this, edit](int choice) {
    m_dlgRefused = nullptr;
    std::string password = edit->text().toLatin1().toStdString();
    edit->clear();
    if (m_runner->CurrentPhase() != PlanRunner::Phase::PasswordRefused) {
      WipeSecret(password);  // the run was stopped meanwhile
      return;
    }
    if (choice == kRetype && password.empty()) {
      // An empty password for the rest is asked for as at the start.
      MessageBoxes::Ask(this, PlanTexts::EmptyPassword(m_runner->Check().RowsToSend()), [this](bool yes) {
        if (m_runner->CurrentPhase() != PlanRunner::Phase::PasswordRefused) return;
        std::string none;
        if (!yes || !m_runner->RetypePassword(none, true)) {
          OnPasswordRefused(m_runner->RefusedRow());
          return;
        }
        m_poll->start();
        UpdateButtons();
      });
      return;
    }
    if (choice == kRetype) {
      m_runner->RetypePassword(password);
    } else if (choice == kSkip) {
      m_runner->SkipRefusedRow();
    } else {
      m_runner->Cancel();
    }
    if (m_runner->CurrentPhase() == PlanRunner::Phase::Applying) m_poll->start();
    UpdateButtons();
  });
  UpdateButtons();
  box->open();
}

void CDlgApplyPlan::OnRowsLeft() {
  if (!m_runner || m_runner->CurrentPhase() != PlanRunner::Phase::Done) return;
  std::vector<PlanRow> rows;
  const std::vector<RowOutcome>& outcomes = m_runner->Outcomes();
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (!IsApplied(outcomes[i].state)) rows.push_back(m_runner->Check().changes[i].row);
  }
  if (!rows.empty()) StartRunner(std::move(rows));
  UpdateButtons();
}

void CDlgApplyPlan::OnRunDone() {
  m_poll->stop();
  const std::vector<RowOutcome>& outcomes = m_runner->Outcomes();
  const int applied =
      static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), [](const RowOutcome& o) { return IsApplied(o.state); }));
  const bool bStopped = std::any_of(outcomes.begin(), outcomes.end(),
                                    [](const RowOutcome& o) { return o.state == RowState::Stopped; });
  const int rows = static_cast<int>(outcomes.size());
  m_labelStatus->setText((bStopped ? PlanTexts::StoppedSummary(applied, rows) : PlanTexts::Done(applied, rows)) +
                         ProblemLinesText());
  m_progress->setValue(m_runner->RowsReached());
  UpdateButtons();
}

void CDlgApplyPlan::OnSaveReport() {
  // Beside the plan file; rows made in the program have none to go beside.
  const QFileInfo plan(m_planPath);
  const QString suggested = m_planPath.isEmpty() ? QStringLiteral("tarnwick-addresses-report.csv")
                                                 : plan.absoluteDir().filePath(plan.completeBaseName() +
                                                                               QStringLiteral("-report.csv"));
  auto* files = new QFileDialog(this, PlanTexts::SaveCaption(), suggested, PlanTexts::CsvFilter());
  files->setObjectName(QStringLiteral("reportFileDialog"));
  FitToScreen(*files);
  files->setAcceptMode(QFileDialog::AcceptSave);
  files->setDefaultSuffix(QStringLiteral("csv"));
  files->setAttribute(Qt::WA_DeleteOnClose);
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& path) {
    QString error;
    if (WriteReport(path, error)) {
      m_labelStatus->setText(PlanTexts::ReportSaved(QDir::toNativeSeparators(path)));
    } else {
      MessageBoxes::Warn(this, PlanTexts::ReportNotSaved(QDir::toNativeSeparators(path), error));
    }
  });
  // Keys come back here when the file dialog goes, with or without a
  // window manager to hand the focus back.
  connect(files, &QDialog::finished, this, [this] { activateWindow(); });
  files->open();
}

CDlgApplyPlan::WholeRun CDlgApplyPlan::WholePlan() const {
  WholeRun whole = m_earlier;
  whole.outcomes.resize(whole.check.changes.size());
  if (!m_runner) return whole;
  std::unordered_map<int, std::size_t> byLine;
  for (std::size_t k = 0; k < whole.check.changes.size(); ++k) byLine.emplace(whole.check.changes[k].row.line, k);
  const PlanCheck& check = m_runner->Check();
  const std::vector<RowOutcome>& outcomes = m_runner->Outcomes();
  for (std::size_t i = 0; i < check.changes.size(); ++i) {
    const RowOutcome outcome = i < outcomes.size() ? outcomes[i] : RowOutcome{};
    const auto earlier = byLine.find(check.changes[i].row.line);
    if (earlier == byLine.end()) {
      whole.check.changes.push_back(check.changes[i]);
      whole.outcomes.push_back(outcome);
      continue;
    }
    // A row this run has not got to keeps what the last one came to.
    if (outcome.state == RowState::Waiting || outcome.state == RowState::Stopped) continue;
    whole.check.changes[earlier->second] = check.changes[i];
    whole.outcomes[earlier->second] = outcome;
  }
  return whole;
}

void CDlgApplyPlan::OnSaveHandover() {
  HandoverSave::Start(
      *this, m_planPath,
      [this] {
        report::HandoverReport handover;
        handover.date = QDateTime::currentDateTime();
        handover.program = HandoverSave::ProgramText();
        handover.cards = report::CardLines(m_controller.SendingCards(), QString::fromStdString(m_controller.FixedDestination()));
        if (m_runner) {
          // Rows made in the program (Assign Addresses) have no file: their
          // source names the run instead.
          const QString plan = m_planPath.isEmpty() ? m_source : QFileInfo(m_planPath).fileName();
          const WholeRun whole = WholePlan();
          report::AddPlanRun(handover, plan, whole.check, whole.outcomes);
        }
        return handover;
      },
      [this](const QString& status) { m_labelStatus->setText(status); });
}

bool CDlgApplyPlan::WriteReport(const QString& path, QString& error) const {
  if (!m_runner) return false;
  const WholeRun whole = WholePlan();
  const std::string csv = PlanReportCsv(whole.check, whole.outcomes);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
      !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

void CDlgApplyPlan::UpdateButtons() {
  const PlanRunner::Phase phase = m_runner ? m_runner->CurrentPhase() : PlanRunner::Phase::Idle;
  const bool bChecked = phase == PlanRunner::Phase::Checked;
  const bool bBusy = phase == PlanRunner::Phase::Surveying || phase == PlanRunner::Phase::Applying ||
                     phase == PlanRunner::Phase::PasswordRefused;
  const int problems = m_runner && phase != PlanRunner::Phase::Surveying ? m_runner->Check().ProblemRows() : 0;
  const int outside = m_runner && phase != PlanRunner::Phase::Surveying ? m_runner->Check().OutsideRows() : 0;
  const bool bReady = bChecked && m_runner->Check().RowsToSend() > 0 && (problems == 0 || m_checkSkip->isChecked()) &&
                      (outside == 0 || m_checkOutside->isChecked());
  m_btnScanAgain->setEnabled(m_runner != nullptr && !bBusy);
  m_btnApply->setEnabled(bReady);
  m_btnSaveReport->setEnabled(bChecked || phase == PlanRunner::Phase::Done);
  m_btnSaveHandover->setEnabled(m_btnSaveReport->isEnabled());
  m_checkSkip->setEnabled(bChecked && problems > 0);
  m_checkOutside->setEnabled(bChecked);
  m_btnRowsLeft->setEnabled(phase == PlanRunner::Phase::Done && !m_runner->AllApplied());
  m_editPassword->setEnabled(bChecked);
  const bool bStopping = phase == PlanRunner::Phase::Applying && m_runner->CancelRequested();
  m_btnCancel->setText(bStopping ? PlanTexts::Stopping() : bBusy ? PlanTexts::Cancel() : PlanTexts::Close());
  m_btnCancel->setEnabled(!bStopping);
}

void CDlgApplyPlan::reject() {
  // A run ends after the device under way, never in the middle of one:
  // Cancel asks for that and the dialog stays until the run is over.
  if (m_runner && m_runner->CurrentPhase() == PlanRunner::Phase::PasswordRefused) {
    m_runner->Cancel();  // the run ends at once; the question goes with it
    if (m_dlgRefused != nullptr) m_dlgRefused->reject();
    return;
  }
  if (m_runner && m_runner->CurrentPhase() == PlanRunner::Phase::Applying) {
    m_runner->Cancel();
    m_labelStatus->setText(PlanTexts::StoppingAfterDevice());
    UpdateButtons();
    return;
  }
  QDialog::reject();
}

void CDlgApplyPlan::done(int result) {
  GiveBackDatagrams();
  m_editPassword->clear();
  QDialog::done(result);
}

void CDlgApplyPlan::GiveBackDatagrams() {
  if (!m_runner) return;
  m_poll->stop();
  if (m_runner->CurrentPhase() == PlanRunner::Phase::Surveying) m_runner->Cancel();
  if (m_controller.PacketConsumer() == m_runner.get()) m_controller.ForwardPacketsTo(nullptr);
}

bool CDlgApplyPlan::SendToDevices(const PacketBytes& bytes) { return m_transport.SendBytes(bytes); }

std::optional<std::vector<NetworkCard>> CDlgApplyPlan::RequestCardsNow() {
  return tarnwick::RequestCardsNow(m_transport);
}

bool CDlgApplyPlan::SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  return m_transport.SendBytesByCard(bytes, card);
}

std::vector<NetworkCard> CDlgApplyPlan::SendingCards() const { return m_controller.SendingCards(); }

}  // namespace tarnwick
