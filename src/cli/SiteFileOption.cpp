#include "cli/SiteFileOption.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "net/MessageText.h"

namespace tarnwick::cli {

namespace {

const QString kSiteFile = QStringLiteral("site-file");
const QString kOperator = QStringLiteral("operator");

// The site file's own reason; a file that gave none is still named.
void SayRefused(Console& console, const QString& command, const std::optional<Message>& reason, const QString& after) {
  QString text = command + QStringLiteral(": ") + MessageText(reason.value_or(Message{MessageId::SiteWriteFailed}));
  if (!after.isEmpty()) text += QLatin1Char(' ') + after;
  console.Complain(text);
}

}  // namespace

QCommandLineOption OperatorOption() {
  return {kOperator,
          QCoreApplication::translate("tarnwick-cli",
                                      "who the site file's journal names for what this\n"
                                      "writes (default: the login name)"),
          QStringLiteral("NAME")};
}

bool ReadIdentity(const QCommandLineParser& parser, SiteIdentity& who, QString& error) {
  who = DefaultSiteIdentity();
  if (!parser.isSet(kOperator)) return true;
  const QString name = parser.value(kOperator).trimmed();
  if (name.isEmpty()) {
    error = QCoreApplication::translate("tarnwick-cli", "--operator: the operator's name is empty");
    return false;
  }
  who.operatorName = name;
  return true;
}

std::unique_ptr<SiteFile> OpenSiteToRead(Console& console, const QString& command, const QString& path) {
  Message error;
  std::unique_ptr<SiteFile> file = SiteFile::Open(path, DefaultSiteIdentity(), &error, true);
  if (!file) SayRefused(console, command, error, {});
  return file;
}

int SiteReadFailed(Console& console, const QString& command, const Message& why) {
  SayRefused(console, command, why, {});
  return kExitSiteFile;
}

std::unique_ptr<SiteFile> OpenSiteToWrite(Console& console, const QString& command, const QString& path,
                                          const SiteIdentity& who, const QString& after) {
  Message error;
  std::unique_ptr<SiteFile> file = SiteFile::Open(path, who, &error);
  if (!file) {
    SayRefused(console, command, error, after);
    return nullptr;
  }
  if (file->ReadOnly()) {
    // Opened, but only to be read: a run must not start that cannot keep
    // its journal.
    SayRefused(console, command, file->ReadOnlyReason(), after);
    return nullptr;
  }
  return file;
}

void SiteFileOption::AddTo(CommonOptions& common) {
  common.AddOption({kSiteFile,
                    QCoreApplication::translate("tarnwick-cli",
                                                "record into this site file (tarnwick-cli site create\n"
                                                "makes one): the panels seen, and a journal entry for\n"
                                                "every change sent. Opened before anything is sent;\n"
                                                "one that cannot be written stops the command"),
                    QStringLiteral("FILE")});
  common.AddOption(OperatorOption());
}

bool SiteFileOption::Read(const QCommandLineParser& parser, QString& error) {
  if (!ReadIdentity(parser, m_who, error)) return false;
  m_path = parser.value(kSiteFile);
  if (parser.isSet(kSiteFile) && m_path.isEmpty()) {
    error = QCoreApplication::translate("tarnwick-cli", "--site-file: the site file's path is empty");
    return false;
  }
  if (parser.isSet(kOperator) && m_path.isEmpty()) {
    error = QCoreApplication::translate("tarnwick-cli",
                                        "--operator goes with --site-file: it names who the journal "
                                        "records, and there is no journal without a site file");
    return false;
  }
  return true;
}

int SiteFileOption::Open(Console& console, const QString& command) {
  if (!Given()) return -1;
  m_file = OpenSiteToWrite(console, command, m_path, m_who,
                           QCoreApplication::translate("tarnwick-cli", "Nothing was sent."));
  return m_file ? -1 : kExitSiteFile;
}

int SiteFileOption::WriteFailed(Console& console, const QString& command, const Message& why, const QString& after) {
  SayRefused(console, command, why, after);
  return kExitSiteFile;
}

}  // namespace tarnwick::cli
