#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;

namespace tarnwick {

class DeviceListMenus;
class DeviceTableModel;
class SiteFile;
class SiteSession;

// The window's Site menu and what shows the open site: New Site..., Open
// Site..., the recent site files (the newest first, at most kMaxRecent;
// one that is gone is taken off with a message), Close Site; the window's
// title, the count of the site's panels found above the status line, and
// a panel's history. Opening a site asks the operator's name once per
// file (the login name offered) and remembers it in the window's
// settings. Every box and dialog opens window-modal with open().
class SiteControls : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxRecent = 5;

  struct Controls {
    QWidget& window;
    QMenuBar& menuBar;
    QLabel& foundCount;
    DeviceListMenus& list;
    DeviceTableModel& devices;
    // True while a change of Set Network is under way (its answer, and
    // after "applied" its rescan): it ends in the open site file's
    // journal, so that file stays the window's until then.
    std::function<bool()> changeRunning = {};
  };

  SiteControls(const Controls& controls, SiteSession& session, QObject* parent = nullptr);
  ~SiteControls() override;

  QMenu& Menu() const { return *m_menuSite; }

  // The menu's items: a file dialog, then (New Site) the site's name.
  void NewSite();
  void ChooseSite();
  // Opens or makes the site file at `path` as the window's site, in place
  // of any open one; false (and a box with the site layer's reason) when
  // it was refused, and then the site open before stays open.
  bool OpenSite(const QString& path);
  // `operatorName` given: the new file's journal has it from its first
  // entry on, and it is remembered; else it is asked once the file is made.
  bool CreateSite(const QString& path, const QString& name, const QString& operatorName = QString());
  void CloseSite();
  // The menu's items that would take the open site away are disabled
  // (saying why) while a change is under way; called when that may have
  // changed.
  void UpdateChangeRunning();
  // The site's panel `mac`: its journal entries in a dialog.
  void ShowHistory(const std::string& mac);

  // The recent site files, newest first.
  static QStringList RecentFiles();
  // The operator remembered for a site file; empty when none is.
  static QString RememberedOperator(const QString& path);
  static void RememberOperator(const QString& path, const QString& name);

 private:
  void CreateMenu();
  void RebuildRecent();
  void OpenRecent(const QString& path);
  void AddRecent(const QString& path);
  void Adopt(std::unique_ptr<SiteFile> file);
  // Asks the operator's name (the login name offered); `answered` gets it.
  void AskOperator(const QString& site, const QString& offered, std::function<void(const QString&)> answered);
  void AskOperatorOfOpenFile();
  void ShowSite();
  void UpdateFoundCount();
  bool ChangeRunning() const;
  // A change is under way: a box says why the site stays (true).
  bool RefusedWhileChanging();

  Controls m_controls;
  SiteSession& m_session;
  QMenu* m_menuSite = nullptr;
  QMenu* m_menuRecent = nullptr;
  QAction* m_actionNew = nullptr;
  QAction* m_actionOpen = nullptr;
  QAction* m_actionClose = nullptr;
};

}  // namespace tarnwick
