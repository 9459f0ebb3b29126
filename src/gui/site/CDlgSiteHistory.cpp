#include "gui/site/CDlgSiteHistory.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/change/Change.h"
#include "core/protocol/ChangeAnswer.h"
#include "gui/common/ScreenFit.h"
#include "gui/site/SiteTexts.h"
#include "net/MessageText.h"

namespace tarnwick {

namespace {

QString KindText(JournalKind kind) {
  switch (kind) {
    case JournalKind::Change:
      return SiteTexts::KindChange();
    case JournalKind::Run:
      return SiteTexts::KindRun();
    case JournalKind::Edit:
      return SiteTexts::KindEdit();
    case JournalKind::Create:
      return SiteTexts::KindCreate();
    case JournalKind::Import:
      return SiteTexts::KindImport();
  }
  return {};
}

// A panel's addressing in the words the plan dialog and the change's
// messages use for it.
QString SettingsText(const std::optional<SiteSettings>& settings) {
  if (!settings) return {};
  ChangeRequest request;
  request.ipType = settings->ipType;
  request.ipAddress = settings->ip;
  request.subnetMask = settings->mask;
  request.gateway = settings->gateway;
  request.serverIp = settings->serverIp;
  request.serverPort = settings->serverPort;
  return MessageText(SettingsMessage(request));
}

QString FieldText(const QString& field) {
  if (field == QLatin1String("door")) return SiteTexts::FieldDoor();
  if (field == QLatin1String("location")) return SiteTexts::FieldLocation();
  if (field == QLatin1String("notes")) return SiteTexts::FieldNotes();
  return field;
}

QString AnswerText(const std::optional<int>& answer) {
  if (!answer) return {};
  if (*answer == REPLY_SET_OK || *answer < 0 || *answer > 255) return QString::number(*answer);
  return QStringLiteral("%1 %2").arg(*answer).arg(MessageText(ChangeAnswerMessage(static_cast<std::uint8_t>(*answer))));
}

// The entry's time as written, in local time when it reads as one.
QString TimeText(const QString& written) {
  const QDateTime time = QDateTime::fromString(written, Qt::ISODateWithMs);
  if (!time.isValid()) return written;
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

QStringList CDlgSiteHistory::EntryTexts(const JournalEntry& entry) {
  QString before = SettingsText(entry.before);
  QString after = SettingsText(entry.after);
  if (entry.kind == JournalKind::Edit) {
    // An edit's values are in its details: which text, and what it was.
    const QJsonObject details = QJsonDocument::fromJson(entry.details.toUtf8()).object();
    const QString field = FieldText(details.value(QLatin1String("field")).toString());
    before = SiteTexts::FieldValue(field, details.value(QLatin1String("old")).toString());
    after = SiteTexts::FieldValue(field, details.value(QLatin1String("new")).toString());
  }
  QString confirmed;
  if (entry.confirmed) confirmed = *entry.confirmed ? SiteTexts::Yes() : SiteTexts::No();
  // The short columns first, so the long values never push them out of view.
  return {TimeText(entry.time),
          entry.operatorName,
          KindText(entry.kind),
          AnswerText(entry.answer),
          confirmed,
          before,
          after};
}

CDlgSiteHistory::CDlgSiteHistory(const QString& door, const QString& mac, const std::vector<JournalEntry>& entries,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("siteHistoryDialog"));
  setWindowTitle(door.isEmpty() ? SiteTexts::HistoryCaption(mac) : SiteTexts::HistoryCaption(door, mac));
  m_listEntries = new QTreeWidget(this);
  m_listEntries->setObjectName(QStringLiteral("historyList"));
  m_listEntries->setRootIsDecorated(false);
  m_listEntries->setUniformRowHeights(true);
  m_listEntries->setSelectionMode(QAbstractItemView::SingleSelection);
  m_listEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listEntries->setHeaderLabels({SiteTexts::ColumnTime(), SiteTexts::ColumnOperator(), SiteTexts::ColumnKind(),
                                  SiteTexts::ColumnAnswer(), SiteTexts::ColumnConfirmed(), SiteTexts::ColumnBefore(),
                                  SiteTexts::ColumnAfter()});
  m_listEntries->setAccessibleName(windowTitle());
  for (const JournalEntry& entry : entries) {
    const QStringList texts = EntryTexts(entry);
    auto* item = new QTreeWidgetItem(m_listEntries, texts);
    // The time as written (with its offset); long values whole.
    item->setToolTip(0, entry.time);
    for (int column = 1; column < texts.size(); ++column) item->setToolTip(column, texts[column]);
  }
  for (int column = 0; column < m_listEntries->columnCount(); ++column) m_listEntries->resizeColumnToContents(column);

  auto* empty = new QLabel(SiteTexts::HistoryEmpty(), this);
  empty->setObjectName(QStringLiteral("historyEmptyLabel"));
  empty->setVisible(entries.empty());

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(SiteTexts::Close(), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_listEntries, 1);
  layout->addWidget(empty);
  layout->addWidget(buttons);
  // As wide as the entries need, within the screen (FitToScreen cuts it).
  const int wanted = m_listEntries->header()->length() + 2 * m_listEntries->frameWidth() +
                     layout->contentsMargins().left() + layout->contentsMargins().right() + 24;
  resize(std::max(760, wanted), 360);
  FitToScreen(*this);
}

CDlgSiteHistory::~CDlgSiteHistory() = default;

}  // namespace tarnwick
