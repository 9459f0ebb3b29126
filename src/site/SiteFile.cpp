#include "site/SiteFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QVariant>
#include <array>
#include <atomic>

#include "core/plan/PlanParser.h"
#include "site/SiteFileTesting.h"
#include "site/SiteSchema.h"
#include "site/SiteTime.h"

namespace tarnwick {

namespace {

// How long a write waits for another program's lock before it gives up.
std::atomic<int> g_nBusyTimeoutMs{5000};

// SQLite's result codes that the site file tells apart (the low byte of
// an extended code).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteNotADatabase = 26;

// The chain's start: the "previous hash" of the first entry.
const QString kNoHash = QString(64, QLatin1Char('0'));

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A panel's values are device bytes: Latin-1 keeps every byte as it is.
QString FromDeviceText(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
std::string DeviceText(const QString& text) { return text.toLatin1().toStdString(); }

QString NewConnectionName() {
  static std::atomic<int> next{0};
  return QStringLiteral("tarnwick-site-%1").arg(next.fetch_add(1));
}

int PrimaryCode(const QSqlError& error) {
  bool bNumber = false;
  const int code = error.nativeErrorCode().toInt(&bNumber);
  return bNumber ? code & 0xFF : -1;
}

QString ReasonOf(const QSqlError& error) {
  const QString reason = error.databaseText();
  return reason.isEmpty() ? error.text() : reason;
}

// What a failed statement means for the operator.
Message MessageOf(const QSqlError& error, const QString& path) {
  const int code = PrimaryCode(error);
  if (code == kSqliteBusy || code == kSqliteLocked) return {MessageId::SiteLocked, {Utf8(path)}};
  return {MessageId::SiteNotWritten, {Utf8(ReasonOf(error))}};
}

// What a read that failed means.
Message ReadMessageOf(const QSqlError& error, const QString& path) {
  const int code = PrimaryCode(error);
  if (code == kSqliteBusy || code == kSqliteLocked) return {MessageId::SiteLocked, {Utf8(path)}};
  return {MessageId::SiteNotRead, {Utf8(path), Utf8(ReasonOf(error))}};
}

// What a statement that failed while a file was being opened means.
Message OpenMessageOf(const QSqlError& error, const QString& path) {
  const int code = PrimaryCode(error);
  if (code == kSqliteBusy || code == kSqliteLocked) return {MessageId::SiteLocked, {Utf8(path)}};
  if (code == kSqliteNotADatabase) return {MessageId::SiteNotASiteFile, {Utf8(path)}};
  // Only a connection that may not write meets this while opening: the
  // rollback journal of a write cut short lies beside the file, and
  // rolling it back is a write.
  if (code == kSqliteReadOnly) return {MessageId::SiteCutShortReadOnly, {Utf8(path)}};
  return {MessageId::SiteNotOpened, {Utf8(path), Utf8(ReasonOf(error))}};
}

QString SettingsJson(const SiteSettings& settings) {
  const QJsonObject object{
      {QStringLiteral("ipType"), settings.ipType},
      {QStringLiteral("ip"), FromDeviceText(settings.ip)},
      {QStringLiteral("mask"), FromDeviceText(settings.mask)},
      {QStringLiteral("gateway"), FromDeviceText(settings.gateway)},
      {QStringLiteral("serverIp"), FromDeviceText(settings.serverIp)},
      {QStringLiteral("serverPort"), settings.serverPort},
  };
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<SiteSettings> SettingsFromJson(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  const QJsonObject object = QJsonDocument::fromJson(value.toString().toUtf8()).object();
  SiteSettings settings;
  settings.ipType = static_cast<std::uint8_t>(object.value(QStringLiteral("ipType")).toInt());
  settings.ip = DeviceText(object.value(QStringLiteral("ip")).toString());
  settings.mask = DeviceText(object.value(QStringLiteral("mask")).toString());
  settings.gateway = DeviceText(object.value(QStringLiteral("gateway")).toString());
  settings.serverIp = DeviceText(object.value(QStringLiteral("serverIp")).toString());
  settings.serverPort = static_cast<std::uint16_t>(object.value(QStringLiteral("serverPort")).toInt());
  return settings;
}

QString DetailsJson(const QJsonObject& details) {
  return QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact));
}

// A value as it is bound: a text is never NULL, even an empty one that
// was never set (NULL is what the file says of a value it never had).
QVariant Bindable(const QVariant& value) {
  if (value.typeId() == QMetaType::QString && value.toString().isNull()) return QVariant(QStringLiteral(""));
  return value;
}

template <typename T>
QVariant Nullable(const std::optional<T>& value) {
  return value ? QVariant::fromValue(*value) : QVariant();
}

// The journal's columns but the hash, in the order of the table; a number
// column is hashed as a number, the others as text, NULL as null.
struct JournalColumn {
  const char* name;
  bool bNumber;
};
constexpr JournalColumn kJournalColumns[] = {
    {"seq", true},      {"time", false},     {"operator", false}, {"computer", false}, {"kind", false},
    {"mac", false},     {"door", false},     {"before", false},   {"after", false},    {"answer", true},
    {"outcome", false}, {"confirmed", true}, {"run", true},       {"details", false},
};
constexpr std::size_t kJournalColumnCount = std::size(kJournalColumns);
using JournalValues = std::array<QVariant, kJournalColumnCount>;

// An entry's content as the chain hashes it: a compact JSON object of its
// stored values (QJsonObject keeps its keys sorted, so the order is fixed).
QByteArray CanonicalContent(const JournalValues& values) {
  QJsonObject object;
  for (std::size_t i = 0; i < kJournalColumnCount; ++i) {
    const QString name = QString::fromLatin1(kJournalColumns[i].name);
    if (values[i].isNull()) {
      object.insert(name, QJsonValue::Null);
    } else if (kJournalColumns[i].bNumber) {
      object.insert(name, values[i].toLongLong());
    } else {
      object.insert(name, values[i].toString());
    }
  }
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString ChainHash(const QString& previous, const JournalValues& values) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(previous.toLatin1());
  hash.addData(CanonicalContent(values));
  return QString::fromLatin1(hash.result().toHex());
}

JournalValues ValuesOf(const JournalEntry& entry) {
  JournalValues values = {
      QVariant::fromValue(static_cast<qlonglong>(entry.seq)),
      entry.time,
      entry.operatorName,
      entry.computer,
      QString::fromLatin1(JournalKindWord(entry.kind)),
      entry.mac.isEmpty() ? QVariant() : QVariant(entry.mac),
      entry.mac.isEmpty() ? QVariant() : QVariant(entry.door),
      entry.before ? QVariant(SettingsJson(*entry.before)) : QVariant(),
      entry.after ? QVariant(SettingsJson(*entry.after)) : QVariant(),
      Nullable(entry.answer),
      entry.outcome.isEmpty() ? QVariant() : QVariant(entry.outcome),
      Nullable(entry.confirmed),
      entry.run ? QVariant::fromValue(static_cast<qlonglong>(*entry.run)) : QVariant(),
      entry.details,
  };
  for (QVariant& value : values) value = Bindable(value);
  return values;
}

std::optional<JournalKind> KindOfWord(const QString& word) {
  for (JournalKind kind :
       {JournalKind::Change, JournalKind::Run, JournalKind::Edit, JournalKind::Create, JournalKind::Import}) {
    if (word == QLatin1String(JournalKindWord(kind))) return kind;
  }
  return std::nullopt;
}

const QString kJournalSelect = QStringLiteral(
    "SELECT seq, time, operator, computer, kind, mac, door, \"before\", \"after\", answer, outcome, confirmed, run, "
    "details, hash FROM journal");

// The journal's columns with, after them, the SQLite type of each value
// as it is stored (typeof()): "integer", "text" or "null".
QString JournalSelectWithTypes() {
  QString select = QStringLiteral(
      "SELECT seq, time, operator, computer, kind, mac, door, \"before\", \"after\", answer, outcome, confirmed, "
      "run, details, hash");
  for (const JournalColumn& column : kJournalColumns) {
    select += QStringLiteral(", typeof(\"%1\")").arg(QLatin1String(column.name));
  }
  return select + QStringLiteral(", typeof(hash) FROM journal ORDER BY seq");
}

// Whether every value of the row is stored as its column's type (or NULL):
// a text in a number column would be read as another number than the one
// hashed, so it does not fit, whatever the hash says.
bool StoredAsTyped(const QSqlQuery& query) {
  const int first = static_cast<int>(kJournalColumnCount) + 1;
  for (std::size_t i = 0; i < kJournalColumnCount; ++i) {
    const QString type = query.value(first + static_cast<int>(i)).toString();
    const QLatin1String wanted(kJournalColumns[i].bNumber ? "integer" : "text");
    if (type != wanted && type != QLatin1String("null")) return false;
  }
  return query.value(first + static_cast<int>(kJournalColumnCount)).toString() == QLatin1String("text");
}

JournalValues StoredValues(const QSqlQuery& query) {
  JournalValues values;
  for (std::size_t i = 0; i < kJournalColumnCount; ++i) values[i] = query.value(static_cast<int>(i));
  return values;
}

JournalEntry EntryOf(const QSqlQuery& query) {
  JournalEntry entry;
  entry.seq = query.value(0).toLongLong();
  entry.time = query.value(1).toString();
  entry.operatorName = query.value(2).toString();
  entry.computer = query.value(3).toString();
  entry.kind = KindOfWord(query.value(4).toString()).value_or(JournalKind::Change);
  entry.mac = query.value(5).toString();
  entry.door = query.value(6).toString();
  entry.before = SettingsFromJson(query.value(7));
  entry.after = SettingsFromJson(query.value(8));
  if (!query.value(9).isNull()) entry.answer = query.value(9).toInt();
  entry.outcome = query.value(10).toString();
  if (!query.value(11).isNull()) entry.confirmed = query.value(11).toBool();
  if (!query.value(12).isNull()) entry.run = query.value(12).toLongLong();
  entry.details = query.value(13).toString();
  entry.hash = query.value(14).toString();
  return entry;
}

const char* FieldWord(PanelField field) {
  switch (field) {
    case PanelField::Door:
      return "door";
    case PanelField::Location:
      return "location";
    case PanelField::Notes:
      return "notes";
  }
  return "";
}

// The first bytes of every SQLite database, and where its header keeps
// user_version and application_id (big-endian).
constexpr char kSqliteMagic[] = "SQLite format 3";
constexpr qint64 kHeaderSize = 100;
constexpr int kUserVersionOffset = 60;
constexpr int kApplicationIdOffset = 68;

quint32 BigEndian32(const QByteArray& bytes, int offset) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
  return value;
}

// Whether `path` is a site file by its header alone, read without SQLite,
// so that another program's database (or a file of something else) is
// never opened by it and so never changed, not even by a journal mode.
std::optional<Message> CheckHeader(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return Message{MessageId::SiteNotFound, {Utf8(path)}};
  if (info.isDir()) return Message{MessageId::SiteNotASiteFile, {Utf8(path)}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return Message{MessageId::SiteNotOpened, {Utf8(path), Utf8(file.errorString())}};
  }
  const QByteArray header = file.read(kHeaderSize);
  // An empty file is an empty database to SQLite; it is no site file.
  if (header.size() < kHeaderSize || !header.startsWith(QByteArray(kSqliteMagic, sizeof kSqliteMagic))) {
    return Message{MessageId::SiteNotASiteFile, {Utf8(path)}};
  }
  if (static_cast<std::int32_t>(BigEndian32(header, kApplicationIdOffset)) != kSiteApplicationId) {
    return Message{MessageId::SiteNotASiteFile, {Utf8(path)}};
  }
  const auto version = static_cast<int>(BigEndian32(header, kUserVersionOffset));
  if (version > SiteFile::SchemaVersion()) {
    return Message{MessageId::SiteNewerSchema,
                   {Utf8(path), std::to_string(version), std::to_string(SiteFile::SchemaVersion())}};
  }
  return std::nullopt;
}

// Why a site file opens read-only; empty when it can be written. SQLite
// writes a journal beside the file for every write, so the folder counts.
std::optional<Message> WhyReadOnly(const QString& path, bool bAsked) {
  if (bAsked) return Message{MessageId::SiteAskedReadOnly};
  const QFileInfo file(path);
  if (!file.isWritable()) return Message{MessageId::SiteFileReadOnly, {Utf8(path)}};
  const QFileInfo folder(file.absolutePath());
  if (!folder.isWritable()) {
    return Message{MessageId::SiteFolderReadOnly, {Utf8(QDir::toNativeSeparators(folder.absoluteFilePath()))}};
  }
  return std::nullopt;
}

}  // namespace

