#include "Controls.h"

#include <QWidget>

#include "ui/Twips.h"

namespace qztest {

QStringList misplacedControls(const QWidget* form, ui::ControlTable table) {
    QStringList misplaced;
    for (const ui::ControlSpec& c : table) {
        if (!c.name || c.kind == ui::ControlKind::ToolButton || c.kind == ui::ControlKind::Separator) continue;
        const QString name = QLatin1String(c.name);
        const QWidget* w = form->findChild<const QWidget*>(name);
        if (!w) {
            misplaced << name + QStringLiteral(": missing");
            continue;
        }
        const QWidget* parent = c.parent ? form->findChild<const QWidget*>(QLatin1String(c.parent)) : form;
        const QRect where = w->geometry();
        if (w->parentWidget() != parent || where != ui::twipsRect(c.left, c.top, c.width, c.height))
            misplaced << QStringLiteral("%1: %2,%3 %4x%5 in %6")
                             .arg(name)
                             .arg(where.x())
                             .arg(where.y())
                             .arg(where.width())
                             .arg(where.height())
                             .arg(w->parentWidget() ? w->parentWidget()->objectName() : QString());
    }
    return misplaced;
}

}  // namespace qztest
