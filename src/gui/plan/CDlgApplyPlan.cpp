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
#include <QSaveFile>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanReport.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/Transport.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/ScanController.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowServices.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/Named.h"
#include "gui/common/PasswordBox.h"
#include "gui/common/ScreenFit.h"
#include "gui/plan/HandoverSave.h"
#include "gui/plan/HandoverTexts.h"
#include "gui/plan/PlanTexts.h"
#include "net/MessageText.h"
#include "net/RegularFile.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// One column per value, so that every address shows whole and a column of
// them reads down the site.
enum PlanColumn : int {
  // The order must match the header labels set in BuildControls. Loops over the value columns run
  // from kPlanMode to kPlanPort, so a new value column belongs between those two and needs its
  // label and its cell in FillValues.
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

// The runner gets its time only through Poll, so this is how finely its waits are measured: 25 ms
// gives about 40 calls a second.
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
  // Null means that the row leaves the value alone; an empty text that is not null would still
  // draw an arrow. A port of 80 planned as 8080 gives "80" with "→ 8080" on the line below.
  if (planned.isNull()) return current;
  return current.isEmpty() ? QStringLiteral("\u2192 ") + planned : current + QStringLiteral("\n\u2192 ") + planned;
}

// A setting the plan leaves out comes back as a null text, which FillValues turns into an empty
// cell.
QString Address(const std::optional<Octets>& octets) {
  return octets ? QString::fromStdString(FormatDottedQuad(*octets)) : QString();
}

// A text the core made from a device's bytes, as a person may see it.
QString Problems(const PlannedChange& change) {
  QStringList problems;
  for (const Message& problem : change.problems) problems << MessageText(problem);
  return problems.join(QStringLiteral("; "));
}

// The flags leave out editing but keep selection. The tooltip repeats the whole text for a column
// narrower than its content. The caller must hand the item to the table, which then owns it.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(text);
  return item;
}

}  // namespace

QString CDlgApplyPlan::ResultText(const PlannedChange& change, const RowOutcome& outcome) {
  if (outcome.state == RowState::Waiting && !change.ok()) return Problems(change);
  const Message result = RowResult(change, outcome);
  switch (result.id) {
    case MessageId::AlreadyAsPlanned:
      return PlanTexts::AlreadyAsPlanned();
    case MessageId::NotSentStopped:
      return PlanTexts::Stopped();
    default:
      return MessageText(result);
  }
}

CDlgApplyPlan::CDlgApplyPlan(const QString& planPath, ScanController& controller, ITransport& transport, IClock& clock,
                             QWidget* parent)
    : QDialog(parent),
      m_planPath(planPath),
      m_source(QDir::toNativeSeparators(planPath)),
      m_controller(controller),
      m_transport(transport),
      m_clock(clock) {
  Init();
  std::vector<PlanRow> rows;
  if (LoadPlan(rows)) StartRunner(std::move(rows));
  UpdateButtons();
}

CDlgApplyPlan::CDlgApplyPlan(std::vector<PlanRow> rows, const QString& source, ScanController& controller,
                             ITransport& transport, IClock& clock, QWidget* parent)
    : QDialog(parent), m_source(source), m_controller(controller), m_transport(transport), m_clock(clock) {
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
}

void CDlgApplyPlan::StartRunner(std::vector<PlanRow> rows) {
  m_poll->stop();
  m_run = std::make_unique<PlanRun>(std::move(rows), *this, m_clock, PlanRun::Timing{});
  if (m_pRecorder != nullptr) {
    m_run->SetRecorder(m_pRecorder, m_siteSource, QFileInfo(m_planPath).fileName().toStdString());
  }
  // From now on the window's datagrams come here, and its refresh rests.
  m_controller.ForwardPacketsTo(m_run.get());
  StartScan();
}

// Covers a dialog destroyed without being closed. After done() has run this is a harmless second
// call.
CDlgApplyPlan::~CDlgApplyPlan() { GiveBackDatagrams(); }

