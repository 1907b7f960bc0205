#pragma once
// Checks of screens built from a control table.
#include <QStringList>

#include "ui/Controls.h"

class QWidget;

namespace qztest {

// The controls of the table that the form lacks, or that stand elsewhere than
// the table places them, each as "name: where it is"; empty when every control
// is in its place. Toolbar rows have no place and are left out.
QStringList misplacedControls(const QWidget* form, ui::ControlTable table);

// The shown captions of labels and options that do not fit their control
// (cut) or that run into a control beside them (crowded), each as "name: cut"
// or "name: against other"; empty when every caption is whole and apart.
QStringList crowdedCaptions(const QWidget* form);

}  // namespace qztest
