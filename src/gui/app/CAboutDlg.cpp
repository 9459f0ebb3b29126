/*
 * Builds the about box once, in the constructor: icon, two text lines and an OK button, laid out
 * in a grid. The widgets belong to the dialog, which deletes them with itself.
 */
#include "gui/app/CAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/app/GuiTexts.h"
#include "gui/common/ScreenFit.h"

namespace tarnwick {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutDialog"));
  setWindowTitle(texts::AboutCaption());
  setModal(true);
  FitToScreen(*this);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  // InitInstance sets this icon at start; without one the label stays blank but keeps its 32 by 32
  // space.
  const QIcon appIcon = QApplication::windowIcon();
  if (!appIcon.isNull()) icon->setPixmap(appIcon.pixmap(32, 32));
  icon->setFixedSize(32, 32);

  auto* product = new QLabel(texts::AboutProduct(), this);
  product->setObjectName(QStringLiteral("aboutProduct"));
  // Left to itself, QLabel guesses the format and would render text that looks like markup.
  product->setTextFormat(Qt::PlainText);
  auto* version = new QLabel(texts::AboutVersionLine(), this);
  version->setObjectName(QStringLiteral("aboutVersion"));
  version->setTextFormat(Qt::PlainText);

  // The toolkit's own OK text follows the desktop's language and renders
  // with any font, where a fixed text may need a font the desktop lacks.
  auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("aboutOkButton"));
  ok->setDefault(true);
  // The button box only signals the click; accept is what closes the dialog.
  connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(product, 0, 1);
  grid->addWidget(version, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(buttonBox);
  grid->addLayout(buttons, 2, 0, 1, 2);
  // Holds the dialog at the layout's size hint, so the operator cannot resize it and longer
  // translated texts still fit.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace tarnwick
