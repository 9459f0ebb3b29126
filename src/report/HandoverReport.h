#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanRunner.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/NetworkCard.h"
#include "net/DeviceRecords.h"

namespace tarnwick::report {

// The handover report's content, made once from what the programs hold
// (the scan's devices, a plan run's rows) and then laid out by HandoverPdf.
// Every cell is the text the reader sees, in the operator's language;
// device bytes are shown as the list shows them (control bytes as \xNN).

// One device as the site is handed over.
struct HandoverDevice {
  QString mac;
  QString model;
  QString mode;  // DHCP or static
  QString address;
  QString mask;
  QString gateway;
  QString server;  // "address:port"; empty for models 1 to 3 (no server settings)
};

// The values a plan row shows before and after: mode, address, mask,
// gateway, server, in that order.
enum class RunValue { Mode, Address, Mask, Gateway, Server };
inline constexpr std::size_t kRunValues = 5;

struct HandoverValue {
  QString before;  // empty: the device was not found
  QString after;   // empty: no rescan showed it after a change
};

// One row of a plan run, in plan order.
struct HandoverRunRow {
  int line = 0;  // the plan file's line
  QString mac;   // as the plan writes it
  QString status;
  std::array<HandoverValue, kRunValues> values;
  QString answer;
  QString confirmed;
};

struct HandoverReport {
  QString site;
  QDateTime date;
  QString program;                      // "tarnwick 2.0.0.1"
  QStringList cards;                    // the network cards requests went out by, "eth0 192.168.1.5/24"
  std::vector<HandoverDevice> devices;  // in numeric order of the address
  // A plan run: its file and a row per plan row. No file: a report of a
  // list of devices alone.
  QString planFile;
  std::vector<HandoverRunRow> runRows;
  int rowsApplied = 0;

  bool HasPlanRun() const { return !planFile.isEmpty(); }
};

// The cards as the title block lists them; `broadcast` names the one
// address requests went to when no card was chosen (--broadcast).
QStringList CardLines(std::span<const NetworkCard> cards, const QString& broadcast = {});

// One device's line of the device table.
HandoverDevice DeviceLine(const DevicePacket& device);

// The device table of a list: one line per device, in numeric order of
// the address as Save List As writes them.
std::vector<HandoverDevice> DeviceLines(std::vector<FoundDevice> devices);

// Adds a plan run (or a check without a run: `outcomes` empty or every row
// waiting): a row per plan row with its values before and after, answer
// and confirmation; and the device table of the plan's devices with their
// newest values (after the change where a rescan showed it).
void AddPlanRun(HandoverReport& report, const QString& planFile, const PlanCheck& check,
                std::span<const RowOutcome> outcomes);

}  // namespace tarnwick::report
