#pragma once
// What the site file tests of tarnwick-cli share: a folder for the files,
// the JSON the commands print read back, and the file itself opened with
// SQLite as another program would open it.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>

#include "cli/InProcessCli.h"

namespace tarnwick::test {

// A temporary folder for site files and the lists written into it.
class SiteFolder {
 public:
  bool Ready() const { return m_dir.isValid(); }
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return file.fileName();
  }
  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir m_dir;
};

// The array a command printed (empty, with a failure, when it is none).
inline QJsonArray JsonArrayOf(const QString& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(document.isArray()) << text.toStdString();
  return document.array();
}

// The keys of each object of a printed JSON array, in the order written
// (QJsonObject sorts them): each line holds one object, and the keys
// asked for are looked for one after another.
inline bool KeysInOrder(const QString& line, const QStringList& keys) {
  qsizetype from = 0;
  for (const QString& key : keys) {
    const qsizetype at = line.indexOf(QLatin1Char('"') + key + QStringLiteral("\": "), from);
    if (at < 0) return false;
    from = at + key.size();
  }
  return true;
}

inline QStringList SortedKeys(const QJsonObject& object) { return object.keys(); }

inline QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// The site file opened by Qt Sql on a connection of its own, as the test
// reads and edits it behind the program's back.
class SqlFile {
 public:
  explicit SqlFile(const QString& path) : m_name(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    m_bOpen = db.open();
  }
  ~SqlFile() {
    {
      QSqlDatabase db = QSqlDatabase::database(m_name, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
  }
  SqlFile(const SqlFile&) = delete;
  SqlFile& operator=(const SqlFile&) = delete;

  bool Open() const { return m_bOpen; }
  // The first column of every row `sql` gives; a failure is a test failure.
  QStringList Column(const QString& sql) const {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    QStringList values;
    if (!query.exec(sql)) {
      ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
      return values;
    }
    while (query.next()) values << query.value(0).toString();
    return values;
  }
  // Rows changed by `sql`, -1 when it failed.
  int Execute(const QString& sql) const {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.exec(sql)) {
      ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
      return -1;
    }
    return query.numRowsAffected();
  }
  QString IntegrityCheck() const { return Column(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char('\n')); }

 private:
  QString m_name;
  bool m_bOpen = false;
};

// The keys of `site show` and `site journal`, in the order they are written.
inline const QStringList kPanelKeys = {
    QStringLiteral("mac"),       QStringLiteral("door"),     QStringLiteral("location"),
    QStringLiteral("notes"),     QStringLiteral("model"),    QStringLiteral("modelName"),
    QStringLiteral("ipType"),    QStringLiteral("ip"),       QStringLiteral("mask"),
    QStringLiteral("gateway"),   QStringLiteral("serverIp"), QStringLiteral("serverPort"),
    QStringLiteral("interface"), QStringLiteral("lastSeen"), QStringLiteral("lastChange"),
    QStringLiteral("confirmed")};
inline const QStringList kEntryKeys = {
    QStringLiteral("seq"),   QStringLiteral("time"),   QStringLiteral("operator"),  QStringLiteral("computer"),
    QStringLiteral("kind"),  QStringLiteral("mac"),    QStringLiteral("door"),      QStringLiteral("before"),
    QStringLiteral("after"), QStringLiteral("answer"), QStringLiteral("confirmed"), QStringLiteral("run"),
    QStringLiteral("hash")};
inline const QStringList kSettingsKeys = {QStringLiteral("ipType"),   QStringLiteral("ip"),
                                          QStringLiteral("mask"),     QStringLiteral("gateway"),
                                          QStringLiteral("serverIp"), QStringLiteral("serverPort")};

// Every object of a printed array has exactly `keys`, in that order.
inline void ExpectKeys(const QString& printed, const QStringList& keys) {
  const QJsonArray array = JsonArrayOf(printed);
  for (const QJsonValue& value : array) EXPECT_EQ(SortedKeys(value.toObject()), Sorted(keys)) << printed.toStdString();
  for (const QString& line : printed.split(QLatin1Char('\n'))) {
    if (line.trimmed().startsWith(QLatin1Char('{'))) {
      EXPECT_TRUE(KeysInOrder(line, keys)) << line.toStdString();
    }
  }
}

// `site journal FILE --format json` read back.
inline QJsonArray JournalOf(const QString& siteFile, const QStringList& more = {}) {
  const CliResult r = RunInProcess(QStringList{QStringLiteral("site"), QStringLiteral("journal"), siteFile,
                                               QStringLiteral("--format"), QStringLiteral("json")} +
                                   more);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  ExpectKeys(r.out, kEntryKeys);
  return JsonArrayOf(r.out);
}

// `site show FILE --format json` read back.
inline QJsonArray PanelsOf(const QString& siteFile) {
  const CliResult r = RunInProcess(
      {QStringLiteral("site"), QStringLiteral("show"), siteFile, QStringLiteral("--format"), QStringLiteral("json")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  ExpectKeys(r.out, kPanelKeys);
  return JsonArrayOf(r.out);
}

// The panel of `mac` among them (an empty object when it is not).
inline QJsonObject PanelWith(const QJsonArray& panels, const QString& mac) {
  for (const QJsonValue& value : panels) {
    if (value.toObject().value(QStringLiteral("mac")).toString() == mac) return value.toObject();
  }
  return {};
}

}  // namespace tarnwick::test
