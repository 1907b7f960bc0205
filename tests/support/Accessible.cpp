#include "Accessible.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QWidget>

#include <functional>

namespace qztest {

namespace {

QString roleName(QAccessible::Role role) {
    const char* name = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return name ? QString::fromLatin1(name) : QString::number(role);
}

bool isItem(QAccessible::Role role) {
    return role == QAccessible::Cell || role == QAccessible::ListItem || role == QAccessible::TreeItem ||
           role == QAccessible::RowHeader || role == QAccessible::ColumnHeader;
}

void visit(QAccessibleInterface* node, int depth, const std::function<void(QAccessibleInterface*, int)>& f) {
    if (!node || !node->isValid()) return;
    f(node, depth);
    for (int i = 0; i < node->childCount(); ++i) visit(node->child(i), depth + 1, f);
}

QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return roleName(node->role()) + QLatin1Char(' ') + (object ? object->objectName() : QString());
}

}  // namespace

QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    visit(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int) {
        const QAccessible::State state = node->state();
        if (state.invisible || !node->text(QAccessible::Name).trimmed().isEmpty()) return;
        const QAccessible::Role role = node->role();
        if (role == QAccessible::ColumnHeader || (state.focusable && !isItem(role))) unnamed << describe(node);
    });
    return unnamed;
}

QString accessibleTree(QWidget* window) {
    QString tree;
    visit(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int depth) {
        const QAccessible::State state = node->state();
        if (state.invisible && !isItem(node->role())) return;
        tree += QString(depth * 2, QLatin1Char(' ')) + roleName(node->role()) + QStringLiteral(" \"") +
                node->text(QAccessible::Name) + QLatin1Char('"');
        if (state.invisible) tree += QStringLiteral(" invisible");
        if (state.focusable) tree += QStringLiteral(" focusable");
        tree += QLatin1Char('\n');
    });
    return tree;
}

}  // namespace qztest