const char* JournalKindWord(JournalKind kind) {
  switch (kind) {
    case JournalKind::Change:
      return "change";
    case JournalKind::Run:
      return "run";
    case JournalKind::Edit:
      return "edit";
    case JournalKind::Create:
      return "create";
    case JournalKind::Import:
      return "import";
  }
  return "";
}

SiteIdentity DefaultSiteIdentity() {
  SiteIdentity who;
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
    who.operatorName = qEnvironmentVariable(variable);
    if (!who.operatorName.isEmpty()) break;
  }
  who.computer = QSysInfo::machineHostName();
  // A session without a login name (a service, a bare container): the
  // home folder's name, else the computer's; every entry names someone.
  if (who.operatorName.isEmpty()) who.operatorName = QDir::home().dirName();
  if (who.operatorName.isEmpty()) who.operatorName = who.computer;
  return who;
}

struct SiteFile::Impl {
  QString path;
  QString connection = NewConnectionName();
  SiteIdentity who;
  Now now;
  std::optional<Message> readOnlyReason;
  // Set by a read too, which is const.
  mutable std::optional<Message> lastError;

  ~Impl() {
    if (QSqlDatabase::contains(connection)) {
      QSqlDatabase::database(connection, false).close();
      QSqlDatabase::removeDatabase(connection);
    }
  }

