/*
 * Drive, folder and file lists for choosing files, all working on folder paths that end with a
 * slash. DriveList keeps root folders as item data and emits driveChosen on a user change or
 * Enter; setRoots and setDrive change it without signalling. FolderList shows the chain of open
 * folders from a root down to the current path, then that folder's subfolders, each indented by
 * depth through IndentDelegate; opening a line moves there and emits pathChanged. FileList lists
 * one folder's files that match a wildcard pattern. The lists never call one another; the caller
 * passes paths between them.
 */
#include "ui/FileLists.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

// Item data of a folder line: its full slash-ended path and its depth below the root.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
// Pixels of indent per level.
constexpr int kIndent = 12;

// The desktop theme's icon when it has one, else the style's standard icon.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget) {
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

// Indents each line of the folder list by its depth below the root.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shifted = option;
        // Moves the left edge right by the depth: level 3 starts 36 pixels in.
        shifted.rect.adjust(index.data(kLevelRole).toInt() * kIndent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Widens the hint by the same amount, so deep lines can be scrolled into view.
        s.rwidth() += index.data(kLevelRole).toInt() * kIndent;
        return s;
    }
};

// Plain prefix test on folderPath forms. Because both end with '/', "/home/a/" is under "/home/"
// but "/homework/" is not. A path counts as under itself, and the test is case-sensitive.
bool isUnder(const QString& root, const QString& path) {
    return path.startsWith(root);
}

}  // namespace

// Empty stays empty, so callers can test for no path. Otherwise it cleans and adds a slash:
// "/usr//lib/../bin" gives "/usr/bin/", and "/" stays "/".
QString folderPath(const QString& path) {
    if (path.isEmpty()) return {};
    QString p = QDir::cleanPath(path);
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

// A folder can be listed only when it is readable and searchable (executable).
bool canReadFolder(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// ---------------------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // quiet_ keeps the programmatic changes silent; index -1, an emptied list, never signals.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_ && index >= 0) emit driveChosen(drive());
    });
}

// "/" first, then the home folder, then volumes mounted under /media/ or /run/media/, sorted
// ignoring case, each skipped when already listed.
QStringList DriveList::defaultRoots() {
    QStringList roots{QStringLiteral("/"), folderPath(QDir::homePath())};
    QStringList media;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString where = folderPath(volume.rootPath());
        if (where.startsWith(QLatin1String("/media/")) || where.startsWith(QLatin1String("/run/media/")))
            media << where;
    }
    std::sort(media.begin(), media.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& m : media)
        if (!roots.contains(m)) roots << m;
    return roots;
}

// clear() and addItem move the current index, and quiet_ hides those moves. Entries are compared
// normalized, so "/mnt" and "/mnt/" make one item and empty entries are dropped.
void DriveList::setRoots(const QStringList& roots) {
    quiet_ = true;
    clear();
    const QString home = folderPath(QDir::homePath());
    for (const QString& r : roots) {
        const QString root = folderPath(r);
        if (root.isEmpty() || findData(root) >= 0) continue;
        QIcon icon;
        QString label = root;
        if (root == QLatin1String("/")) {
            icon = themed("drive-harddisk", QStyle::SP_DriveHDIcon, this);
        } else {
            // Labels drop the trailing slash, so "/media/usb/" shows as "/media/usb"; "/" keeps
            // its slash.
            label.chop(1);
            icon = root == home ? themed("user-home", QStyle::SP_DirHomeIcon, this)
                                : themed("drive-removable-media", QStyle::SP_DriveFDIcon, this);
        }
        addItem(icon, label, root);
    }
    quiet_ = false;
}

QStringList DriveList::roots() const {
    QStringList list;
    for (int i = 0; i < count(); ++i) list << itemData(i).toString();
    return list;
}

QString DriveList::drive() const {
    return currentData().toString();
}

// Answers false and keeps the current item when the root is not listed; success does not emit
// driveChosen.
bool DriveList::setDrive(const QString& root) {
    const int index = findData(folderPath(root));
    if (index < 0) return false;
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
    return true;
}

// The longest listed root that prefixes the path: with "/" and "/home/u/" listed, "/home/u/docs"
// gives "/home/u/". Empty when no root matches.
QString DriveList::driveOf(const QString& path) const {
    const QString p = folderPath(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        if (isUnder(root, p) && root.size() > best.size()) best = root;
    }
    return best;
}

void DriveList::keyPressEvent(QKeyEvent* event) {
    // Enter emits the current drive even when it did not change, and is accepted so it does not
    // reach the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (currentIndex() >= 0) emit driveChosen(drive());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Activation, by double-click or by Enter as the platform decides, opens the highlighted line.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { openHighlighted(); });
}

