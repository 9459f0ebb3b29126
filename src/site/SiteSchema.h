#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarnwick {

// What tells a site file from any other SQLite database: its
// PRAGMA application_id ("TRNW").
inline constexpr std::int32_t kSiteApplicationId = 0x54524E57;

// One step of the schema, from version N to N + 1: statements run in
// order. The step at index N of a list brings a file from version N up.
struct SchemaStep {
  std::vector<QString> statements;
};

// The steps this program knows; their count is the version it writes.
std::span<const SchemaStep> SiteSchemaSteps();

// Brings a file at `fromVersion` up to steps.size() (PRAGMA user_version
// last), inside the transaction the caller holds: any failed statement
// leaves the error in `error`, and the caller rolls everything back.
bool MigrateSchema(QSqlDatabase& db, int fromVersion, std::span<const SchemaStep> steps, QSqlError& error);

// PRAGMA user_version of an open file; empty with `error` when it cannot
// be read (a lock held beyond the busy wait, a file that is no database).
std::optional<int> SchemaVersionOf(QSqlDatabase& db, QSqlError& error);
std::optional<std::int32_t> ApplicationIdOf(QSqlDatabase& db, QSqlError& error);

}  // namespace tarnwick
