#include "cli/SiteFormat.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "core/protocol/DeviceFacts.h"
#include "core/scan/DeviceTable.h"
#include "net/TimeText.h"
#include "net/WireText.h"

namespace tarnwick::cli {

namespace {

const QString kNull = QStringLiteral("null");

RecordField NullField(const QString& name) { return {name, QString(), kNull}; }

RecordField TextOrNull(const QString& name, const QString& text) {
  return text.isEmpty() ? NullField(name) : RecordField{name, text};
}

RecordField TimeField(const QString& name, const std::optional<QDateTime>& time) {
  return time ? RecordField{name, TimeText(*time)} : NullField(name);
}

RecordField BoolField(const QString& name, const std::optional<bool>& value) {
  if (!value) return NullField(name);
  const QString text = *value ? QStringLiteral("true") : QStringLiteral("false");
  return {name, text, text};
}

QString ModeValue(std::uint8_t ipType) { return FromWireText(IpModeValueText(IpModeOf(ipType))); }

// A time for the table: to the minute, in local time.
QString ShortTime(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

QString ShortTime(const QString& iso) {
  const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
  return time.isValid() ? ShortTime(time) : Visible(iso);
}

// For the table's reader; JSON and CSV say true and false.
QString YesNo(const std::optional<bool>& value) {
  if (!value) return {};
  return *value ? QCoreApplication::translate("tarnwick-cli", "yes", "confirmed")
                : QCoreApplication::translate("tarnwick-cli", "no", "not confirmed");
}

QString PanelsTable(const std::vector<SitePanel>& panels) {
  if (panels.empty()) return {};
  const auto title = [](const char* text) { return QCoreApplication::translate("tarnwick-cli", text); };
  std::vector<Column> columns = {
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "MAC Address")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Door")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Location")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "IP Address")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "IP Type")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Device Model")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Interface")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Last Seen")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Last Change")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Confirmed")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Notes")), {}},
  };
  for (const SitePanel& panel : panels) {
    const bool bSeen = panel.settings.has_value();
    columns[0].cells << Visible(panel.mac);
    columns[1].cells << Visible(panel.door);
    columns[2].cells << Visible(panel.location);
    columns[3].cells << (bSeen ? VisibleWireText(panel.settings->ip) : QString());
    columns[4].cells << (bSeen ? FromWireText(IpModeListText(IpModeOf(panel.settings->ipType))) : QString());
    columns[5].cells << (bSeen ? QString::fromStdString(ModelText(panel.model, panel.modelSuffix)) : QString());
    columns[6].cells << Visible(panel.interfaceName);
    columns[7].cells << (panel.lastSeen ? ShortTime(*panel.lastSeen) : QString());
    columns[8].cells << (panel.lastChange ? ShortTime(*panel.lastChange) : QString());
    columns[9].cells << YesNo(panel.confirmed);
    columns[10].cells << Visible(panel.notes);
  }
  return AlignedTable(columns, static_cast<int>(panels.size()));
}

// A kind's details ({"source": "plan.csv", "rows": 12}) as "source
// plan.csv, rows 12", in the order written.
QString DetailsText(const QString& details) {
  const QJsonDocument document = QJsonDocument::fromJson(details.toUtf8());
  if (!document.isObject()) return Visible(details);
  QStringList parts;
  const QJsonObject object = document.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QJsonValue value = it.value();
    QString text;
    if (value.isString()) {
      text = value.toString();
    } else if (value.isBool()) {
      text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (value.isDouble()) {
      text = QString::number(value.toDouble(), 'g', 15);
    } else if (!value.isNull()) {
      text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    parts << Visible(it.key() + QLatin1Char(' ') + text);
  }
  return parts.join(QStringLiteral(", "));
}

QString JournalTable(const std::vector<JournalEntry>& entries) {
  if (entries.empty()) return {};
  const auto title = [](const char* text) { return QCoreApplication::translate("tarnwick-cli", text); };
  std::vector<Column> columns = {
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Seq")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Time")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Operator")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Kind")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Run")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "MAC Address")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Door")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Outcome")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "What")), {}},
  };
  for (const JournalEntry& entry : entries) {
    columns[0].cells << QString::number(entry.seq);
    columns[1].cells << ShortTime(entry.time);
    columns[2].cells << Visible(entry.operatorName);
    columns[3].cells << QLatin1String(JournalKindWord(entry.kind));
    columns[4].cells << (entry.run ? QString::number(*entry.run) : QString());
    columns[5].cells << Visible(entry.mac);
    columns[6].cells << Visible(entry.door);
    columns[7].cells << Visible(entry.outcome);
    columns[8].cells << (entry.kind == JournalKind::Change ? SettingsChangeText(entry.before, entry.after)
                                                           : DetailsText(entry.details));
  }
  return AlignedTable(columns, static_cast<int>(entries.size()));
}

}  // namespace

