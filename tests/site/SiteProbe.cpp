// A second program on a site file, for the tests that need one: another
// process writing at the same time, one killed mid-write, one that runs as
// another user (a file or folder it may not write). It prints what it saw
// as lines the tests compare with support/MessageDescription.h's words.
//   site_probe try PATH            open, then one edit
//   site_probe edits PATH COUNT TAG  COUNT edits of its own panel, a line each
//   site_probe halfway PATH        a write begun on a connection of its own,
//                                  larger than its cache (so the rollback
//                                  journal and the file are both written),
//                                  then "halfway" and a wait to be killed
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

#include "site/SiteFile.h"
#include "support/MessageDescription.h"

namespace {

using tarnwick::Describe;
using tarnwick::Message;
using tarnwick::PanelField;
using tarnwick::SiteFile;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int Try(const QString& path) {
  Message error;
  auto site = SiteFile::Open(path, tarnwick::DefaultSiteIdentity(), &error);
  if (!site) {
    Say("open " + Describe(error));
    return 0;
  }
  Say("open ok");
  Say("readonly " + (site->ReadOnly() ? Describe(site->ReadOnlyReason()) : std::string("no")));
  const bool bWritten =
      site->EditPanel(QStringLiteral("00:1A:2B:00:00:99"), PanelField::Door, QStringLiteral("probe"));
  Say("write " + (bWritten ? std::string("ok") : Describe(site->LastError())));
  return 0;
}

int Edits(const QString& path, int count, const QString& tag) {
  Message error;
  auto site = SiteFile::Open(path, tarnwick::DefaultSiteIdentity(), &error);
  if (!site) {
    Say("open " + Describe(error));
    return 1;
  }
  // The panel's MAC ends in the tag's first letter's code.
  const QString mac = QStringLiteral("00:1A:2B:00:01:%1").arg(tag.isEmpty() ? 0 : tag.at(0).unicode() & 0xFF, 2, 16,
                                                               QLatin1Char('0'))
                          .toUpper();
  for (int i = 1; i <= count; ++i) {
    if (!site->EditPanel(mac, PanelField::Notes, tag + QString::number(i))) {
      Say("failed " + Describe(site->LastError()));
      return 1;
    }
    Say("wrote " + std::to_string(i));
  }
  return 0;
}

int Halfway(const QString& path) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("halfway"));
  db.setDatabaseName(path);
  if (!db.open()) {
    Say("open " + db.lastError().text().toStdString());
    return 1;
  }
  QSqlQuery query(db);
  for (const char* sql : {"PRAGMA cache_size = 10", "BEGIN IMMEDIATE",
                          "INSERT INTO journal (seq, time, operator, computer, kind, details, hash) "
                          "SELECT max(seq) + 1, 'half', 'probe', 'probe', 'edit', hex(randomblob(2000000)), 'half' "
                          "FROM journal",
                          "UPDATE site SET name = 'half written'"}) {
    if (!query.exec(QString::fromLatin1(sql))) {
      Say(std::string("failed ") + sql + ": " + query.lastError().text().toStdString());
      return 1;
    }
  }
  Say("halfway");
  // Never ends on its own: the test kills it.
  while (std::getchar() != EOF) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("try")) return Try(args[2]);
  if (args.size() == 5 && args[1] == QLatin1String("edits")) return Edits(args[2], args[3].toInt(), args[4]);
  if (args.size() == 3 && args[1] == QLatin1String("halfway")) return Halfway(args[2]);
  std::fprintf(stderr, "usage: site_probe try PATH | edits PATH COUNT TAG | halfway PATH\n");
  return 2;
}
