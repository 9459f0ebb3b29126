#pragma once

#include <QDialog>
#include <vector>

#include "site/SiteFile.h"

class QTreeWidget;

namespace tarnwick {

// A panel's history: its journal entries from the site file, oldest first
// (time, operator, kind, the panel's answer, whether the rescan confirmed
// it, the values before and after). Only looking; Close ends it.
class CDlgSiteHistory : public QDialog {
  Q_OBJECT

 public:
  // The caption names the panel by its door and MAC (`door` empty: by its
  // MAC alone).
  CDlgSiteHistory(const QString& door, const QString& mac, const std::vector<JournalEntry>& entries,
                  QWidget* parent = nullptr);
  ~CDlgSiteHistory() override;

  QTreeWidget& Entries() const { return *m_listEntries; }

  // The texts of one entry as its row shows them, column by column.
  static QStringList EntryTexts(const JournalEntry& entry);

 private:
  QTreeWidget* m_listEntries = nullptr;
};

}  // namespace tarnwick