// Fails and keeps the old location when the root is empty, the path is not under it, or the path
// cannot be read. Otherwise it refills and emits pathChanged, even for the same path.
bool FolderList::setLocation(const QString& root, const QString& path) {
    const QString r = folderPath(root);
    const QString p = folderPath(path);
    if (r.isEmpty() || !isUnder(r, p) || !canReadFolder(p)) return false;
    root_ = r;
    path_ = p;
    fill();
    emit pathChanged(path_);
    return true;
}

bool FolderList::setPath(const QString& path) {
    const QString p = folderPath(path);
    // Keeps the current root while the path is under it, else falls back to "/".
    return setLocation(!root_.isEmpty() && isUnder(root_, p) ? root_ : QStringLiteral("/"), p);
}

QString FolderList::highlighted() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(kPathRole).toString() : QString();
}

bool FolderList::openHighlighted() {
    const QString target = highlighted();
    // Opening nothing, or the current folder, does nothing and answers false.
    if (target.isEmpty() || target == path_) return false;
    return setPath(target);
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        openHighlighted();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::fill() {
    clear();
    const QIcon open = themed("folder-open", QStyle::SP_DirOpenIcon, this);
    const QIcon closed = themed("folder", QStyle::SP_DirClosedIcon, this);

    // the open folders, from the root down to the current one
    QStringList chain{root_};
    // Names below the root: root "/home/" and path "/home/u/docs/" give "u" and "docs", so the
    // chain is "/home/", "/home/u/", "/home/u/docs/".
    const QStringList parts = path_.mid(root_.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) chain << chain.last() + part + QLatin1Char('/');
    int level = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& folder : chain) {
        QString label;
        if (level == 0) {
            // The root line shows its path without the last slash, "/" excepted; deeper lines show
            // only their own name.
            label = folder == QLatin1String("/") ? folder : folder.left(folder.size() - 1);
        } else {
            label = parts.at(level - 1);
        }
        auto* item = new QListWidgetItem(open, label, this);
        item->setData(kPathRole, folder);
        item->setData(kLevelRole, level);
        current = item;
        ++level;
    }

    // then the subfolders of the current one
    const QDir dir(path_);
    // Hidden folders are left out; the names are sorted ignoring case.
    const QStringList children =
        dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : children) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(kPathRole, path_ + name + QLatin1Char('/'));
        // After the loop, level is one past the current folder's line, so subfolders sit one step
        // deeper.
        item->setData(kLevelRole, level);
    }
    // Highlights the current folder, so Enter without moving opens nothing.
    setCurrentItem(current);
    scrollToItem(current);
}

// ---------------------------------------------------------------------------

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void FileList::setPattern(const QString& pattern, Qt::CaseSensitivity sensitivity) {
    // An empty pattern means every file.
    pattern_ = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    sensitivity_ = sensitivity;
    fill();
}

void FileList::setPath(const QString& folder) {
    path_ = folderPath(folder);
    fill();
}

QString FileList::fileName() const {
    const QListWidgetItem* item = currentItem();
    // Only a selected item counts, and fill leaves no item current.
    return item && item->isSelected() ? item->text() : QString();
}

void FileList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // For focus by keyboard, the first file is made current and selected so there is a name to
    // take.
    if (event->reason() == Qt::MouseFocusReason) return;  // the click selects
    if (!currentItem() && count() > 0) setCurrentRow(0);
    if (QListWidgetItem* item = currentItem(); item && !item->isSelected()) item->setSelected(true);
}

void FileList::fill() {
    clear();
    // Without a folder the list stays empty; the pattern is kept for the next setPath.
    if (path_.isEmpty()) return;
    QList<QRegularExpression> patterns;
    // Parts are split on ';' and trimmed, so "*.txt; *.log" makes two wildcards, each matched
    // against the whole name. A pattern of only semicolons matches nothing.
    for (const QString& p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                       sensitivity_ == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                                           : QRegularExpression::NoPatternOption);
    const QIcon icon = themed("text-x-generic", QStyle::SP_FileIcon, this);
    // Regular, non-hidden files, sorted by name ignoring case.
    const QStringList files = QDir(path_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : files) {
        const bool match = std::any_of(patterns.cbegin(), patterns.cend(),
                                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
        if (match) new QListWidgetItem(icon, name, this);
    }
    // No current row, so fileName stays empty until the user picks.
    setCurrentRow(-1);
}

}  // namespace ui
