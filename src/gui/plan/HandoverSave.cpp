#include "gui/plan/HandoverSave.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPointer>

#include "gui/app/WindowSettings.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ScreenFit.h"
#include "gui/plan/HandoverTexts.h"
#include "report/HandoverPdf.h"
#include "tarnwick/Version.h"

namespace tarnwick::HandoverSave {

namespace {

// A settings key per plan: a hash of its absolute path, since a path's
// slashes would make groups of their own.
QString SiteKey(const QString& planPath) {
  // The list has no path to hash, so it gets a fixed key.
  if (planPath.isEmpty()) return QStringLiteral("handover/listSite");
  // Made absolute so that a relative and a full spelling of one path share a key. A plan that is
  // moved or renamed gets a new key, and its site is asked for again.
  const QByteArray path = QFileInfo(planPath).absoluteFilePath().toUtf8();
  return QStringLiteral("handover/site-") +
         QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex());
}

QString SuggestedFile(const QString& planPath) {
  if (planPath.isEmpty()) {
    return QStringLiteral("tarnwick-handover-%1.pdf")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
  }
  // Suggests a file beside the plan. Only the last suffix is dropped: "hall.v2.csv" gives
  // "hall.v2-handover.pdf".
  const QFileInfo plan(planPath);
  return plan.absoluteDir().filePath(plan.completeBaseName() + QStringLiteral("-handover.pdf"));
}

void ChooseFile(QWidget& parent, const QString& planPath, const QString& site, const ReportMaker& make,
                const SavedText& saved) {
  auto* files =
      new QFileDialog(&parent, HandoverTexts::SaveCaption(), SuggestedFile(planPath), HandoverTexts::PdfFilter());
  files->setObjectName(QStringLiteral("handoverFileDialog"));
  FitToScreen(*files);
  files->setAcceptMode(QFileDialog::AcceptSave);
  files->setDefaultSuffix(QStringLiteral("pdf"));
  files->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QWidget> owner(&parent);
  QObject::connect(files, &QFileDialog::fileSelected, &parent, [owner, site, make, saved](const QString& path) {
    report::HandoverReport handover = make();
    handover.site = site;
    QString error;
    const QString shown = QDir::toNativeSeparators(path);
    if (report::WriteHandoverPdfFile(handover, path, error)) {
      saved(HandoverTexts::Saved(shown));
    } else {
      MessageBoxes::Warn(owner, HandoverTexts::NotSaved(shown, error));
    }
  });
  // Keys come back to the window when the file dialog goes.
  QObject::connect(files, &QDialog::finished, &parent, [owner] {
    if (owner) owner->activateWindow();
  });
  files->open();
}

}  // namespace

QString RememberedSite(const QString& planPath) { return OpenWindowSettings()->value(SiteKey(planPath)).toString(); }

void RememberSite(const QString& planPath, const QString& site) {
  OpenWindowSettings()->setValue(SiteKey(planPath), site);
}

// The two literals are joined at compile time, so TARNWICK_VERSION must be a string literal.
QString ProgramText() { return QStringLiteral("tarnwick " TARNWICK_VERSION); }

void Start(QWidget& parent, const QString& planPath, ReportMaker make, SavedText saved, const QString& siteName) {
  const QString site = siteName.isEmpty() ? RememberedSite(planPath) : siteName;
  if (!site.isEmpty()) {
    ChooseFile(parent, planPath, site, make, saved);
    return;
  }
  auto* ask = new QInputDialog(&parent);
  ask->setObjectName(QStringLiteral("siteNameDialog"));
  FitToScreen(*ask);
  ask->setWindowTitle(HandoverTexts::SiteCaption());
  ask->setLabelText(HandoverTexts::SiteLabel());
  ask->setInputMode(QInputDialog::TextInput);
  ask->setTextValue(planPath.isEmpty() ? QString() : QFileInfo(planPath).completeBaseName());
  ask->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QWidget> owner(&parent);
  QObject::connect(ask, &QInputDialog::textValueSelected, &parent,
                   [owner, planPath, make, saved](const QString& typed) {
                     const QString name = typed.trimmed();
                     if (name.isEmpty() || !owner) return;
                     RememberSite(planPath, name);
                     ChooseFile(*owner, planPath, name, make, saved);
                   });
  ask->open();
}

}  // namespace tarnwick::HandoverSave