Record SitePanelRecord(const SitePanel& panel) {
  Record record = {
      {QStringLiteral("mac"), panel.mac},
      {QStringLiteral("door"), panel.door},
      {QStringLiteral("location"), panel.location},
      {QStringLiteral("notes"), panel.notes},
  };
  if (panel.settings) {
    const SiteSettings& s = *panel.settings;
    record.push_back(NumberField(QStringLiteral("model"), panel.model));
    record.push_back({QStringLiteral("modelName"), QString::fromStdString(ModelText(panel.model, panel.modelSuffix))});
    for (RecordField& field : SiteSettingsRecord(s)) record.push_back(std::move(field));
  } else {
    // Known from a door list only: nothing of it was ever seen.
    for (const char* name : {"model", "modelName", "ipType", "ip", "mask", "gateway", "serverIp", "serverPort"}) {
      record.push_back(NullField(QLatin1String(name)));
    }
  }
  record.push_back(TextOrNull(QStringLiteral("interface"), panel.interfaceName));
  record.push_back(TimeField(QStringLiteral("lastSeen"), panel.lastSeen));
  record.push_back(TimeField(QStringLiteral("lastChange"), panel.lastChange));
  record.push_back(BoolField(QStringLiteral("confirmed"), panel.confirmed));
  return record;
}

QString FormatSitePanels(const std::vector<SitePanel>& panels, ScanFormat format, bool forTerminal) {
  if (format == ScanFormat::Table) return PanelsTable(panels);
  std::vector<Record> records;
  records.reserve(panels.size());
  for (const SitePanel& panel : panels) records.push_back(SitePanelRecord(panel));
  if (format == ScanFormat::Json) return JsonArray(records);
  return CsvTable(SitePanelRecord(SitePanel{}), records, forTerminal);
}

Record SiteSettingsRecord(const SiteSettings& s) {
  return {
      {QStringLiteral("ipType"), ModeValue(s.ipType)},        {QStringLiteral("ip"), FromWireText(s.ip)},
      {QStringLiteral("mask"), FromWireText(s.mask)},         {QStringLiteral("gateway"), FromWireText(s.gateway)},
      {QStringLiteral("serverIp"), FromWireText(s.serverIp)}, NumberField(QStringLiteral("serverPort"), s.serverPort),
  };
}

Record JournalRecord(const JournalEntry& entry) {
  const auto settings = [](const QString& name, const std::optional<SiteSettings>& s) {
    return s ? RecordField{name, QString(), JsonObject(SiteSettingsRecord(*s))} : NullField(name);
  };
  // A panel's entry names the panel and its door ("" when it has none);
  // an entry of the site as a whole has neither.
  const bool bPanel = !entry.mac.isEmpty();
  return {
      NumberField(QStringLiteral("seq"), entry.seq),
      {QStringLiteral("time"), entry.time},
      {QStringLiteral("operator"), entry.operatorName},
      {QStringLiteral("computer"), entry.computer},
      {QStringLiteral("kind"), QLatin1String(JournalKindWord(entry.kind))},
      bPanel ? RecordField{QStringLiteral("mac"), entry.mac} : NullField(QStringLiteral("mac")),
      bPanel ? RecordField{QStringLiteral("door"), entry.door} : NullField(QStringLiteral("door")),
      settings(QStringLiteral("before"), entry.before),
      settings(QStringLiteral("after"), entry.after),
      entry.answer ? NumberField(QStringLiteral("answer"), *entry.answer) : NullField(QStringLiteral("answer")),
      BoolField(QStringLiteral("confirmed"), entry.confirmed),
      entry.run ? NumberField(QStringLiteral("run"), *entry.run) : NullField(QStringLiteral("run")),
      {QStringLiteral("hash"), entry.hash},
  };
}

QString FormatJournal(const std::vector<JournalEntry>& entries, bool json) {
  if (!json) return JournalTable(entries);
  std::vector<Record> records;
  records.reserve(entries.size());
  for (const JournalEntry& entry : entries) records.push_back(JournalRecord(entry));
  return JsonArray(records);
}

QString SettingsChangeText(const std::optional<SiteSettings>& before, const std::optional<SiteSettings>& after) {
  if (!after) return {};
  // The values' names in the table, in the order of SiteSettingsRecord.
  static const char* const kWords[][2] = {
      QT_TRANSLATE_NOOP3("tarnwick-cli", "mode", "a journal entry's value"),
      QT_TRANSLATE_NOOP3("tarnwick-cli", "ip", "a journal entry's value"),
      QT_TRANSLATE_NOOP3("tarnwick-cli", "mask", "a journal entry's value"),
      QT_TRANSLATE_NOOP3("tarnwick-cli", "gateway", "a journal entry's value"),
      QT_TRANSLATE_NOOP3("tarnwick-cli", "server", "a journal entry's value"),
      QT_TRANSLATE_NOOP3("tarnwick-cli", "port", "a journal entry's value"),
  };
  const auto word = [](std::size_t i) {
    return QCoreApplication::translate("tarnwick-cli", kWords[i][0], kWords[i][1]);
  };
  const Record now = SiteSettingsRecord(*after);
  QStringList parts;
  if (!before) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      parts << QStringLiteral("%1 %2").arg(word(i), Visible(now[i].value));
    }
    return QStringLiteral("-> ") + parts.join(QStringLiteral(", "));
  }
  const Record was = SiteSettingsRecord(*before);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (was[i].value == now[i].value) continue;
    parts << QStringLiteral("%1 %2 -> %3").arg(word(i), Visible(was[i].value), Visible(now[i].value));
  }
  return parts.isEmpty() ? QCoreApplication::translate("tarnwick-cli", "no change") : parts.join(QStringLiteral(", "));
}

}  // namespace tarnwick::cli
