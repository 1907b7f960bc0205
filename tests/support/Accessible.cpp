/*
 * Checks the names that screen readers find, by walking a window's accessibility tree depth-first
 * from its QAccessibleInterface. misnamedControls compares each shown widget's name with its own
 * caption: a button's text, a group's title, a label's text, or the caption of the label whose
 * buddy it is. unnamedControls lists nameless nodes that a user can reach, and accessibleTree
 * prints the tree as indented role and name lines. readable strips access-key marks and markup, so
 * a caption compares as it would be spoken.
 */
#include "Accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMetaEnum>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace qztest {

namespace {

QString roleName(QAccessible::Role role) {
    const char* name = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    // A role missing from the enum's keys prints as its number.
    return name ? QString::fromLatin1(name) : QString::number(role);
}

// Cells, list and tree items and headers are named by their values, so they are treated apart.
bool isItem(QAccessible::Role role) {
    return role == QAccessible::Cell || role == QAccessible::ListItem || role == QAccessible::TreeItem ||
           role == QAccessible::RowHeader || role == QAccessible::ColumnHeader;
}

// Preorder traversal; a null or invalid node is skipped together with everything under it.
void visit(QAccessibleInterface* node, int depth, const std::function<void(QAccessibleInterface*, int)>& f) {
    if (!node || !node->isValid()) return;
    f(node, depth);
    for (int i = 0; i < node->childCount(); ++i) visit(node->child(i), depth + 1, f);
}

QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    // The object name may be empty, or the node may have no object at all.
    return roleName(node->role()) + QLatin1Char(' ') + (object ? object->objectName() : QString());
}

// A caption as a screen reader reads it: without access-key marks and markup;
// empty when it holds no letter or digit.
QString readable(const QString& caption, bool rich) {
    QString text = caption;
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // "&&" is a literal ampersand. It is parked in the private-use character U+E000 while the
    // single marks are removed, so "&Save && Exit" reads "Save & Exit".
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    // A caption made only of signs, such as "...", names nothing and comes back empty.
    const bool words = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return words ? text : QString();
}

// The caption of the label whose buddy the widget is; empty when there is none.
QString buddyCaption(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) return {};
    // Only labels that are direct children of the same parent are searched, and the first match
    // wins.
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget) return readable(label->text(), false);
    return {};
}

}  // namespace

QStringList misnamedControls(QWidget* window) {
    QStringList misnamed;
    visit(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int) {
        auto* w = qobject_cast<QWidget*>(node->object());
        // Nodes without a widget, the window itself and hidden nodes are not judged, but visit
        // still descends into their children.
        if (!w || w == window || node->state().invisible) return;
        const QString name = node->text(QAccessible::Name);
        QString own;
        bool ownOrNone = false;  // an empty label may go without a name
        if (const auto* button = qobject_cast<QAbstractButton*>(w)) {
            own = readable(button->text(), false);
        } else if (const auto* group = qobject_cast<QGroupBox*>(w)) {
            own = readable(group->title(), false);
        } else if (const auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty()) {
                own = buddyCaption(w);
                ownOrNone = true;
            } else {
                // The text is read as rich when it is declared rich, or when it is automatic and
                // Qt::mightBeRichText judges it so.
                own = readable(label->text(),
                               label->textFormat() == Qt::RichText ||
                                   (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
            }
        }
        // A widget of any other kind, or with a caption that is blank once made readable, is not
        // checked.
        if (own.isEmpty() && !ownOrNone) return;
        if (name == own || (ownOrNone && name.isEmpty())) return;
        // a label cut to its width goes by the whole text, its tip
        if (const auto* label = qobject_cast<QLabel*>(w);
            label && label->text().endsWith(QChar(0x2026)) && name == label->toolTip())
            return;
        // Formatted as "role objectName: \"name\"".
        misnamed << describe(node) + QStringLiteral(": \"") + name + QLatin1Char('"');
    });
    return misnamed;
}

QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    visit(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int) {
        const QAccessible::State state = node->state();
        // A name made only of whitespace counts as none.
        if (state.invisible || !node->text(QAccessible::Name).trimmed().isEmpty()) return;
        const QAccessible::Role role = node->role();
        // Column headers are always checked; other nodes only when they can take focus and are not
        // items.
        if (role == QAccessible::ColumnHeader || (state.focusable && !isItem(role))) unnamed << describe(node);
    });
    return unnamed;
}

QString accessibleTree(QWidget* window) {
    QString tree;
    visit(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int depth) {
        const QAccessible::State state = node->state();
        // Hidden items still print, tagged invisible; for other hidden nodes only their own line
        // is dropped, and their children are still visited.
        if (state.invisible && !isItem(node->role())) return;
        // Two spaces of indent per level, so depth 2 starts with four spaces.
        tree += QString(depth * 2, QLatin1Char(' ')) + roleName(node->role()) + QStringLiteral(" \"") +
                node->text(QAccessible::Name) + QLatin1Char('"');
        if (state.invisible) tree += QStringLiteral(" invisible");
        if (state.focusable) tree += QStringLiteral(" focusable");
        tree += QLatin1Char('\n');
    });
    return tree;
}

}  // namespace qztest