  QSqlDatabase Db() const { return QSqlDatabase::database(connection, false); }
  QString Time() const { return SiteTimeText(now()); }
  Message ErrorOf(const QSqlError& error) const { return MessageOf(error, path); }

  bool Connect(bool bReadOnly) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_nBusyTimeoutMs.load());
    if (bReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
      lastError = Message{MessageId::SiteNotOpened, {Utf8(path), Utf8(ReasonOf(db.lastError()))}};
      return false;
    }
    if (bReadOnly) return true;
    // One file when closed: the rollback journal is deleted at each commit
    // (no -wal or -shm beside it). FULL: a commit reported is on the disk.
    QSqlQuery query(db);
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode = DELETE"), QStringLiteral("PRAGMA synchronous = FULL"),
          QStringLiteral("PRAGMA foreign_keys = ON")}) {
      if (!query.exec(pragma)) {
        lastError = OpenMessageOf(query.lastError(), path);
        return false;
      }
    }
    return true;
  }

  // Runs `body` in a write transaction of its own (BEGIN IMMEDIATE: the
  // write lock is taken first, so what it reads stays true until COMMIT).
  // `body` returns its fault; then everything is rolled back.
  template <typename Body>
  bool Write(Body body) {
    lastError.reset();
    if (readOnlyReason) {
      lastError = Message{MessageId::SiteReadOnly, {}, {}, {*readOnlyReason}};
      return false;
    }
    QSqlDatabase db = Db();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      lastError = ErrorOf(query.lastError());
      return false;
    }
    std::optional<Message> fault = body(db);
    if (!fault && !query.exec(QStringLiteral("COMMIT"))) fault = ErrorOf(query.lastError());
    if (fault) {
      query.exec(QStringLiteral("ROLLBACK"));
      lastError = std::move(fault);
      return false;
    }
    return true;
  }

  // Appends `entry` to the journal, inside the caller's write: its seq,
  // time (unless it has one), who and hash are filled here from the entry
  // before it.
  // `bOwnRun`: the entry starts a run, whose number is its seq.
  std::optional<Message> Append(QSqlDatabase& db, JournalEntry& entry, bool bOwnRun = false) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT seq, hash FROM journal ORDER BY seq DESC LIMIT 1"))) {
      return ErrorOf(query.lastError());
    }
    QString previous = kNoHash;
    entry.seq = 1;
    if (query.next()) {
      entry.seq = query.value(0).toLongLong() + 1;
      previous = query.value(1).toString();
    }
    query.finish();
    if (bOwnRun) entry.run = entry.seq;
    if (entry.time.isEmpty()) entry.time = Time();
    entry.operatorName = who.operatorName;
    entry.computer = who.computer;
    const JournalValues values = ValuesOf(entry);
    entry.hash = ChainHash(previous, values);
    query.prepare(QStringLiteral(
        "INSERT INTO journal (seq, time, operator, computer, kind, mac, door, \"before\", \"after\", answer, "
        "outcome, confirmed, run, details, hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value : values) query.addBindValue(value);
    query.addBindValue(entry.hash);
    if (!query.exec()) return ErrorOf(query.lastError());
    return std::nullopt;
  }

  // Runs one statement with its values; its fault, if any.
  std::optional<Message> Run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) const {
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(Bindable(value));
    if (!query.exec()) return ErrorOf(query.lastError());
    return std::nullopt;
  }

  std::optional<Message> EnsurePanel(QSqlDatabase& db, const QString& mac) const {
    return Run(db, QStringLiteral("INSERT OR IGNORE INTO panels (mac) VALUES (?)"), {mac});
  }

  std::optional<Message> SetText(QSqlDatabase& db, const QString& mac, PanelField field, const QString& value) const {
    return Run(db, QStringLiteral("UPDATE panels SET %1 = ? WHERE mac = ?").arg(QLatin1String(FieldWord(field))),
               {value, mac});
  }

  QString TextOf(QSqlDatabase& db, const QString& mac, PanelField field) const {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1 FROM panels WHERE mac = ?").arg(QLatin1String(FieldWord(field))));
    query.addBindValue(mac);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
  }

  // A plan row's door and location, inside the caller's write: each text
  // given that differs from the panel's is written and journalled as an
  // edit of `run`, with the old text.
  std::optional<Message> GivePlace(QSqlDatabase& db, const QString& mac, const std::optional<std::string>& door,
                                   const std::optional<std::string>& location, std::optional<std::int64_t> run) {
    const std::pair<PanelField, const std::optional<std::string>*> texts[] = {{PanelField::Door, &door},
                                                                              {PanelField::Location, &location}};
    for (const auto& [field, text] : texts) {
      if (!*text) continue;
      const QString value = FromUtf8(**text);
      const QString old = TextOf(db, mac, field);
      if (old == value) continue;
      if (auto fault = SetText(db, mac, field, value)) return fault;
      JournalEntry entry;
      entry.kind = JournalKind::Edit;
      entry.mac = mac;
      entry.door = field == PanelField::Door ? value : TextOf(db, mac, PanelField::Door);
      entry.run = run;
      entry.details = DetailsJson({{QStringLiteral("field"), QLatin1String(FieldWord(field))},
                                   {QStringLiteral("old"), old},
                                   {QStringLiteral("new"), value}});
      if (auto fault = Append(db, entry)) return fault;
    }
    return std::nullopt;
  }

  std::optional<std::vector<SitePanel>> ReadPanels(const std::optional<QString>& mac) const;

  // A read failed: said in LastError.
  void ReadFailed(const QSqlError& error) const { lastError = ReadMessageOf(error, path); }
};