void CDlgApplyPlan::SetSite(ISiteRecorder* recorder, ChangeSource source, const QString& siteName) {
  m_pRecorder = recorder;
  m_siteSource = source;
  m_siteName = siteName;
  if (m_run) m_run->SetRecorder(m_pRecorder, m_siteSource, QFileInfo(m_planPath).fileName().toStdString());
}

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
  MakePasswordBox(*m_editPassword);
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
    if (m_run) m_run->Poll();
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
  if (PlanFileTooLarge(static_cast<std::size_t>(content.size()))) {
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
  if (!m_run || !m_run->StartSurvey()) {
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
  const PlanCheck& check = m_run->Check();
  const int rows = static_cast<int>(check.changes.size());
  QString status = PlanTexts::Checked(rows, check.RowsToSend(), check.UnchangedRows(), check.ProblemRows());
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
  const PlanCheck& check = m_run->Check();
  m_table->setRowCount(static_cast<int>(check.changes.size()));
  m_problemLines.assign(check.changes.size(), kNoProblem);
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const PlannedChange& change = check.changes[static_cast<std::size_t>(row)];
    m_table->setItem(row, kPlanLine, Cell(QString::number(change.row.line)));
    m_table->setItem(row, kPlanMac, Cell(QString::fromStdString(change.row.mac)));
    FillValues(row, change);
    m_table->setItem(row, kPlanResult, Cell(ResultText(change, RowOutcome{})));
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
    cells[kPlanMode] =
        ValueCell(PlanTexts::NotFound(), plan.bStatic ? PlanTexts::Mode(*plan.bStatic ? 1 : 0) : QString());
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
      if (const QTableWidgetItem* item = m_table->item(row, column))
        lines = std::max(lines, item->text().count(QLatin1Char('\n')) + 1);
    }
    const int needed = static_cast<int>(lines) * line +
                       2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, m_table) + 2;
    if (m_table->rowHeight(row) < needed) m_table->setRowHeight(row, needed);
  }
}

// "Show only rows with problems": the others are hidden while it is on.
void CDlgApplyPlan::ShowRows() {
  for (int row = 0; row < m_table->rowCount(); ++row) ShowRow(row);
}

// A row beyond the end of m_problemLines counts as one without problems.
void CDlgApplyPlan::ShowRow(int row) {
  const bool bProblem = static_cast<std::size_t>(row) < m_problemLines.size() &&
                        m_problemLines[static_cast<std::size_t>(row)] != kNoProblem;
  m_table->setRowHidden(row, m_checkProblemsOnly->isChecked() && !bProblem);
}

// " Problems on lines 4, 17, 33." after a summary, or nothing.
QString CDlgApplyPlan::ProblemLinesText() const {
  // Reads the table's current state, so after the survey it names the rows that failed the check,
  // and after a run those that the run left in a bad state.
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
  const RowOutcome& outcome = m_run->Runner().Outcomes()[static_cast<std::size_t>(index)];
  const QString text = ResultText(m_run->Check().changes[static_cast<std::size_t>(index)], outcome);
  item->setText(text);
  item->setToolTip(text);
  const bool bBad = WordsOf(outcome.state).bWentWrong;
  item->setForeground(bBad ? QBrush(Qt::red) : m_table->palette().text());
  if (static_cast<std::size_t>(index) < m_problemLines.size()) {
    m_problemLines[static_cast<std::size_t>(index)] =
        bBad ? m_run->Check().changes[static_cast<std::size_t>(index)].row.line : kNoProblem;
  }
  m_table->resizeRowToContents(index);
  ShowRow(index);
}

// What the boxes of the dialog agree to.
ApplyConsent CDlgApplyPlan::Consent(bool bEmptyPassword) const {
  return {.bSkipProblemRows = m_checkSkip->isChecked(),
          .bEmptyPassword = bEmptyPassword,
          .bOutsideNetworks = m_checkOutside->isChecked()};
}

void CDlgApplyPlan::OnApply() {
  if (!m_run) return;
  std::string password = m_editPassword->text().toLatin1().toStdString();
  m_editPassword->clear();
  if (m_run->MissingConsent(Consent(false), password.empty()) == ApplyStart::EmptyPassword) {
    // Asked once for the whole run, never per device.
    MessageBoxes::Ask(this, PlanTexts::EmptyPassword(m_run->Check().RowsToSend()), [this](bool yes) {
      std::string none;
      if (yes) Start(none, true);
    });
    return;
  }
  Start(password, false);
}

