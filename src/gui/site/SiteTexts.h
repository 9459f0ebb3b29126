#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::SiteTexts {

// Every text of the window's site file parts, in one place (the window's
// context, Tarnwick): the Site menu and its dialogs, the list's Door and
// Location, expected and found, a panel's history. What the site file
// itself reports (a file that is no site file, a newer schema, ...) comes
// as the site layer's message.

// The Site menu.
inline QString Menu() { return QCoreApplication::translate("Tarnwick", "S&ite"); }
inline QString NewSite() { return QCoreApplication::translate("Tarnwick", "&New Site\u2026"); }
inline QString OpenSite() { return QCoreApplication::translate("Tarnwick", "&Open Site\u2026"); }
inline QString RecentSites() { return QCoreApplication::translate("Tarnwick", "&Recent Site Files"); }
inline QString NoRecentSites() { return QCoreApplication::translate("Tarnwick", "(none)"); }
inline QString CloseSite() { return QCoreApplication::translate("Tarnwick", "&Close Site"); }
// Why the site file stays while Set Network's change goes on: its end
// (the answer and the rescan) belongs in this file's journal.
inline QString BusyWithChange() {
  return QCoreApplication::translate("Tarnwick",
                                     "A network change is under way: the site file stays open until it has ended.");
}
inline QString RecentItem(int number, const QString& name) {
  return QCoreApplication::translate("Tarnwick", "&%1 %2").arg(number).arg(name);
}

// The dialogs that make or open a site file.
inline QString NewSiteCaption() { return QCoreApplication::translate("Tarnwick", "New Site File"); }
inline QString OpenSiteCaption() { return QCoreApplication::translate("Tarnwick", "Open Site File"); }
inline QString SiteFiles() { return QCoreApplication::translate("Tarnwick", "Site files (*.tarnwick)"); }
inline QString AllFiles() { return QCoreApplication::translate("Tarnwick", "All files (*)"); }
inline QString SiteNameCaption() { return QCoreApplication::translate("Tarnwick", "New Site"); }
inline QString SiteNameLabel() { return QCoreApplication::translate("Tarnwick", "The site's &name:"); }
inline QString OperatorCaption() { return QCoreApplication::translate("Tarnwick", "Operator"); }
inline QString OperatorLabel(const QString& site) {
  return QCoreApplication::translate("Tarnwick",
                                     "Who works on the site \"%1\"? The name goes into its journal with every change.")
      .arg(site);
}

// The window's title and state with a site open.
inline QString Title(const QString& site, const QString& caption) {
  return QCoreApplication::translate("Tarnwick", "%1 – %2").arg(site, caption);
}
inline QString ReadOnlyTitle(const QString& site, const QString& caption) {
  return QCoreApplication::translate("Tarnwick", "%1 (read-only) – %2").arg(site, caption);
}
inline QString CannotOpen(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The site file %1 could not be opened.\n%2").arg(path, reason);
}
inline QString CannotCreate(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The site file %1 could not be made.\n%2").arg(path, reason);
}
inline QString OpenedReadOnly(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The site file %1 is open read-only: nothing is recorded in it.\n%2")
      .arg(path, reason);
}
inline QString RecentGone(const QString& path) {
  return QCoreApplication::translate("Tarnwick",
                                     "The site file %1 is no longer there; it was taken off the recent site files.")
      .arg(path);
}

// The list with a site open.
inline QString Found(int found, int known) {
  return QCoreApplication::translate("Tarnwick", "%1 of %2 found").arg(found).arg(known);
}
inline QString FoundAndNew(int found, int known, int fresh) {
  return QCoreApplication::translate("Tarnwick", "%1 of %2 found, %3 new").arg(found).arg(known).arg(fresh);
}
inline QString FoundDescription() { return QCoreApplication::translate("Tarnwick", "Site panels found"); }
inline QString MarkNew() {
  return QCoreApplication::translate("Tarnwick", "New: the site file did not know this panel.");
}
inline QString MarkNotSeen(const QString& lastSeen) {
  return QCoreApplication::translate("Tarnwick", "Not seen in this scan; last seen %1.").arg(lastSeen);
}
inline QString MarkNeverSeen() {
  return QCoreApplication::translate("Tarnwick", "Not seen in this scan, nor ever before.");
}
inline QString NotSeenNoAction() {
  return QCoreApplication::translate("Tarnwick", "This panel did not answer the scan: there is nothing to talk to.");
}
inline QString EditDoor() { return QCoreApplication::translate("Tarnwick", "Edit D&oor"); }
inline QString EditLocation() { return QCoreApplication::translate("Tarnwick", "Edit Loca&tion"); }
inline QString History() { return QCoreApplication::translate("Tarnwick", "Histor&y\u2026"); }
inline QString CannotEdit(const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The site file did not take the edit.\n%1").arg(reason);
}

// A panel's history.
// A panel is named by its door and MAC, or by its MAC alone.
inline QString HistoryCaption(const QString& mac) {
  return QCoreApplication::translate("Tarnwick", "History of %1").arg(mac);
}
inline QString HistoryCaption(const QString& door, const QString& mac) {
  return QCoreApplication::translate("Tarnwick", "History of %1 (%2)").arg(door, mac);
}
inline QString HistoryEmpty() {
  return QCoreApplication::translate("Tarnwick", "The journal has no entries for this panel.");
}
inline QString ColumnTime() { return QCoreApplication::translate("Tarnwick", "Time"); }
inline QString ColumnOperator() { return QCoreApplication::translate("Tarnwick", "Operator"); }
inline QString ColumnKind() { return QCoreApplication::translate("Tarnwick", "Kind"); }
inline QString ColumnBefore() { return QCoreApplication::translate("Tarnwick", "Before"); }
inline QString ColumnAfter() { return QCoreApplication::translate("Tarnwick", "After"); }
inline QString ColumnAnswer() { return QCoreApplication::translate("Tarnwick", "Answer"); }
inline QString ColumnConfirmed() { return QCoreApplication::translate("Tarnwick", "Confirmed"); }
inline QString KindChange() { return QCoreApplication::translate("Tarnwick", "Change"); }
inline QString KindRun() { return QCoreApplication::translate("Tarnwick", "Plan run"); }
inline QString KindEdit() { return QCoreApplication::translate("Tarnwick", "Edit"); }
inline QString KindCreate() { return QCoreApplication::translate("Tarnwick", "Site made"); }
inline QString KindImport() { return QCoreApplication::translate("Tarnwick", "Doors imported"); }
inline QString FieldDoor() { return QCoreApplication::translate("Tarnwick", "Door"); }
inline QString FieldLocation() { return QCoreApplication::translate("Tarnwick", "Location"); }
inline QString FieldNotes() { return QCoreApplication::translate("Tarnwick", "Notes"); }
inline QString FieldValue(const QString& field, const QString& value) {
  return QCoreApplication::translate("Tarnwick", "%1: %2").arg(field, value);
}
inline QString Yes() { return QCoreApplication::translate("Tarnwick", "Yes", "confirmed"); }
inline QString No() { return QCoreApplication::translate("Tarnwick", "No", "not confirmed"); }
inline QString Close() { return QCoreApplication::translate("Tarnwick", "&Close"); }

}  // namespace tarnwick::SiteTexts
