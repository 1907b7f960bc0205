#include "Frm80DP.h"

Frm80DP::Frm80DP(QWidget* parent) : ui::ChildScreen(parent) { setObjectName(QStringLiteral("Frm80DP")); }
