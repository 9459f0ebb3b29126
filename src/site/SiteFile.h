#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/protocol/Message.h"
#include "core/site/DoorList.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

// Who writes into a site file, for every journal entry: the operator (the
// login name unless one is given) and the computer's name.
struct SiteIdentity {
  QString operatorName;
  QString computer;
};
// The login name and the computer's name of this session; without a login
// name in the environment, the home folder's name (or the computer's).
SiteIdentity DefaultSiteIdentity();

// The site as a whole.
struct SiteInfo {
  QString name;
  QDateTime created;
  QString notes;
};

// A panel the site knows: by MAC, with what the installer wrote about it
// and what a survey last saw of it.
struct SitePanel {
  QString mac;  // "00:1A:2B:00:00:05"
  QString door;
  QString location;
  QString notes;
  std::uint16_t model = 0;
  std::uint16_t modelSuffix = 0;
  std::optional<SiteSettings> settings;  // the values last seen
  QString interfaceName;                 // the card it last answered on
  std::optional<QDateTime> firstSeen;
  std::optional<QDateTime> lastSeen;
  // The newest change entry of the panel: its time, and whether it was
  // confirmed.
  std::optional<QDateTime> lastChange;
  std::optional<bool> confirmed;
};

// The journal's kinds of entry, by their file words.
enum class JournalKind { Change, Run, Edit, Create, Import };
const char* JournalKindWord(JournalKind kind);  // "change", "run", "edit", "create", "import"

// One journal entry as it is stored.
struct JournalEntry {
  std::int64_t seq = 0;  // 1, 2, ... in the order written
  QString time;          // ISO 8601 with the UTC offset, as written
  QString operatorName;
  QString computer;
  JournalKind kind = JournalKind::Change;
  QString mac;   // change, edit: the panel
  QString door;  // the panel's door when the entry was written
  std::optional<SiteSettings> before;
  std::optional<SiteSettings> after;
  std::optional<int> answer;  // the device's answer code
  QString outcome;            // change: OutcomeWord; run: its outcome
  std::optional<bool> confirmed;
  std::optional<std::int64_t> run;
  // What else the kind says, as a compact JSON object (a run: source,
  // rows, applied, stopped; an edit: field, old, new; an import: source,
  // panels; a create: name).
  QString details;
  QString hash;  // hex SHA-256 of the previous entry's hash and this content
};

// What a check of the journal's chain found.
struct JournalCheck {
  std::int64_t entries = 0;
  // The first entry whose hash does not fit its content and the entry
  // before it (or that is missing from the sequence); empty when all fit.
  std::optional<std::int64_t> firstBad;
  QString headHash;  // the newest entry's stored hash
  // The journal could not be read (a lock held beyond the busy wait, a
  // damaged file): nothing was checked, and no entry is named.
  std::optional<Message> readError;
  bool ok() const { return !firstBad && !readError; }
};

// Which of a panel's texts an edit changes.
enum class PanelField { Door, Location, Notes };

// One site file: a SQLite database (Qt Sql, QSQLITE) that the window and
// tarnwick-cli both read and write. When no program has it open it is one
// whole file. Every write is its own transaction, committed before the
// call returns; a journal entry never holds a password.
class SiteFile : public ISiteRecorder {
 public:
  using Now = std::function<QDateTime()>;

  // A new site file at `path` (an existing path is refused).
  static std::unique_ptr<SiteFile> Create(const QString& path, const QString& name, const SiteIdentity& who,
                                          Message* error, Now now = {});
  // An existing site file. `bReadOnly`: never written; a file or folder
  // that cannot be written opens read-only too (ReadOnlyReason says why).
  // Refused, with the reason in `error`: a path that is not a site file,
  // a newer schema, a file locked beyond the busy wait.
  static std::unique_ptr<SiteFile> Open(const QString& path, const SiteIdentity& who, Message* error,
                                        bool bReadOnly = false, Now now = {});
  ~SiteFile() override;
  SiteFile(const SiteFile&) = delete;
  SiteFile& operator=(const SiteFile&) = delete;

  QString Path() const;
  bool ReadOnly() const;
  std::optional<Message> ReadOnlyReason() const;
  const SiteIdentity& Identity() const;
  void SetOperator(const QString& name);

  // Each read that fails sets LastError (SiteNotRead, or SiteLocked) and
  // returns empty; the Read... forms tell a failed read from an empty site.
  std::optional<SiteInfo> ReadInfo() const;
  std::optional<std::vector<SitePanel>> ReadPanels() const;  // by MAC
  // Journal entries in order; only the panel's (`mac`), only those at or
  // after `since`. A `mac` that is no MAC has none.
  std::optional<std::vector<JournalEntry>> ReadJournal(const std::optional<QString>& mac = {},
                                                       const std::optional<QDateTime>& since = {}) const;
  SiteInfo Info() const;                  // ReadInfo(), or an empty one
  std::vector<SitePanel> Panels() const;  // ReadPanels(), or none
  std::optional<SitePanel> Panel(const QString& mac) const;
  std::vector<JournalEntry> Journal(const std::optional<QString>& mac = {},
                                    const std::optional<QDateTime>& since = {}) const;
  // A journal that cannot be read is `readError` (and LastError), never
  // a bad entry.
  JournalCheck Verify() const;

  // A door, location or note of a panel (added when the site does not
  // know it yet), without the blanks around it, journalled as an edit.
  // The same text as the panel's (after trimming) is no edit: true, and
  // nothing is written. False: not written (LastError).
  bool EditPanel(const QString& mac, PanelField field, const QString& value);
  // Doors, locations and notes of a door list, all in one transaction,
  // journalled as an import of `sourceName`. False: nothing written.
  bool ImportDoors(const std::vector<DoorRow>& rows, const QString& sourceName);

  // Why the last write, or read, failed.
  std::optional<Message> LastError() const override;

  // ISiteRecorder
  bool PanelsSeen(std::span<const SeenPanel> panels) override;
  std::optional<std::int64_t> RunStarted(const RunRecord& run) override;
  bool ChangeEnded(const ChangeRecord& change) override;
  // A plan row that needed no change gave the panel's door or location:
  // each text that differs is written, journalled as an edit of that run.
  bool PlaceGiven(const std::string& mac, const std::optional<std::string>& door,
                  const std::optional<std::string>& location, std::optional<std::int64_t> run) override;
  bool RunEnded(std::int64_t run, const RunRecord& result) override;

  // The schema version this program writes.
  static int SchemaVersion();

 private:
  friend struct SiteFileTesting;
  struct Impl;
  explicit SiteFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnwick
