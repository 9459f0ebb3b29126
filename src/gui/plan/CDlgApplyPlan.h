#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "core/plan/PlanRun.h"
#include "net/SecretGuard.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tarnwick {

class ITransport;
class ScanController;

// The plan dialog ("Apply Plan"): a commissioning plan beside the devices'
// current values, the problems the check found, the device password, and
// the run with its progress.
//
// Construction reads and parses the plan file; a plan with faults shows
// them by line and nothing more. Otherwise the dialog takes the main
// window's datagrams (ScanController::ForwardPacketsTo, which also stops
// the window's refresh timer) and scans for the plan's devices; when the
// scan ends, each row shows the device's values, a column each, with the
// planned value under the current one where it changes, and the problems;
// the summary names the lines with problems, and "Show only rows with
// problems" hides the rest. Apply (enabled when no row has problems, or
// they are to be skipped; Enter in the password box, and nowhere else, is
// Apply) hands the password to the runner, empties the box, and changes
// the devices one at a time; the progress bar counts the rows the run
// reached and each row shows its result. Cancel, Escape and the close box stop after
// the device under way and leave the dialog open until the run is over;
// before or after a run they close it.
//
// The batch safety rules: an empty password is sent only after "Send an
// empty password to N devices?"; rows whose address lies outside this
// computer's networks only with the checkbox that names how many; the first
// "Invalid Password!" rests the run and asks (passwordRefusedDialog:
// refusedPassword, retypeButton, skipDeviceButton, stopButton). After a
// run, "Apply the Rows Left" scans for and runs the rows not applied. Save Report writes the same CSV as
// tarnwick-cli apply --report, Save Handover Report the PDF of
// tarnwick-cli apply --report-pdf. When the dialog ends it gives the datagrams
// back; the main window scans again then.
//
// The rules of the run are the core's PlanRun, as for tarnwick-cli apply:
// this dialog shows what it decides and passes on what the operator
// chooses. Nothing here waits: the run is driven by the datagrams the
// window's controller forwards and by a 25 ms timer on the run's clock
// (the window's), and the file dialog opens with open(). Widgets are named for tests: planTable, problemsOnly,
// planStatus, skipProblems, planPassword, planProgress, scanAgainButton, applyButton, saveReportButton,
// saveHandoverButton, cancelButton, outsideNetworks, rowsLeftButton.
class CDlgApplyPlan : public QDialog, public IPlanRunnerHost {
  Q_OBJECT

 public:
  // The run's times (3 s for the scan, 10 s for an answer) are measured
  // on `clock`, the main window's: the steady clock in the program, one
  // the test moves on in a test.
  CDlgApplyPlan(const QString& planPath, ScanController& controller, ITransport& transport, IClock& clock,
                QWidget* parent = nullptr);
  // The same dialog on rows made in the program (Assign Addresses), not
  // read from a file: `source` stands where the file's name would.
  CDlgApplyPlan(std::vector<PlanRow> rows, const QString& source, ScanController& controller, ITransport& transport,
                IClock& clock, QWidget* parent = nullptr);
  ~CDlgApplyPlan() override;

  // With a site file open: every run is recorded into `recorder` as a run
  // of `source` (Plan, or Assign for the rows of Assign Addresses), and
  // the handover report takes the site's name. Set before a run starts.
  void SetSite(ISiteRecorder* recorder, ChangeSource source, const QString& siteName);

  // What the result column says of a row: its problems before a run, else
  // the core's result (RowResult), two of them in the column's short form
  // ("already as planned", "not sent: the run stopped").
  static QString ResultText(const PlannedChange& change, const RowOutcome& outcome);

  // The plan's run, and the runner of the rows under way; nullptr when
  // the plan could not be used.
  PlanRun* Run() const { return m_run.get(); }
  PlanRunner* Runner() const { return m_run ? &m_run->Runner() : nullptr; }
  // Writes the report of what is known now; false (with `error`) when the
  // file could not be written.
  bool WriteReport(const QString& path, QString& error) const;

  // IPlanRunnerHost
  bool SendToDevices(const PacketBytes& bytes) override;
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override;
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override;
  std::vector<NetworkCard> SendingCards() const override;
  void OnSurveyDone() override;
  void OnRowStarted(int index) override;
  void OnRowDone(int index) override;
  void OnPasswordRefused(int index) override;
  void OnRunDone() override;

 public slots:
  void reject() override;
  void done(int result) override;

 private:
  void BuildControls();
  void Init();
  bool LoadPlan(std::vector<PlanRow>& rows);
  QString WithPlanNote(const QString& status) const;
  void ShowFaults(const std::vector<PlanError>& errors);
  void StartRunner(std::vector<PlanRow> rows);
  void StartScan();
  ApplyConsent Consent(bool bEmptyPassword) const;
  void Start(std::string& password, bool bEmptyPassword);
  void OnRowsLeft();
  void FillRows();
  void FillValues(int row, const PlannedChange& change);
  void FitColumns();
  void ShowRows();
  void ShowRow(int row);
  QString ProblemLinesText() const;
  void ShowResult(int index);
  void OnApply();
  void OnSaveReport();
  void OnSaveHandover();
  void UpdateButtons();
  void GiveBackDatagrams();

  QLabel* m_labelFile = nullptr;
  QTableWidget* m_table = nullptr;
  QLabel* m_labelStatus = nullptr;
  QCheckBox* m_checkProblemsOnly = nullptr;
  QCheckBox* m_checkSkip = nullptr;
  QCheckBox* m_checkOutside = nullptr;
  QPushButton* m_btnRowsLeft = nullptr;
  QDialog* m_dlgRefused = nullptr;  // open while the run rests on a refused password
  QLineEdit* m_editPassword = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_btnScanAgain = nullptr;
  QPushButton* m_btnApply = nullptr;
  QPushButton* m_btnSaveReport = nullptr;
  QPushButton* m_btnSaveHandover = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QTimer* m_poll = nullptr;

  // The dialog may hold the device password from the first key typed.
  SecretGuard m_secretGuard;
  QString m_planPath;  // empty for rows not read from a file
  QString m_source;
  QString m_planNote;  // the plan file's columns left out, if any
  // Per table row: the plan line of a row with problems (or a result that
  // went wrong), -1 for a row without.
  std::vector<int> m_problemLines;
  ScanController& m_controller;
  ITransport& m_transport;
  IClock& m_clock;
  // The run; its reports hold the whole plan, the rows of earlier runs
  // (Apply the Rows Left) with theirs.
  std::unique_ptr<PlanRun> m_run;
  // The open site file the runs are recorded into (nullptr: none), as
  // runs of m_siteSource; and its name.
  ISiteRecorder* m_pRecorder = nullptr;
  ChangeSource m_siteSource = ChangeSource::Plan;
  QString m_siteName;
};

}  // namespace tarnwick
