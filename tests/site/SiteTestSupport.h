#pragma once
// What the site file's tests share: a clock that moves on by a second at
// each reading, a folder of the test's own, a file's bytes, and a plain
// SQLite connection of the test's own beside the site file's (to hold a
// lock, edit a journal behind its back, run PRAGMA integrity_check).

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariant>
#include <memory>

#include "site/SiteFile.h"

namespace tarnwick::test {

// 2027-01-04 15:02:11.250 at `offsetSeconds` from UTC, then a second later
// at each call.
inline SiteFile::Now SteppingClock(int offsetSeconds = 3600) {
  auto next = std::make_shared<QDateTime>(QDate(2027, 1, 4), QTime(15, 2, 11, 250),
                                          QTimeZone(offsetSeconds));
  return [next] {
    const QDateTime now = *next;
    *next = next->addSecs(1);
    return now;
  };
}

inline const SiteIdentity kWho{QStringLiteral("ines"), QStringLiteral("laptop-7")};

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A plain connection to `path`, closed and removed with the object.
class RawSqlite {
 public:
  explicit RawSqlite(const QString& path, const QString& options = {}) {
    static int next = 0;
    m_name = QStringLiteral("site-test-raw-%1").arg(next++);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    m_bOpen = db.open();
  }
  ~RawSqlite() {
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
  }
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  bool ok() const { return m_bOpen; }
  QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }
  // Runs `sql`; true when it ran.
  bool Exec(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    return query.exec(sql);
  }
  // The first column of the first row, or an invalid value.
  QVariant Value(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.exec(sql) || !query.next()) return {};
    return query.value(0);
  }

 private:
  QString m_name;
  bool m_bOpen = false;
};

inline QString IntegrityOf(const QString& path) {
  RawSqlite raw(path);
  return raw.Value(QStringLiteral("PRAGMA integrity_check")).toString();
}

}  // namespace tarnwick::test
