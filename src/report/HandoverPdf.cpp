#include "report/HandoverPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cmath>

#include "report/ReportTexts.h"

namespace tarnwick::report {

namespace {

constexpr int kResolution = 300;    // dots per inch of the PDF's layout
constexpr double kMarginMm = 12.0;  // around the page
constexpr double kFooterMm = 6.0;   // the page number's strip, inside the bottom margin's area
constexpr double kBodyPointSize = 8.0;

// Makes plain text fit for a cell: "A&B <1>" becomes "A&amp;B &lt;1&gt;", so it shows as typed
// instead of being read as markup.
QString Cell(const QString& text) { return text.toHtmlEscaped(); }

// The header row, repeated on every page; `widths` in percent of the
// page, so a value and its arrow fit and the short cells stay on one line.
QString HeaderRow(const QStringList& titles, const QList<int>& widths) {
  QString html = QStringLiteral("<thead><tr>");
  for (qsizetype i = 0; i < titles.size(); ++i) {
    // A title without a matching width gets 0, since value() returns a default past the end. The
    // title goes in last, so a "%1" inside it stays as text.
    html += QStringLiteral("<th width=\"%1%\">%2</th>").arg(widths.value(i)).arg(Cell(titles[i]));
  }
  return html + QStringLiteral("</tr></thead>");
}

// Cells are inserted as they stand, because ValueCell passes markup; the caller escapes plain text
// first.
QString Row(const QStringList& cells, bool bShaded) {
  QString html = bShaded ? QStringLiteral("<tr class=\"shaded\">") : QStringLiteral("<tr>");
  for (const QString& cell : cells) html += QStringLiteral("<td>%1</td>").arg(cell);
  return html + QStringLiteral("</tr>");
}

// The value before the run, and under it "→ after" where the rescan
// showed another value; the value alone where it stayed. Two lines, so
// every column stays narrow enough for the page and reads the same way.
QString ValueCell(const HandoverValue& value) {
  if (value.after.isEmpty() || value.after == value.before) return Cell(value.before);
  if (value.before.isEmpty()) return QStringLiteral("→ <b>%1</b>").arg(Cell(value.after));
  // Both texts go in with one arg() call, so a "%2" within the first is not taken for a
  // placeholder.
  return QStringLiteral("%1<br>→ <b>%2</b>").arg(Cell(value.before), Cell(value.after));
}

QString TitleBlock(const HandoverReport& report) {
  // Only the name is escaped here; the value may hold markup such as <b> or <br>, so callers
  // escape its text.
  const auto line = [](const QString& name, const QString& value) {
    return QStringLiteral("<tr><td class=\"key\">%1</td><td>%2</td></tr>").arg(Cell(name), value);
  };
  QString html = QStringLiteral("<h1>%1</h1>").arg(Cell(ReportTexts::Title()));
  html += QStringLiteral("<table class=\"title\" cellpadding=\"2\" cellspacing=\"0\">");
  html += line(ReportTexts::Site(), QStringLiteral("<b>%1</b>").arg(Cell(report.site)));
  html += line(ReportTexts::Date(), Cell(QLocale().toString(report.date, QLocale::LongFormat)));
  html += line(ReportTexts::Program(), Cell(report.program));
  QStringList cards;
  // Each card is escaped before the join; escaping afterwards would print the <br> as text.
  for (const QString& card : report.cards) cards << Cell(card);
  html += line(ReportTexts::Cards(), cards.join(QStringLiteral("<br>")));
  if (report.HasPlanRun()) html += line(ReportTexts::Plan(), Cell(report.planFile));
  return html + QStringLiteral("</table>");
}

QString RunTable(const HandoverReport& report) {
  QString html = QStringLiteral("<h2>%1</h2><p class=\"note\">%2</p>")
                     .arg(Cell(ReportTexts::RunHeading(report.rowsApplied, static_cast<int>(report.runRows.size()))),
                          Cell(ReportTexts::RunNote()));
  html += QStringLiteral("<table class=\"grid\" width=\"100%\" cellpadding=\"3\" cellspacing=\"0\">");
  html += HeaderRow(
      {ReportTexts::ColumnLine(), ReportTexts::ColumnMac(), ReportTexts::ColumnStatus(), ReportTexts::ColumnMode(),
       ReportTexts::ColumnAddress(), ReportTexts::ColumnMask(), ReportTexts::ColumnGateway(),
       ReportTexts::ColumnServer(), ReportTexts::ColumnAnswer(), ReportTexts::ColumnConfirmed()},
      {4, 12, 9, 7, 11, 11, 10, 15, 13, 8});
  bool bShaded = false;
  for (const HandoverRunRow& row : report.runRows) {
    QStringList cells = {QString::number(row.line), Cell(row.mac), Cell(row.status)};
    for (const HandoverValue& value : row.values) cells << ValueCell(value);
    cells << Cell(row.answer) << Cell(row.confirmed);
    html += Row(cells, bShaded);
    bShaded = !bShaded;
  }
  return html + QStringLiteral("</table>");
}

QString DeviceTable(const HandoverReport& report) {
  QString html =
      QStringLiteral("<h2>%1</h2>").arg(Cell(ReportTexts::DeviceCount(static_cast<int>(report.devices.size()))));
  if (report.devices.empty()) return html + QStringLiteral("<p>%1</p>").arg(Cell(ReportTexts::NoDevices()));
  html += QStringLiteral("<table class=\"grid\" width=\"100%\" cellpadding=\"3\" cellspacing=\"0\">");
  html += HeaderRow(
      {ReportTexts::ColumnMac(), ReportTexts::ColumnModel(), ReportTexts::ColumnMode(), ReportTexts::ColumnAddress(),
       ReportTexts::ColumnMask(), ReportTexts::ColumnGateway(), ReportTexts::ColumnServer()},
      {13, 17, 8, 14, 14, 14, 20});
  bool bShaded = false;
  for (const HandoverDevice& device : report.devices) {
    html += Row({Cell(device.mac), Cell(device.model), Cell(device.mode), Cell(device.address), Cell(device.mask),
                 Cell(device.gateway), Cell(device.server)},
                bShaded);
    bShaded = !bShaded;
  }
  return html + QStringLiteral("</table>");
}

// The class names here must match those written by TitleBlock, RunTable and Row.
constexpr const char* kStyle =
    "h1 { font-size: 16pt; margin-bottom: 4pt; }"
    "h2 { font-size: 11pt; margin-top: 12pt; margin-bottom: 3pt; }"
    "p.note { color: #555555; margin-top: 0; margin-bottom: 3pt; }"
    "td.key { color: #555555; padding-right: 12pt; }"
    "table.grid { border-color: #9a9a9a; border-style: solid; }"
    "table.grid th { background-color: #dde3ea; text-align: left; font-weight: bold; }"
    "tr.shaded td { background-color: #f3f5f7; }";

}  // namespace

QString HandoverHtml(const HandoverReport& report) {
  QString html = QStringLiteral("<html><head><style>%1</style></head><body>").arg(QLatin1String(kStyle));
  html += TitleBlock(report);
  if (report.HasPlanRun()) html += RunTable(report);
  html += DeviceTable(report);
  return html + QStringLiteral("</body></html>");
}

bool WriteHandoverPdf(const HandoverReport& report, QIODevice& device, QString& error) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    error = QStringLiteral("no QGuiApplication: fonts are not available");
    return false;
  }
  QPdfWriter writer(&device);
  writer.setResolution(kResolution);
  writer.setCreator(report.program);
  writer.setTitle(ReportTexts::Title() + QStringLiteral(" – ") + report.site);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));

  const QRect paintRect = writer.pageLayout().paintRectPixels(kResolution);
  const double mmToDots = kResolution / 25.4;
  const int footerHeight = static_cast<int>(std::lround(kFooterMm * mmToDots));
  const QSizeF bodySize(paintRect.width(), paintRect.height() - footerHeight);

  QTextDocument document;
  document.documentLayout()->setPaintDevice(&writer);
  QFont font = document.defaultFont();
  font.setPointSizeF(kBodyPointSize);
  document.setDefaultFont(font);
  document.setHtml(HandoverHtml(report));
  document.setPageSize(bodySize);
  const int pages = std::max(1, document.pageCount());

  QPainter painter;
  if (!painter.begin(&writer)) {
    error = device.errorString();
    return false;
  }
  QFont footerFont = font;
  footerFont.setPointSizeF(kBodyPointSize - 1);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    // Each page's slice of the document, drawn at the top of the page.
    const QRectF slice(0, page * bodySize.height(), bodySize.width(), bodySize.height());
    painter.save();
    painter.translate(0, -slice.top());
    document.drawContents(&painter, slice);
    painter.restore();
    painter.setFont(footerFont);
    painter.setPen(Qt::darkGray);
    const QRectF footer(0, bodySize.height(), bodySize.width(), footerHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                     ReportTexts::Title() + QStringLiteral(" – ") + report.site);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, ReportTexts::PageOf(page + 1, pages));
  }
  if (!painter.end()) {
    error = device.errorString();
    return false;
  }
  return true;
}

bool WriteHandoverPdfFile(const HandoverReport& report, const QString& path, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  if (!WriteHandoverPdf(report, file, error)) {
    // Drops the partial output, so a file already at the path keeps its content; the error text is
    // already set.
    file.cancelWriting();
    return false;
  }
  // The commit puts the finished file in place under its real name, and also fails if an earlier
  // write did.
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

void UseOffscreenPlatformUnlessChosen() {
#ifndef Q_OS_WIN
  // A variable that is set but empty also counts as chosen. Qt reads it while the application
  // object is constructed, so a later call has no effect.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

}  // namespace tarnwick::report
