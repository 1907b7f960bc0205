#pragma once
// What screen readers find of a window on the accessibility bus.
#include <QStringList>

class QWidget;

namespace qztest {

// The controls that a user can reach (focusable and shown) without a name, and
// the shown column headers of tables without one, each as "role objectName";
// empty when every one has a name. The cells of tables and lists are not
// looked at: their names are their values.
QStringList unnamedControls(QWidget* window);

// The shown controls with a caption of their own (buttons, options, checks,
// frames with a title, labels) that go by another name, each as "role
// objectName: name"; empty when each is named by its own caption. A caption
// of signs alone ("...") names nothing; an empty label is nameless, or named
// by the caption label whose buddy it is.
QStringList misnamedControls(QWidget* window);

// The tree as screen readers see it, one node a line: role, name and
// "invisible" / "focusable" where set; hidden nodes are left out.
QString accessibleTree(QWidget* window);

}  // namespace qztest
