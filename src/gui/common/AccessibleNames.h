#pragma once

#include <QString>

class QComboBox;
class QDialog;

namespace tarnwick {

// Names a combo box for screen readers. On Linux Qt reads a combo box's
// current item as its name (a label beside it would name it by relation),
// so a choice without a label would be announced as "All network cards"
// rather than as what it chooses. A combo box named here reports `name` as
// its name and its current item as its value, on every platform. Call it
// right after the combo box is made, before anything asks for its
// accessible interface.
void NameComboBox(QComboBox& combo, const QString& name);

// Names the size grip of a dialog that has one (QDialog::setSizeGripEnabled):
// a screen reader would find an unnamed grip in the window's corner.
void NameSizeGrip(QDialog& dialog);

}  // namespace tarnwick
