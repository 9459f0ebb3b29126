#include "gui/site/SiteControls.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "gui/app/GuiTexts.h"
#include "gui/app/WindowSettings.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ScreenFit.h"
#include "gui/listview/DeviceListMenus.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/site/CDlgSiteHistory.h"
#include "gui/site/SiteSession.h"
#include "gui/site/SiteTexts.h"
#include "net/MessageText.h"
#include "site/SiteFile.h"

namespace tarnwick {

namespace {

constexpr const char* kSettingRecent = "site/recent";

// A settings key per site file: a hash of its absolute path, since a
// path's slashes would make groups of their own.
QString OperatorKey(const QString& path) {
  const QByteArray absolute = QFileInfo(path).absoluteFilePath().toUtf8();
  return QStringLiteral("site/operator-") +
         QString::fromLatin1(QCryptographicHash::hash(absolute, QCryptographicHash::Sha1).toHex());
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString ReasonText(const Message& error) { return MessageText(error); }

// A file dialog for site files, window-modal over `parent`, gone when closed.
QFileDialog* SiteFileDialog(QWidget& parent, const QString& caption, const char* name) {
  auto* files = new QFileDialog(&parent, caption, QString(),
                                SiteTexts::SiteFiles() + QStringLiteral(";;") + SiteTexts::AllFiles());
  files->setObjectName(QLatin1String(name));
  FitToScreen(*files);
  files->setAttribute(Qt::WA_DeleteOnClose);
  return files;
}

// A one-line question (the site's name, the operator's), `offered` filled in.
QInputDialog* TextQuestion(QWidget& parent, const char* name, const QString& caption, const QString& label,
                           const QString& offered) {
  auto* ask = new QInputDialog(&parent);
  ask->setObjectName(QLatin1String(name));
  FitToScreen(*ask);
  ask->setWindowTitle(caption);
  ask->setLabelText(label);
  ask->setInputMode(QInputDialog::TextInput);
  ask->setTextValue(offered);
  ask->setAttribute(Qt::WA_DeleteOnClose);
  return ask;
}

}  // namespace

SiteControls::SiteControls(const Controls& controls, SiteSession& session, QObject* parent)
    : QObject(parent), m_controls(controls), m_session(session) {
  CreateMenu();
  connect(&m_session, &SiteSession::siteChanged, this, &SiteControls::ShowSite);
  connect(&m_controls.devices, &DeviceTableModel::siteCountsChanged, this, &SiteControls::UpdateFoundCount);
  m_controls.foundCount.setObjectName(QStringLiteral("siteFoundLabel"));
  m_controls.foundCount.setAccessibleDescription(SiteTexts::FoundDescription());
  ShowSite();
}

SiteControls::~SiteControls() = default;

void SiteControls::CreateMenu() {
  m_menuSite = m_controls.menuBar.addMenu(SiteTexts::Menu());
  m_menuSite->setObjectName(QStringLiteral("siteMenu"));
  m_menuSite->setToolTipsVisible(true);
  // Shown as it is now, whatever told of it last.
  connect(m_menuSite, &QMenu::aboutToShow, this, &SiteControls::UpdateChangeRunning);
  m_actionNew = m_menuSite->addAction(SiteTexts::NewSite());
  m_actionNew->setObjectName(QStringLiteral("newSiteAction"));
  connect(m_actionNew, &QAction::triggered, this, &SiteControls::NewSite);
  m_actionOpen = m_menuSite->addAction(SiteTexts::OpenSite());
  m_actionOpen->setObjectName(QStringLiteral("openSiteAction"));
  connect(m_actionOpen, &QAction::triggered, this, &SiteControls::ChooseSite);
  m_menuRecent = m_menuSite->addMenu(SiteTexts::RecentSites());
  m_menuRecent->setObjectName(QStringLiteral("recentSitesMenu"));
  connect(m_menuRecent, &QMenu::aboutToShow, this, &SiteControls::RebuildRecent);
  m_menuSite->addSeparator();
  m_actionClose = m_menuSite->addAction(SiteTexts::CloseSite());
  m_actionClose->setObjectName(QStringLiteral("closeSiteAction"));
  connect(m_actionClose, &QAction::triggered, this, &SiteControls::CloseSite);
  RebuildRecent();
}

// --- Opening and closing -------------------------------------------------------------

void SiteControls::NewSite() {
  if (RefusedWhileChanging()) return;
  QFileDialog* files = SiteFileDialog(m_controls.window, SiteTexts::NewSiteCaption(), "newSiteDialog");
  files->setAcceptMode(QFileDialog::AcceptSave);
  files->setDefaultSuffix(QStringLiteral("tarnwick"));
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& path) {
    QInputDialog* ask = TextQuestion(m_controls.window, "newSiteNameDialog", SiteTexts::SiteNameCaption(),
                                     SiteTexts::SiteNameLabel(), QFileInfo(path).completeBaseName());
    connect(ask, &QInputDialog::textValueSelected, this, [this, path](const QString& typed) {
      const QString name = typed.trimmed();
      if (name.isEmpty()) return;
      // Who makes the site is its first entry's operator: asked first.
      AskOperator(name, DefaultSiteIdentity().operatorName,
                  [this, path, name](const QString& who) { CreateSite(path, name, who); });
    });
    ask->open();
  });
  files->open();
}

void SiteControls::ChooseSite() {
  if (RefusedWhileChanging()) return;
  QFileDialog* files = SiteFileDialog(m_controls.window, SiteTexts::OpenSiteCaption(), "openSiteDialog");
  files->setAcceptMode(QFileDialog::AcceptOpen);
  files->setFileMode(QFileDialog::ExistingFile);
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& path) { OpenSite(path); });
  files->open();
}

bool SiteControls::OpenSite(const QString& path) {
  if (RefusedWhileChanging()) return false;
  // The site open so far stays until this one has opened: a file that is
  // refused leaves the window as it was.
  Message error{};
  std::unique_ptr<SiteFile> file = SiteFile::Open(path, DefaultSiteIdentity(), &error);
  if (!file) {
    MessageBoxes::Warn(&m_controls.window, SiteTexts::CannotOpen(Shown(path), ReasonText(error)));
    return false;
  }
  if (file->ReadOnly()) {
    const std::optional<Message> why = file->ReadOnlyReason();
    MessageBoxes::Warn(&m_controls.window, SiteTexts::OpenedReadOnly(Shown(path), why ? ReasonText(*why) : QString()));
  }
  Adopt(std::move(file));
  return true;
}

bool SiteControls::CreateSite(const QString& path, const QString& name, const QString& operatorName) {
  if (RefusedWhileChanging()) return false;
  Message error{};
  SiteIdentity who = DefaultSiteIdentity();
  if (!operatorName.isEmpty()) who.operatorName = operatorName;
  std::unique_ptr<SiteFile> file = SiteFile::Create(path, name, who, &error);
  if (!file) {
    MessageBoxes::Warn(&m_controls.window, SiteTexts::CannotCreate(Shown(path), ReasonText(error)));
    return false;
  }
  if (!operatorName.isEmpty()) RememberOperator(file->Path(), operatorName);
  Adopt(std::move(file));
  return true;
}

void SiteControls::Adopt(std::unique_ptr<SiteFile> file) {
  const QString path = file->Path();
  const bool writable = !file->ReadOnly();
  const QString name = RememberedOperator(path);
  if (!name.isEmpty()) file->SetOperator(name);
  m_session.Adopt(std::move(file));
  AddRecent(path);
  // A file that records nothing needs no operator.
  if (writable && name.isEmpty()) AskOperatorOfOpenFile();
}

void SiteControls::AskOperator(const QString& site, const QString& offered,
                               std::function<void(const QString&)> answered) {
  QInputDialog* ask = TextQuestion(m_controls.window, "operatorDialog", SiteTexts::OperatorCaption(),
                                   SiteTexts::OperatorLabel(site), offered);
  connect(ask, &QInputDialog::textValueSelected, this, [answered = std::move(answered)](const QString& typed) {
    const QString name = typed.trimmed();
    if (!name.isEmpty()) answered(name);
  });
  ask->open();
}

void SiteControls::AskOperatorOfOpenFile() {
  SiteFile* file = m_session.File();
  if (file == nullptr) return;
  const QString path = file->Path();
  AskOperator(m_session.Name(), file->Identity().operatorName, [this, path](const QString& name) {
    // The answer belongs to the file it was asked for, if that is still open.
    if (m_session.File() == nullptr || m_session.Path() != path) return;
    m_session.File()->SetOperator(name);
    RememberOperator(path, name);
  });
}

void SiteControls::CloseSite() {
  if (RefusedWhileChanging()) return;
  m_session.Close();
}

bool SiteControls::ChangeRunning() const { return m_controls.changeRunning && m_controls.changeRunning(); }

bool SiteControls::RefusedWhileChanging() {
  if (!ChangeRunning()) return false;
  MessageBoxes::Warn(&m_controls.window, SiteTexts::BusyWithChange());
  return true;
}

void SiteControls::UpdateChangeRunning() {
  const bool running = ChangeRunning();
  const QString why = running ? SiteTexts::BusyWithChange() : QString();
  for (QAction* item : {m_actionNew, m_actionOpen, m_menuRecent->menuAction(), m_actionClose}) {
    item->setToolTip(why);
  }
  m_actionNew->setEnabled(!running);
  m_actionOpen->setEnabled(!running);
  m_menuRecent->menuAction()->setEnabled(!running);
  m_actionClose->setEnabled(m_session.IsOpen() && !running);
}

// --- Recent site files -------------------------------------------------------------

QStringList SiteControls::RecentFiles() {
  return OpenWindowSettings()->value(QLatin1String(kSettingRecent)).toStringList();
}

void SiteControls::AddRecent(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList recent = RecentFiles();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kMaxRecent) recent.removeLast();
  OpenWindowSettings()->setValue(QLatin1String(kSettingRecent), recent);
  RebuildRecent();
}

void SiteControls::RebuildRecent() {
  m_menuRecent->clear();
  const QStringList recent = RecentFiles();
  int number = 0;
  for (const QString& path : recent) {
    QAction* item = m_menuRecent->addAction(SiteTexts::RecentItem(++number, QFileInfo(path).fileName()));
    item->setObjectName(QStringLiteral("recentSite%1").arg(number));
    item->setToolTip(Shown(path));
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
  }
  m_menuRecent->setToolTipsVisible(true);
  if (recent.isEmpty()) m_menuRecent->addAction(SiteTexts::NoRecentSites())->setEnabled(false);
}

void SiteControls::OpenRecent(const QString& path) {
  if (RefusedWhileChanging()) return;
  if (QFileInfo::exists(path)) {
    OpenSite(path);
    return;
  }
  QStringList recent = RecentFiles();
  recent.removeAll(path);
  OpenWindowSettings()->setValue(QLatin1String(kSettingRecent), recent);
  RebuildRecent();
  MessageBoxes::Warn(&m_controls.window, SiteTexts::RecentGone(Shown(path)));
}

QString SiteControls::RememberedOperator(const QString& path) {
  return OpenWindowSettings()->value(OperatorKey(path)).toString();
}

void SiteControls::RememberOperator(const QString& path, const QString& name) {
  OpenWindowSettings()->setValue(OperatorKey(path), name);
}

// --- What shows the site ---------------------------------------------------------------

void SiteControls::ShowSite() {
  const bool open = m_session.IsOpen();
  const QString caption = texts::MainCaption();
  if (!open) {
    m_controls.window.setWindowTitle(caption);
  } else if (m_session.ReadOnly()) {
    m_controls.window.setWindowTitle(SiteTexts::ReadOnlyTitle(m_session.Name(), caption));
  } else {
    m_controls.window.setWindowTitle(SiteTexts::Title(m_session.Name(), caption));
  }
  UpdateChangeRunning();
  m_controls.list.SetSiteOpen(open, !m_session.ReadOnly());
  UpdateFoundCount();
}

void SiteControls::UpdateFoundCount() {
  QLabel& label = m_controls.foundCount;
  label.setVisible(m_session.IsOpen());
  if (!m_session.IsOpen()) return;
  const RosterCounts counts = m_session.Roster().Counts();
  label.setText(counts.fresh > 0 ? SiteTexts::FoundAndNew(counts.found, counts.known, counts.fresh)
                                 : SiteTexts::Found(counts.found, counts.known));
}

void SiteControls::ShowHistory(const std::string& mac) {
  SiteFile* file = m_session.File();
  if (file == nullptr || mac.empty()) return;
  const SitePanel* panel = m_session.Panel(mac);
  const QString key = QString::fromStdString(SiteMac(mac));
  const QString door = panel != nullptr ? panel->door : QString();
  auto* dialog = new CDlgSiteHistory(door, key, file->Journal(key), &m_controls.window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

}  // namespace tarnwick