namespace {

// The site file's panels with the newest change entry of each.
const QString kPanelSelect = QStringLiteral(
    "SELECT p.mac, p.door, p.location, p.notes, p.model, p.modelSuffix, p.ipType, p.ip, p.mask, p.gateway, "
    "p.serverIp, p.serverPort, p.interface, p.firstSeen, p.lastSeen, "
    "(SELECT j.time FROM journal j WHERE j.mac = p.mac AND j.kind = 'change' ORDER BY j.seq DESC LIMIT 1), "
    "(SELECT j.confirmed FROM journal j WHERE j.mac = p.mac AND j.kind = 'change' ORDER BY j.seq DESC LIMIT 1) "
    "FROM panels p");

std::optional<QDateTime> TimeOf(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return ParseSiteTime(value.toString());
}

SitePanel PanelOf(const QSqlQuery& query) {
  SitePanel panel;
  panel.mac = query.value(0).toString();
  panel.door = query.value(1).toString();
  panel.location = query.value(2).toString();
  panel.notes = query.value(3).toString();
  panel.model = static_cast<std::uint16_t>(query.value(4).toUInt());
  panel.modelSuffix = static_cast<std::uint16_t>(query.value(5).toUInt());
  if (!query.value(6).isNull()) {
    SiteSettings settings;
    settings.ipType = static_cast<std::uint8_t>(query.value(6).toUInt());
    settings.ip = DeviceText(query.value(7).toString());
    settings.mask = DeviceText(query.value(8).toString());
    settings.gateway = DeviceText(query.value(9).toString());
    settings.serverIp = DeviceText(query.value(10).toString());
    settings.serverPort = static_cast<std::uint16_t>(query.value(11).toUInt());
    panel.settings = settings;
  }
  panel.interfaceName = query.value(12).toString();
  panel.firstSeen = TimeOf(query.value(13));
  panel.lastSeen = TimeOf(query.value(14));
  panel.lastChange = TimeOf(query.value(15));
  if (!query.value(16).isNull()) panel.confirmed = query.value(16).toBool();
  return panel;
}

// The MAC a caller names, in the site's spelling; empty when it is none.
std::optional<QString> SiteKey(const std::string& mac) {
  const auto key = MacKey(mac);
  if (!key) return std::nullopt;
  return QString::fromLatin1(key->c_str());
}

Message NotAMacMessage(const std::string& mac) { return {MessageId::NotAMac, {QuotedCell(mac)}}; }

}  // namespace