void CDlgApplyPlan::Start(std::string& password, bool bEmptyPassword) {
  if (m_run->Start(password, Consent(bEmptyPassword)) != ApplyStart::Started) {  // wipes `password`
    // A site file that cannot take the run: nothing was sent, and why.
    if (m_run->RecordError()) MessageBoxes::Warn(this, MessageText(*m_run->RecordError()));
    UpdateButtons();
    return;
  }
  if (m_run->CurrentPhase() == PlanRunner::Phase::Applying) {
    m_labelStatus->setText(PlanTexts::Applying(m_run->Runner().RowsDone(), m_progress->maximum()));
    m_poll->start();
  }
  UpdateButtons();
}

void CDlgApplyPlan::OnRowStarted(int index) {
  if (QTableWidgetItem* item = m_table->item(index, kPlanResult))
    item->setText(MessageText(Message{*WordsOf(RowState::Sending).result}));
  m_table->selectRow(index);
  m_table->scrollToItem(m_table->item(index, kPlanLine));
}

void CDlgApplyPlan::OnRowDone(int index) {
  ShowResult(index);
  // The rows the run reached: those a stop leaves out do not count.
  m_progress->setValue(m_run->Runner().RowsReached());
  m_labelStatus->setText(m_run->Runner().CancelRequested()
                             ? PlanTexts::StoppingAfterDevice()
                             : PlanTexts::Applying(m_run->Runner().RowsDone(), m_progress->maximum()));
}

void CDlgApplyPlan::OnPasswordRefused(int index) {
  m_poll->stop();
  const PlannedChange& change = m_run->Check().changes[static_cast<std::size_t>(index)];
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
  MakePasswordBox(*edit);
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
    const RefusalChoice chosen = choice == kRetype ? RefusalChoice::Retype
                                 : choice == kSkip ? RefusalChoice::Skip
                                                   : RefusalChoice::Stop;
    const RefusalAnswer answer = m_run->Choose(chosen, password);  // wipes `password`
    if (answer == RefusalAnswer::NotResting) return;               // the run was stopped meanwhile
    if (answer == RefusalAnswer::EmptyPassword) {
      // An empty password for the rest is asked for as at the start.
      MessageBoxes::Ask(this, PlanTexts::EmptyPassword(m_run->Check().RowsToSend()), [this](bool yes) {
        if (m_run->CurrentPhase() != PlanRunner::Phase::PasswordRefused) return;
        std::string none;
        if (!yes || m_run->Choose(RefusalChoice::Retype, none, true) != RefusalAnswer::GoesOn) {
          OnPasswordRefused(m_run->RefusedRow());
          return;
        }
        m_poll->start();
        UpdateButtons();
      });
      return;
    }
    if (m_run->CurrentPhase() == PlanRunner::Phase::Applying) m_poll->start();
    UpdateButtons();
  });
  UpdateButtons();
  box->open();
}

void CDlgApplyPlan::OnRowsLeft() {
  // The rows not applied, scanned for anew; the reports keep the whole plan.
  if (m_run && m_run->TakeRowsLeft()) StartScan();
  UpdateButtons();
}

void CDlgApplyPlan::OnRunDone() {
  m_poll->stop();
  const RunTally tally = m_run->Tally();
  m_labelStatus->setText((tally.stopped > 0 ? PlanTexts::StoppedSummary(tally.applied, tally.rows)
                                            : PlanTexts::Done(tally.applied, tally.rows)) +
                         ProblemLinesText());
  m_progress->setValue(m_run->Runner().RowsReached());
  // A run the site file stopped says why; the rows recorded before stay.
  if (m_run->RecordError()) MessageBoxes::Warn(this, MessageText(*m_run->RecordError()));
  UpdateButtons();
}

