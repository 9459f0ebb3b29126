#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "cli/DeviceFormat.h"
#include "site/SiteFile.h"

namespace tarnwick::cli {

// The forms of `site show` and `site journal`, by the writers of scan's
// JSON and CSV (net/DeviceRecords.h). The keys are a contract with
// scripts: never translated, never reordered.

// One panel: mac, door, location, notes, model, modelName, ipType, ip,
// mask, gateway, serverIp, serverPort, interface, lastSeen, lastChange,
// confirmed. What a survey never saw of it is null (empty in CSV).
Record SitePanelRecord(const SitePanel& panel);
// The panels as a table (empty when there is none), a JSON array of
// SitePanelRecord, or CSV with a header row (`forTerminal` as scan's).
QString FormatSitePanels(const std::vector<SitePanel>& panels, ScanFormat format, bool forTerminal = false);

// Addressing as a journal entry holds it: ipType, ip, mask, gateway,
// serverIp, serverPort.
Record SiteSettingsRecord(const SiteSettings& settings);
// One journal entry: seq, time, operator, computer, kind, mac, door,
// before, after, answer, confirmed, run, hash.
Record JournalRecord(const JournalEntry& entry);
// The entries as a table (empty when there is none) or a JSON array.
QString FormatJournal(const std::vector<JournalEntry>& entries, bool json);

// What a change entry changed, for a person: "ip 192.168.1.11 ->
// 10.20.1.11, mask ..."; the values asked for when those before are not
// known.
QString SettingsChangeText(const std::optional<SiteSettings>& before, const std::optional<SiteSettings>& after);

}  // namespace tarnwick::cli