std::optional<std::vector<SitePanel>> SiteFile::Impl::ReadPanels(const std::optional<QString>& mac) const {
  std::vector<SitePanel> panels;
  QSqlQuery query(Db());
  query.setForwardOnly(true);
  query.prepare(kPanelSelect + (mac ? QStringLiteral(" WHERE p.mac = ?") : QString()) +
                QStringLiteral(" ORDER BY p.mac"));
  if (mac) query.addBindValue(*mac);
  if (!query.exec()) {
    ReadFailed(query.lastError());
    return std::nullopt;
  }
  while (query.next()) panels.push_back(PanelOf(query));
  if (query.lastError().isValid()) {
    ReadFailed(query.lastError());
    return std::nullopt;
  }
  return panels;
}

SiteFile::SiteFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

SiteFile::~SiteFile() = default;

int SiteFile::SchemaVersion() { return static_cast<int>(SiteSchemaSteps().size()); }

std::unique_ptr<SiteFile> SiteFile::Create(const QString& path, const QString& name, const SiteIdentity& who,
                                           Message* error, Now now) {
  const auto fail = [error](Message message) {
    if (error) *error = std::move(message);
    return nullptr;
  };
  // Made here, not by SQLite, so that an existing file (or one made in the
  // meantime) is never taken over.
  QFile file(path);
  if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) return fail({MessageId::SiteExists, {Utf8(path)}});
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (QFileInfo(path).exists()) return fail({MessageId::SiteExists, {Utf8(path)}});
    return fail({MessageId::SiteNotOpened, {Utf8(path), Utf8(file.errorString())}});
  }
  file.close();
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->who = who;
  impl->now = now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); });
  const bool bMade = impl->Connect(false) && impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    QSqlError sqlError;
    // The site is created when its first entry says so.
    JournalEntry entry;
    entry.time = impl->Time();
    if (auto fault = impl->Run(db, QStringLiteral("PRAGMA application_id = %1").arg(kSiteApplicationId))) {
      return fault;
    }
    if (!MigrateSchema(db, 0, SiteSchemaSteps(), sqlError)) return impl->ErrorOf(sqlError);
    if (auto fault = impl->Run(db, QStringLiteral("INSERT INTO site (id, name, created) VALUES (1, ?, ?)"),
                               {name, entry.time})) {
      return fault;
    }
    entry.kind = JournalKind::Create;
    entry.details = DetailsJson({{QStringLiteral("name"), name}});
    return impl->Append(db, entry);
  });
  if (!bMade) {
    Message why = impl->lastError.value_or(Message{MessageId::SiteNotWritten});
    impl.reset();
    QFile::remove(path);
    return fail(std::move(why));
  }
  return std::unique_ptr<SiteFile>(new SiteFile(std::move(impl)));
}

