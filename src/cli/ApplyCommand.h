#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"
#include "cli/SiteFileOption.h"
#include "core/plan/PlanRun.h"
#include "net/SecretGuard.h"
#include "net/UdpTransport.h"

class QSaveFile;

namespace tarnwick::cli {

class CommonOptions;
class Console;
class TransportSession;

// `tarnwick-cli apply PLAN.csv`: gives the devices of a commissioning plan
// their planned addresses. Reads and checks the whole plan first (every
// fault with its line), scans once, shows what each row will change and
// what stands in its way, then, after one password, changes the devices one
// at a time through the core's PlanRun (the window's plan dialog runs the
// same): each waits for its answer and is confirmed by a rescan. Ctrl-C stops after the device under way. Once
// the plan is checked, the report (--report) is written whatever follows:
// a dry run, a stop for problems, the run's end or Ctrl-C; so is the
// handover report (--report-pdf), a PDF of the rows reached and the
// plan's devices with their newest values.
//
// The first "Invalid Password!" rests the run before the next device: on
// a terminal where the password was typed it asks whether to retype it,
// skip the device or stop; otherwise (a script, a password file, the
// environment variable) it stops with a status of its own.
class ApplyCommand : public SessionCommand, public IPlanRunnerHost {
 public:
  static constexpr QLatin1String kName{"apply"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli",
                        "give every device of a CSV plan its planned addresses, one at\n"
                        "a time, each confirmed by a rescan");

  struct Options {
    UdpEndpoints endpoints;
    QStringList cardChoice;  // --interface values; empty: every card
    QString planPath;
    QString onlyFailedPath;  // --only-failed: a report whose rows not applied are the plan
    QString reportPath;
    QString reportPdfPath;  // --report-pdf: the handover report
    QString site;           // --site, else the site file's name, else the plan file's base name
    bool bDryRun = false;
    bool bSkipProblems = false;
    bool bEmptyPassword = false;    // an empty password may go to every device
    bool bOutsideNetworks = false;  // addresses outside this computer's networks may be sent
    double answerTimeout = 10.0;
    double scanTimeout = 3.0;
    std::string password;
    bool bAskPassword = false;  // typed at the terminal once the plan is shown
    SiteFileOption siteFile;    // --site-file: every row and the run are journalled there
  };

  explicit ApplyCommand(Console& console, NetworkAccess access = {});
  ~ApplyCommand() override;

  static QString Help(const CommonOptions& common);
  // A row's result on its line after its change: the core's result
  // (RowResult); a skipped row in short, as its problems are listed above.
  static QString ResultText(const PlannedChange& change, const RowOutcome& outcome);
  // `args` are the words after "apply". Returns the exit status.
  int Run(const QStringList& args) override;
  // Reads `args` and, unless --dry-run, where the password comes from:
  // -1 when the run can go on, else the exit status (already written).
  int ReadOptions(const QStringList& args, Options& options);

  // IPlanRunnerHost
  bool SendToDevices(const PacketBytes& bytes) override;
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override;
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override;
  std::vector<NetworkCard> SendingCards() const override;
  void OnRowDone(int index) override;

 private:
  int ReadPlan(std::vector<PlanRow>& rows);
  int Survey();
  void ShowPlan() const;
  int AskPassword();
  ApplyConsent Consent() const;
  int RefuseWithoutConsent(bool bPasswordKnown);
  int ApplyRows();
  bool WaitForRun();
  int ChooseAfterRefusal();
  int Finish(int status);
  int OpenReports();
  bool WriteHandover();

  // First, so it goes last: the command may hold the password from the
  // options on until its end, and its core must not show it.
  SecretGuard m_secretGuard;
  Options m_options;
  std::unique_ptr<TransportSession> m_session;
  std::unique_ptr<IClock> m_clock;
  std::unique_ptr<PlanRun> m_run;
  std::unique_ptr<QSaveFile> m_report;
  std::unique_ptr<QSaveFile> m_reportPdf;
};

}  // namespace tarnwick::cli
