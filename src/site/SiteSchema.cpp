#include "site/SiteSchema.h"

#include <QSqlQuery>
#include <QVariant>

namespace tarnwick {

namespace {

// Version 1: the site, every panel ever seen, the journal. Texts are never
// NULL where the file holds "nothing written" ('' is that); a value the
// site never saw is NULL. STRICT: a column holds its own type or NULL, so
// what is read is what was hashed and written.
const SchemaStep kVersion1 = {{
    QStringLiteral("CREATE TABLE site ("
                   " id INTEGER PRIMARY KEY CHECK (id = 1),"
                   " name TEXT NOT NULL,"
                   " created TEXT NOT NULL,"
                   " notes TEXT NOT NULL DEFAULT '') STRICT"),
    QStringLiteral("CREATE TABLE panels ("
                   " mac TEXT PRIMARY KEY,"
                   " door TEXT NOT NULL DEFAULT '',"
                   " location TEXT NOT NULL DEFAULT '',"
                   " notes TEXT NOT NULL DEFAULT '',"
                   " model INTEGER,"
                   " modelSuffix INTEGER,"
                   " ipType INTEGER,"
                   " ip TEXT,"
                   " mask TEXT,"
                   " gateway TEXT,"
                   " serverIp TEXT,"
                   " serverPort INTEGER,"
                   " interface TEXT,"
                   " sender TEXT,"
                   " firstSeen TEXT,"
                   " lastSeen TEXT) STRICT"),
    QStringLiteral("CREATE TABLE journal ("
                   " seq INTEGER PRIMARY KEY,"
                   " time TEXT NOT NULL,"
                   " operator TEXT NOT NULL,"
                   " computer TEXT NOT NULL,"
                   " kind TEXT NOT NULL,"
                   " mac TEXT,"
                   " door TEXT,"
                   " \"before\" TEXT,"
                   " \"after\" TEXT,"
                   " answer INTEGER,"
                   " outcome TEXT,"
                   " confirmed INTEGER,"
                   " run INTEGER,"
                   " details TEXT NOT NULL,"
                   " hash TEXT NOT NULL) STRICT"),
    QStringLiteral("CREATE INDEX journal_by_mac ON journal (mac, seq)"),
}};

const SchemaStep kSteps[] = {kVersion1};

std::optional<qint64> PragmaNumber(QSqlDatabase& db, const QString& pragma, QSqlError& error) {
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("PRAGMA ") + pragma) || !query.next()) {
    error = query.lastError();
    return std::nullopt;
  }
  return query.value(0).toLongLong();
}

}  // namespace

std::span<const SchemaStep> SiteSchemaSteps() { return kSteps; }

bool MigrateSchema(QSqlDatabase& db, int fromVersion, std::span<const SchemaStep> steps, QSqlError& error) {
  QSqlQuery query(db);
  for (std::size_t version = static_cast<std::size_t>(fromVersion); version < steps.size(); ++version) {
    for (const QString& statement : steps[version].statements) {
      if (!query.exec(statement)) {
        error = query.lastError();
        return false;
      }
    }
  }
  if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(steps.size()))) {
    error = query.lastError();
    return false;
  }
  return true;
}

std::optional<int> SchemaVersionOf(QSqlDatabase& db, QSqlError& error) {
  const auto version = PragmaNumber(db, QStringLiteral("user_version"), error);
  if (!version) return std::nullopt;
  return static_cast<int>(*version);
}

std::optional<std::int32_t> ApplicationIdOf(QSqlDatabase& db, QSqlError& error) {
  const auto id = PragmaNumber(db, QStringLiteral("application_id"), error);
  if (!id) return std::nullopt;
  return static_cast<std::int32_t>(*id);
}

}  // namespace tarnwick