std::unique_ptr<SiteFile> SiteFile::Open(const QString& path, const SiteIdentity& who, Message* error, bool bReadOnly,
                                         Now now) {
  const auto fail = [error](Message message) {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (auto fault = CheckHeader(path)) return fail(std::move(*fault));
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->who = who;
  impl->now = now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); });
  // Read-only only as asked: the connection may still write, so that the
  // journal of a write cut short (a program killed mid-write) is rolled
  // back when the file is read; Write() keeps every write out.
  std::optional<Message> cannotWrite = WhyReadOnly(path, false);
  const bool bCannotWrite = cannotWrite.has_value();
  impl->readOnlyReason = bReadOnly ? WhyReadOnly(path, true) : std::move(cannotWrite);
  if (!impl->Connect(bCannotWrite)) return fail(*impl->lastError);
  QSqlDatabase db = impl->Db();
  QSqlError sqlError;
  // The header read above is what the file said before SQLite looked; now
  // the database's own word (a lock, a journal rolled back) counts.
  const auto id = ApplicationIdOf(db, sqlError);
  if (!id) return fail(OpenMessageOf(sqlError, path));
  if (*id != kSiteApplicationId) return fail({MessageId::SiteNotASiteFile, {Utf8(path)}});
  const auto version = SchemaVersionOf(db, sqlError);
  if (!version) return fail(OpenMessageOf(sqlError, path));
  const std::string versions[] = {std::to_string(*version), std::to_string(SchemaVersion())};
  // A current file has its three tables, readable: a file damaged after
  // its header, or one whose tables were dropped, is not read as an empty
  // site.
  if (*version == SchemaVersion()) {
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('site', 'panels', 'journal')"))) {
      return fail(OpenMessageOf(tables.lastError(), path));
    }
    if (!tables.next() || tables.value(0).toInt() != 3) return fail({MessageId::SiteNotASiteFile, {Utf8(path)}});
  }
  if (*version > SchemaVersion()) return fail({MessageId::SiteNewerSchema, {Utf8(path), versions[0], versions[1]}});
  if (*version < SchemaVersion()) {
    if (impl->readOnlyReason) return fail({MessageId::SiteOlderReadOnly, {Utf8(path), versions[0], versions[1]}});
    const bool bMigrated = impl->Write([&](QSqlDatabase& writing) -> std::optional<Message> {
      // Read again under the write lock: another program may have done it.
      const auto now = SchemaVersionOf(writing, sqlError);
      if (!now) return impl->ErrorOf(sqlError);
      if (*now >= SchemaVersion()) return std::nullopt;
      if (!MigrateSchema(writing, *now, SiteSchemaSteps(), sqlError)) return impl->ErrorOf(sqlError);
      return std::nullopt;
    });
    if (!bMigrated) return fail(*impl->lastError);
  }
  db = QSqlDatabase();
  return std::unique_ptr<SiteFile>(new SiteFile(std::move(impl)));
}

QString SiteFile::Path() const { return m_impl->path; }

bool SiteFile::ReadOnly() const { return m_impl->readOnlyReason.has_value(); }

std::optional<Message> SiteFile::ReadOnlyReason() const { return m_impl->readOnlyReason; }

const SiteIdentity& SiteFile::Identity() const { return m_impl->who; }

void SiteFile::SetOperator(const QString& name) { m_impl->who.operatorName = name; }

std::optional<Message> SiteFile::LastError() const { return m_impl->lastError; }

std::optional<SiteInfo> SiteFile::ReadInfo() const {
  SiteInfo info;
  QSqlQuery query(m_impl->Db());
  if (!query.exec(QStringLiteral("SELECT name, created, notes FROM site WHERE id = 1"))) {
    m_impl->ReadFailed(query.lastError());
    return std::nullopt;
  }
  if (query.next()) {
    info.name = query.value(0).toString();
    info.created = ParseSiteTime(query.value(1).toString()).value_or(QDateTime());
    info.notes = query.value(2).toString();
  } else if (query.lastError().isValid()) {
    m_impl->ReadFailed(query.lastError());
    return std::nullopt;
  }
  return info;
}

SiteInfo SiteFile::Info() const { return ReadInfo().value_or(SiteInfo{}); }

std::optional<std::vector<SitePanel>> SiteFile::ReadPanels() const { return m_impl->ReadPanels(std::nullopt); }

std::vector<SitePanel> SiteFile::Panels() const { return ReadPanels().value_or(std::vector<SitePanel>{}); }

std::optional<SitePanel> SiteFile::Panel(const QString& mac) const {
  const auto key = SiteKey(Utf8(mac));
  if (!key) return std::nullopt;
  std::optional<std::vector<SitePanel>> panels = m_impl->ReadPanels(*key);
  if (!panels || panels->empty()) return std::nullopt;
  return std::move(panels->front());
}

std::optional<std::vector<JournalEntry>> SiteFile::ReadJournal(const std::optional<QString>& mac,
                                                               const std::optional<QDateTime>& since) const {
  std::vector<JournalEntry> entries;
  std::optional<QString> key;
  if (mac) {
    key = SiteKey(Utf8(*mac));
    if (!key) return entries;
  }
  QSqlQuery query(m_impl->Db());
  query.setForwardOnly(true);
  query.prepare(kJournalSelect + (key ? QStringLiteral(" WHERE mac = ?") : QString()) +
                QStringLiteral(" ORDER BY seq"));
  if (key) query.addBindValue(*key);
  if (!query.exec()) {
    m_impl->ReadFailed(query.lastError());
    return std::nullopt;
  }
  while (query.next()) {
    JournalEntry entry = EntryOf(query);
    // Times carry their own offsets, so they are compared as times.
    if (since) {
      const auto time = ParseSiteTime(entry.time);
      if (!time || *time < *since) continue;
    }
    entries.push_back(std::move(entry));
  }
  if (query.lastError().isValid()) {
    m_impl->ReadFailed(query.lastError());
    return std::nullopt;
  }
  return entries;
}

