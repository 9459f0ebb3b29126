#include "cli/SiteVerifyCommand.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/SiteCommand.h"
#include "cli/SiteFileOption.h"
#include "cli/UsageError.h"
#include "net/CountText.h"

namespace tarnwick::cli {

QString SiteVerifyCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli site verify FILE\n"
                                     "\n"
                                     "Checks the journal of the site file FILE: each entry holds the SHA-256 of\n"
                                     "the entry before it and of its own content, so an entry changed, removed\n"
                                     "or put in afterwards breaks the chain from there on. Prints, a line each,\n"
                                     "\"entries: N\" and \"head: HASH\" (the newest entry's hash, which the\n"
                                     "handover report carries), and for a broken chain \"firstBad: SEQ\", the\n"
                                     "first entry that does not fit. A whole chain proves that the journal is\n"
                                     "the one whose head was handed over, not who wrote it: anyone can write a\n"
                                     "new chain from start to end, and only the head printed then tells it\n"
                                     "apart. Reads the file only.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 every entry fits, 2 usage error, 14 the site file cannot be\n"
                                     "read, 15 an entry does not fit the chain.\n"
                                     "\n"
                                     "Example:\n"
                                     "  tarnwick-cli site verify north-wing.tarnwick\n");
}

int SiteVerifyCommand::Run(const QStringList& args) {
  const QString command = SiteCommand::SubcommandName(kName);
  CommonOptions common(command, m_console, false);
  if (const int status = common.ParseOrFinish(args, Help(common), 1); status >= 0) return status;
  const QStringList positional = common.Parser().positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, command, SiteCommand::MissingFileText());
  const std::unique_ptr<SiteFile> file = OpenSiteToRead(m_console, command, positional.first());
  if (!file) return kExitSiteFile;

  const JournalCheck check = file->Verify();
  if (check.readError) return SiteReadFailed(m_console, command, *check.readError);
  // Keys for scripts, never translated; the sentence for a person.
  QString out = QStringLiteral("entries: %1\nhead: %2\n").arg(check.entries).arg(check.headHash);
  if (check.ok()) {
    m_console.Out(out);
    m_console.Err(CountText("tarnwick-cli",
                            QT_TRANSLATE_N_NOOP("tarnwick-cli", "The journal's %n entry(s) fit one chain.\n"),
                            static_cast<int>(check.entries)));
    return kExitOk;
  }
  m_console.Out(out + QStringLiteral("firstBad: %1\n").arg(*check.firstBad));
  m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                 "%1: journal entry %2 does not fit the chain: it, or the entry "
                                                 "before it, was changed, removed or put in after it was written.")
                         .arg(command)
                         .arg(*check.firstBad));
  return kExitJournalBroken;
}

}  // namespace tarnwick::cli
