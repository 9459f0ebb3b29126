/*
 * Gives marked combo boxes an accessible interface of their own through a factory registered with
 * Qt. NameComboBox stores the mark and the name on the widget; the factory checks the mark, and
 * the interface reads name and current item at each query.
 */
#include "gui/common/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QSizeGrip>

namespace tarnwick {

namespace {

constexpr char kNamedProperty[] = "tarnwickNamedComboBox";

class NamedComboBoxInterface : public QAccessibleWidget {
 public:
  explicit NamedComboBoxInterface(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text type) const override {
    const auto* combo = static_cast<const QComboBox*>(object());
    switch (type) {
      case QAccessible::Name:
        return combo->accessibleName();
      case QAccessible::Value:
        return combo->currentText();
      default:
        return QAccessibleWidget::text(type);
    }
  }
};

QAccessibleInterface* NamedComboBoxFactory(const QString& className, QObject* object) {
  auto* combo = qobject_cast<QComboBox*>(object);
  // Qt asks once for each class name up the inheritance chain, so a subclass is answered only at
  // its QComboBox step; null leaves the choice to Qt.
  if (combo == nullptr || className != QLatin1String(QComboBox::staticMetaObject.className()) ||
      !combo->property(kNamedProperty).toBool()) {
    return nullptr;
  }
  return new NamedComboBoxInterface(combo);
}

}  // namespace

void NameComboBox(QComboBox& combo, const QString& name) {
  static const bool kInstalled = [] {
    QAccessible::installFactory(&NamedComboBoxFactory);
    return true;
  }();
  Q_UNUSED(kInstalled);
  combo.setProperty(kNamedProperty, true);
  combo.setAccessibleName(name);
}

void NameSizeGrip(QDialog& dialog) {
  // Finds only a grip that already exists, so enable it first; without one the loop does nothing.
  for (QSizeGrip* grip : dialog.findChildren<QSizeGrip*>(Qt::FindDirectChildrenOnly)) {
    grip->setAccessibleName(QCoreApplication::translate("Tarnwick", "Resize the window"));
  }
}

}  // namespace tarnwick