std::vector<JournalEntry> SiteFile::Journal(const std::optional<QString>& mac,
                                            const std::optional<QDateTime>& since) const {
  return ReadJournal(mac, since).value_or(std::vector<JournalEntry>{});
}

JournalCheck SiteFile::Verify() const {
  JournalCheck check;
  QSqlQuery query(m_impl->Db());
  query.setForwardOnly(true);
  if (!query.exec(JournalSelectWithTypes())) {
    m_impl->ReadFailed(query.lastError());
    check.readError = m_impl->lastError;
    return check;
  }
  QString previous = kNoHash;
  while (query.next()) {
    const std::int64_t seq = query.value(0).toLongLong();
    const QString stored = query.value(14).toString();
    ++check.entries;
    if (!check.firstBad) {
      // An entry missing from the sequence is the first that does not fit.
      if (seq != check.entries) {
        check.firstBad = check.entries;
      } else if (!StoredAsTyped(query) || ChainHash(previous, StoredValues(query)) != stored) {
        check.firstBad = seq;
      }
    }
    previous = stored;
    check.headHash = stored;
  }
  if (query.lastError().isValid()) {
    // Read only in part: what was read says nothing of the rest.
    m_impl->ReadFailed(query.lastError());
    return JournalCheck{0, std::nullopt, QString(), m_impl->lastError};
  }
  return check;
}

bool SiteFile::EditPanel(const QString& mac, PanelField field, const QString& value) {
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    const auto key = SiteKey(Utf8(mac));
    if (!key) return NotAMacMessage(Utf8(mac));
    // The blanks around a text are never kept, and a text that is the same
    // without them is no edit: nothing is written, no entry, no panel added.
    const QString text = value.trimmed();
    const QString old = m_impl->TextOf(db, *key, field);
    if (text == old) return std::nullopt;
    if (auto fault = m_impl->EnsurePanel(db, *key)) return fault;
    if (auto fault = m_impl->SetText(db, *key, field, text)) return fault;
    JournalEntry entry;
    entry.kind = JournalKind::Edit;
    entry.mac = *key;
    entry.door = m_impl->TextOf(db, *key, PanelField::Door);
    entry.details = DetailsJson({{QStringLiteral("field"), QLatin1String(FieldWord(field))},
                                 {QStringLiteral("old"), old},
                                 {QStringLiteral("new"), text}});
    return m_impl->Append(db, entry);
  });
}

bool SiteFile::ImportDoors(const std::vector<DoorRow>& rows, const QString& sourceName) {
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    for (const DoorRow& row : rows) {
      const auto key = SiteKey(row.mac);
      if (!key) return NotAMacMessage(row.mac);
      if (auto fault = m_impl->EnsurePanel(db, *key)) return fault;
      const std::pair<PanelField, const std::optional<std::string>*> texts[] = {
          {PanelField::Door, &row.door}, {PanelField::Location, &row.location}, {PanelField::Notes, &row.notes}};
      for (const auto& [field, text] : texts) {
        if (!*text) continue;
        if (auto fault = m_impl->SetText(db, *key, field, FromUtf8(**text))) return fault;
      }
    }
    JournalEntry entry;
    entry.kind = JournalKind::Import;
    entry.details = DetailsJson(
        {{QStringLiteral("source"), sourceName}, {QStringLiteral("panels"), static_cast<qint64>(rows.size())}});
    return m_impl->Append(db, entry);
  });
}

bool SiteFile::PanelsSeen(std::span<const SeenPanel> panels) {
  if (panels.empty()) return true;
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    const QString time = m_impl->Time();
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO panels (mac, model, modelSuffix, ipType, ip, mask, gateway, serverIp, serverPort, interface, "
        "sender, firstSeen, lastSeen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (mac) DO UPDATE SET model = excluded.model, modelSuffix = excluded.modelSuffix, "
        "ipType = excluded.ipType, ip = excluded.ip, mask = excluded.mask, gateway = excluded.gateway, "
        "serverIp = excluded.serverIp, serverPort = excluded.serverPort, interface = excluded.interface, "
        "sender = excluded.sender, firstSeen = COALESCE(panels.firstSeen, excluded.firstSeen), "
        "lastSeen = excluded.lastSeen"));
    for (const SeenPanel& panel : panels) {
      // Every other write names a panel by its MAC and refuses a text that
      // is none: a panel kept under such a text could never be named again.
      const auto mac = SiteKey(panel.mac);
      if (!mac) continue;
      const QVariantList values = {*mac,
                                   panel.model,
                                   panel.modelSuffix,
                                   panel.settings.ipType,
                                   FromDeviceText(panel.settings.ip),
                                   FromDeviceText(panel.settings.mask),
                                   FromDeviceText(panel.settings.gateway),
                                   FromDeviceText(panel.settings.serverIp),
                                   panel.settings.serverPort,
                                   FromUtf8(panel.card),
                                   FromUtf8(panel.sender),
                                   time,
                                   time};
      for (int i = 0; i < values.size(); ++i) query.bindValue(i, Bindable(values[i]));
      if (!query.exec()) return m_impl->ErrorOf(query.lastError());
    }
    return std::nullopt;
  });
}

