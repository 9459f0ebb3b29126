#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/site/SiteRoster.h"
#include "site/SiteFile.h"

namespace tarnwick {

// The site file the window has open (or none), with what the list shows of
// it: the site's panels as they were read and the roster that sets them
// beside the survey's rows. The file records what the core's use cases
// hand it; the window itself writes only the operator's edits of a door,
// a location or a note.
class SiteSession : public QObject {
  Q_OBJECT

 public:
  explicit SiteSession(QObject* parent = nullptr);
  ~SiteSession() override;

  bool IsOpen() const { return m_file != nullptr; }
  // The open file; nullptr when none is.
  SiteFile* File() const { return m_file.get(); }
  QString Name() const;
  QString Path() const;
  bool ReadOnly() const;

  // Takes the file as the window's site (nullptr: none) and reads its panels.
  void Adopt(std::unique_ptr<SiteFile> file);
  void Close() { Adopt(nullptr); }
  // The panels read again (a new scan starts), without telling anyone:
  // the caller shows them.
  void ReloadPanels();

  const SiteRoster& Roster() const { return m_roster; }
  SiteRoster& Roster() { return m_roster; }
  // The site's panel with this MAC: one the site knew when its panels were
  // read, or one an edit added since; nullptr for neither.
  const SitePanel* Panel(std::string_view mac) const;
  const SitePanel& KnownPanel(int index) const { return m_panels[static_cast<std::size_t>(index)]; }

  // Writes a panel's door, location or note; false (and the site's reason
  // in `error`) when the file did not take it.
  bool Edit(const QString& mac, PanelField field, const QString& value, Message* error);

 signals:
  // The open site file is about to go (closed, or another takes its
  // place): whatever records into it lets go of it now.
  void siteClosing();
  // A site was opened or closed: everything shown of it is read again.
  void siteChanged();
  // A panel's texts changed by an edit.
  void panelEdited(const QString& mac);

 private:
  std::unique_ptr<SiteFile> m_file;
  std::vector<SitePanel> m_panels;  // in the roster's order
  SiteRoster m_roster;
  // Panels the site did not know when read, edited since (by MAC).
  std::map<QString, SitePanel> m_edited;
};

}  // namespace tarnwick
