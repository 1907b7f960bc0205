#include "Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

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

namespace {

// Where the caption of a label or an option lies, in its parent, and whether
// it fits its control; none for a control without a caption of that kind.
std::optional<std::pair<QRect, bool>> captionArea(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return std::nullopt;
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // laid out in the room, or beyond it where it does not fit
        const QRect free(room.topLeft(), QSize(label->wordWrap() ? room.width() : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QRect text = label->fontMetrics().boundingRect(free, flags, label->text());
        const bool fits = text.width() <= room.width() && text.height() <= room.height();
        text = label->fontMetrics().boundingRect(room, flags, label->text()).united(text.intersected(room));
        return std::make_pair(text.translated(label->pos()), fits);
    }
    if (const auto* option = qobject_cast<const QAbstractButton*>(w); option && option->isCheckable()) {
        if (option->text().isEmpty()) return std::nullopt;
        const QSize need = option->hasHeightForWidth() ? QSize(std::min(option->sizeHint().width(), option->width()),
                                                               option->heightForWidth(option->width()))
                                                       : option->sizeHint();
        const bool fits = need.width() <= option->width() && need.height() <= option->height() + 4;
        return std::make_pair(QRect(option->pos(), need.boundedTo(option->size())), fits);
    }
    return std::nullopt;
}

}  // namespace

QStringList crowdedCaptions(const QWidget* form) {
    QStringList crowded;
    for (const QWidget* w : form->findChildren<const QWidget*>()) {
        if (!w->isVisibleTo(form) || w->isWindow()) continue;
        const auto area = captionArea(w);
        if (!area) continue;
        if (!area->second) crowded << w->objectName() + QStringLiteral(": cut");
        for (const QWidget* other : w->parentWidget()->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || other->isWindow() || !other->isVisibleTo(form)) continue;
            // a caption and the control it names may share a place; another caption is met by its own text
            const auto otherArea = captionArea(other);
            const QRect against = otherArea ? otherArea->first : other->geometry();
            // apart: a pixel at least between a caption and what stands beside it
            if (area->first.adjusted(-1, 0, 1, 0).intersects(against))
                crowded << w->objectName() + QStringLiteral(": against ") + other->objectName();
        }
    }
    return crowded;
}

}  // namespace qztest
