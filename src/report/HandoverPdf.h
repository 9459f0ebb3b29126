#pragma once

#include <QString>

#include "report/HandoverReport.h"

class QIODevice;

namespace tarnwick::report {

// The report laid out as rich text: a title block (site, date, program,
// network cards, plan), the plan run's table when there is one (each
// value changed as "before" over "→ after"), then the device table. Tables repeat their
// header row on every page.
QString HandoverHtml(const HandoverReport& report);

// Writes the report as a PDF (A4 landscape, the page number in the foot
// of every page) to `device`, which must be open for writing. Needs a
// QGuiApplication (fonts). False, with `error`, when it cannot.
bool WriteHandoverPdf(const HandoverReport& report, QIODevice& device, QString& error);

// The same, to a file written whole or not at all.
bool WriteHandoverPdfFile(const HandoverReport& report, const QString& path, QString& error);

// Before a QGuiApplication is made in a program that only writes PDFs
// (tarnwick-cli over SSH has no display): Qt's offscreen platform, unless
// the user chose one. Windows' own platform needs no display session.
void UseOffscreenPlatformUnlessChosen();

}  // namespace tarnwick::report
