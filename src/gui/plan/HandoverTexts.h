#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::HandoverTexts {

// The window's texts around the handover report (the window's context, Tarnwick);
// the report's own texts are the report layer's (report/ReportTexts.h).

// The plan dialog's button and the main window's menu item.
inline QString PlanButton() { return QCoreApplication::translate("Tarnwick", "Save &Handover Report..."); }
inline QString MenuItem() { return QCoreApplication::translate("Tarnwick", "Save &Handover Report\u2026"); }
inline QString SiteCaption() { return QCoreApplication::translate("Tarnwick", "Site Name"); }
inline QString SiteLabel() {
  return QCoreApplication::translate("Tarnwick", "The site's name, as the handover report shows it:");
}
inline QString SaveCaption() { return QCoreApplication::translate("Tarnwick", "Save the Handover Report"); }
inline QString PdfFilter() { return QCoreApplication::translate("Tarnwick", "PDF files (*.pdf);;All files (*)"); }
inline QString Saved(const QString& path) {
  return QCoreApplication::translate("Tarnwick", "Handover report saved to %1").arg(path);
}
inline QString NotSaved(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The handover report could not be saved to %1: %2").arg(path, reason);
}

}  // namespace tarnwick::HandoverTexts
