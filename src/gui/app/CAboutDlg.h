#pragma once

#include <QDialog>

namespace tarnwick {

// The about box: product line, version line and one button that closes it.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;
};

}  // namespace tarnwick
