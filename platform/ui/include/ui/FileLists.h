#pragma once
#include <QComboBox>
#include <QListWidget>
#include <QStringList>

// The three lists from which a file or folder is chosen. There are no drive
// letters here: the drive list offers roots to start from instead. Every folder
// path these lists give ends with "/", spelled as the file system spells it.

namespace ui {

class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The file system root, the home folder and the removable media mounted
    // under /media and /run/media.
    static QStringList defaultRoots();

    void setRoots(const QStringList& roots);
    QStringList roots() const;

    QString drive() const;
    // Selects a root of the list without signalling; false when it is not listed.
    bool setDrive(const QString& root);
    // The listed root that holds the path (the longest one), or "" when none does.
    QString driveOf(const QString& path) const;

signals:
    // The user picked a root, or pressed Enter on the current one.
    void driveChosen(const QString& root);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool quiet_ = false;
};

class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    QString root() const { return root_; }
    QString path() const { return path_; }

    // Opens a folder under the given root: the list shows the folders from the
    // root down to it, then its subfolders. False, and nothing changes, when the
    // folder cannot be read or does not lie under the root.
    bool setLocation(const QString& root, const QString& path);
    // Opens a folder under the current root (under "/" when the root does not hold it).
    bool setPath(const QString& path);

    // The folder of the highlighted line, and opening it (Enter or a double click).
    QString highlighted() const;
    bool openHighlighted();

signals:
    void pathChanged(const QString& path);

protected:
    // Enter opens the highlighted folder and goes no further.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString root_;
    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // Wildcard pattern ("*", "?"; several separated by ";"), matched without
    // regard to case unless asked; a name that will be opened as spelled is
    // matched exactly.
    void setPattern(const QString& pattern, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);
    QString pattern() const { return pattern_; }

    void setPath(const QString& folder);
    QString path() const { return path_; }

    // The selected file's name, or "" when none is selected.
    QString fileName() const;

protected:
    // Coming in with the keyboard selects the file it makes current.
    void focusInEvent(QFocusEvent* event) override;

private:
    void fill();

    QString pattern_ = QStringLiteral("*");
    Qt::CaseSensitivity sensitivity_ = Qt::CaseInsensitive;
    QString path_;
};

// A folder path with a single final "/".
QString folderPath(const QString& path);

// Whether a folder can be opened and listed.
bool canReadFolder(const QString& path);

}  // namespace ui
