#pragma once

#include <QString>
#include <functional>

#include "report/HandoverReport.h"

class QWidget;

namespace tarnwick::HandoverSave {

// "Save Handover Report": the site's name, then a file dialog, then the
// PDF. The name is asked once per plan file (a small input dialog,
// siteNameDialog) and remembered in the window's settings, keyed by the
// plan's path; the main window's list (no plan: `planPath` empty) has one
// name of its own. Everything opens window-modal with open(); `make` is
// called when the file is chosen, so the report shows what is known then.
// `saved` gets the status text when the file is written; a file that
// cannot be written is named in a box with the reason. With a site file
// open, `siteName` is the site's name and nothing is asked.
using ReportMaker = std::function<report::HandoverReport()>;
using SavedText = std::function<void(const QString& status)>;
void Start(QWidget& parent, const QString& planPath, ReportMaker make, SavedText saved,
           const QString& siteName = QString());

// The site's name remembered for a plan (empty path: the list); empty
// when none is.
QString RememberedSite(const QString& planPath);
void RememberSite(const QString& planPath, const QString& site);

// The program's name and version as the report shows it.
QString ProgramText();

}  // namespace tarnwick::HandoverSave