std::optional<std::int64_t> SiteFile::RunStarted(const RunRecord& run) {
  JournalEntry entry;
  entry.kind = JournalKind::Run;
  entry.outcome = QStringLiteral("started");
  entry.details = DetailsJson({{QStringLiteral("source"), QLatin1String(SourceWord(run.source))},
                               {QStringLiteral("file"), FromUtf8(run.sourceFile)},
                               {QStringLiteral("rows"), run.rows}});
  const bool bWritten =
      m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> { return m_impl->Append(db, entry, true); });
  if (!bWritten) return std::nullopt;
  return entry.run;
}

bool SiteFile::ChangeEnded(const ChangeRecord& change) {
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    const auto key = SiteKey(change.mac);
    if (!key) return NotAMacMessage(change.mac);
    if (auto fault = m_impl->EnsurePanel(db, *key)) return fault;
    // A plan row's door and location are the panel's once the row is
    // applied; a row refused, unanswered or not sent leaves the panel's.
    // A confirmed change is what the rescan saw: the panel's last values.
    if (change.bConfirmed) {
      if (auto fault = m_impl->GivePlace(db, *key, change.door, change.location, change.run)) return fault;
      const SiteSettings& after = change.after;
      if (auto fault = m_impl->Run(
              db,
              QStringLiteral("UPDATE panels SET ipType = ?, ip = ?, mask = ?, gateway = ?, "
                             "serverIp = ?, serverPort = ?, lastSeen = ? WHERE mac = ?"),
              {after.ipType, FromDeviceText(after.ip), FromDeviceText(after.mask), FromDeviceText(after.gateway),
               FromDeviceText(after.serverIp), after.serverPort, m_impl->Time(), *key})) {
        return fault;
      }
    }
    JournalEntry entry;
    entry.kind = JournalKind::Change;
    entry.mac = *key;
    entry.door = m_impl->TextOf(db, *key, PanelField::Door);
    entry.before = change.before;
    entry.after = change.after;
    if (change.answer) entry.answer = *change.answer;
    entry.outcome = QLatin1String(OutcomeWord(change.outcome));
    entry.confirmed = change.Confirmed();  // null while the rescan has not ended
    entry.run = change.run;
    entry.details = DetailsJson({{QStringLiteral("source"), QLatin1String(SourceWord(change.source))}});
    return m_impl->Append(db, entry);
  });
}

bool SiteFile::PlaceGiven(const std::string& mac, const std::optional<std::string>& door,
                          const std::optional<std::string>& location, std::optional<std::int64_t> run) {
  if (!door && !location) return true;
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> {
    const auto key = SiteKey(mac);
    if (!key) return NotAMacMessage(mac);
    if (auto fault = m_impl->EnsurePanel(db, *key)) return fault;
    return m_impl->GivePlace(db, *key, door, location, run);
  });
}

bool SiteFile::RunEnded(std::int64_t run, const RunRecord& result) {
  JournalEntry entry;
  entry.kind = JournalKind::Run;
  entry.run = run;
  entry.outcome = result.bCutShort ? QStringLiteral("cut short") : QStringLiteral("ended");
  entry.details = DetailsJson({{QStringLiteral("source"), QLatin1String(SourceWord(result.source))},
                               {QStringLiteral("file"), FromUtf8(result.sourceFile)},
                               {QStringLiteral("rows"), result.rows},
                               {QStringLiteral("applied"), result.applied},
                               {QStringLiteral("stopped"), result.stopped}});
  return m_impl->Write([&](QSqlDatabase& db) -> std::optional<Message> { return m_impl->Append(db, entry); });
}

void SiteFileTesting::SetBusyTimeout(int milliseconds) { g_nBusyTimeoutMs = milliseconds; }

int SiteFileTesting::BusyTimeout() { return g_nBusyTimeoutMs; }

bool SiteFileTesting::SetMaxPageCount(SiteFile& site, int pages) {
  QSqlQuery query(site.m_impl->Db());
  return query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)) && query.next() &&
         query.value(0).toInt() == pages;
}

int SiteFileTesting::PageCount(SiteFile& site) { return Pragma(site, QStringLiteral("page_count")).toInt(); }

QVariant SiteFileTesting::Pragma(SiteFile& site, const QString& name) {
  QSqlQuery query(site.m_impl->Db());
  return query.exec(QStringLiteral("PRAGMA ") + name) && query.next() ? query.value(0) : QVariant();
}

}  // namespace tarnwick