void CDlgApplyPlan::OnSaveReport() {
  // Beside the plan file; rows made in the program have none to go beside.
  const QFileInfo plan(m_planPath);
  const QString suggested = m_planPath.isEmpty()
                                ? QStringLiteral("tarnwick-addresses-report.csv")
                                : plan.absoluteDir().filePath(plan.completeBaseName() + QStringLiteral("-report.csv"));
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

void CDlgApplyPlan::OnSaveHandover() {
  HandoverSave::Start(
      *this, m_planPath,
      [this] {
        report::HandoverReport handover;
        handover.date = QDateTime::currentDateTime();
        handover.program = HandoverSave::ProgramText();
        handover.cards =
            report::CardLines(m_controller.SendingCards(), QString::fromStdString(m_controller.FixedDestination()));
        if (m_run) {
          // Rows made in the program (Assign Addresses) have no file: their
          // source names the run instead.
          const QString plan = m_planPath.isEmpty() ? m_source : QFileInfo(m_planPath).fileName();
          const WholePlan whole = m_run->Whole();
          report::AddPlanRun(handover, plan, whole.check, whole.outcomes);
        }
        return handover;
      },
      [this](const QString& status) { m_labelStatus->setText(status); }, m_siteName);
}

bool CDlgApplyPlan::WriteReport(const QString& path, QString& error) const {
  if (!m_run) return false;
  const WholePlan whole = m_run->Whole();
  const std::string csv = PlanReportCsv(whole.check, whole.outcomes, EnglishMessageText);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
      !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

void CDlgApplyPlan::UpdateButtons() {
  const PlanRunner::Phase phase = m_run ? m_run->CurrentPhase() : PlanRunner::Phase::Idle;
  const bool bChecked = phase == PlanRunner::Phase::Checked;
  const bool bBusy = phase == PlanRunner::Phase::Surveying || phase == PlanRunner::Phase::Applying ||
                     phase == PlanRunner::Phase::PasswordRefused;
  const int problems = m_run && phase != PlanRunner::Phase::Surveying ? m_run->Check().ProblemRows() : 0;
  m_btnScanAgain->setEnabled(m_run != nullptr && !bBusy);
  m_btnApply->setEnabled(m_run != nullptr && m_run->CanStart(Consent(false)));
  m_btnSaveReport->setEnabled(bChecked || phase == PlanRunner::Phase::Done);
  m_btnSaveHandover->setEnabled(m_btnSaveReport->isEnabled());
  m_checkSkip->setEnabled(bChecked && problems > 0);
  m_checkOutside->setEnabled(bChecked);
  m_btnRowsLeft->setEnabled(phase == PlanRunner::Phase::Done && !m_run->Runner().AllApplied());
  m_editPassword->setEnabled(bChecked);
  const bool bStopping = phase == PlanRunner::Phase::Applying && m_run->Runner().CancelRequested();
  m_btnCancel->setText(bStopping ? PlanTexts::Stopping() : bBusy ? PlanTexts::Cancel() : PlanTexts::Close());
  m_btnCancel->setEnabled(!bStopping);
}

void CDlgApplyPlan::reject() {
  // A run ends after the device under way, never in the middle of one:
  // Cancel asks for that and the dialog stays until the run is over.
  if (m_run && m_run->CurrentPhase() == PlanRunner::Phase::PasswordRefused) {
    m_run->Cancel();  // the run ends at once; the question goes with it
    if (m_dlgRefused != nullptr) m_dlgRefused->reject();
    return;
  }
  if (m_run && m_run->CurrentPhase() == PlanRunner::Phase::Applying) {
    m_run->Cancel();
    m_labelStatus->setText(PlanTexts::StoppingAfterDevice());
    UpdateButtons();
    return;
  }
  QDialog::reject();
}

// Accepting and rejecting both end here, so this is where the datagrams go back and a typed
// password is cleared.
void CDlgApplyPlan::done(int result) {
  GiveBackDatagrams();
  m_editPassword->clear();
  QDialog::done(result);
}

void CDlgApplyPlan::GiveBackDatagrams() {
  if (!m_run) return;
  m_poll->stop();
  if (m_run->CurrentPhase() == PlanRunner::Phase::Surveying) m_run->Cancel();
  if (m_controller.PacketConsumer() == m_run.get()) m_controller.ForwardPacketsTo(nullptr);
}

// The runner sends through the dialog instead of holding the transport itself; the result of the
// send is passed back unchanged.
bool CDlgApplyPlan::SendToDevices(const PacketBytes& bytes) { return m_transport.SendBytes(bytes); }

std::optional<std::vector<NetworkCard>> CDlgApplyPlan::RequestCardsNow() {
  return tarnwick::RequestCardsNow(m_transport);
}

bool CDlgApplyPlan::SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  return m_transport.SendBytesByCard(bytes, card);
}

std::vector<NetworkCard> CDlgApplyPlan::SendingCards() const { return m_controller.SendingCards(); }

}  // namespace tarnwick
