/*
 * Tests FolderList, FileList and DriveList against a temporary tree built by the Folders fixture.
 * Folder and file names differ in case and include dot-prefixed entries, so the tests can check
 * that sorting and matching ignore case and that hidden entries are left out. Paths from
 * ui::folderPath end with a separator, which the chopped(1) expectations rely on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ui/FileLists.h"

namespace {

void touch(const QString& path) {
    QFile f(path);
    // Creates an empty file; a failed assertion returns only from this helper.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        base = ui::folderPath(tmp.path());
        QDir d(base);
        ASSERT_TRUE(d.mkpath("Datos/Sub"));
        ASSERT_TRUE(d.mkpath("beta"));
        // The dot-prefixed folder and file are expected never to appear in any list.
        ASSERT_TRUE(d.mkpath(".oculta"));
        touch(base + "Datos/RQ05Uno.MDB");
        touch(base + "Datos/rq05dos.mdb");
        touch(base + "Datos/RQ05tres.txt");
        touch(base + "Datos/otro.mdb");
        touch(base + "Datos/.rq05oculto.mdb");
    }
    QTemporaryDir tmp;
    QString base;
};

}  // namespace

TEST_F(Folders, FolderListShowsTheOpenChainThenSubfolders) {
    ui::FolderList list;
    QSignalSpy changed(&list, &ui::FolderList::pathChanged);
    ASSERT_TRUE(list.setLocation(base, base + "Datos"));
    EXPECT_EQ(list.path(), base + "Datos/");
    EXPECT_EQ(list.root(), base);
    // The root is shown without its trailing separator, then each folder down to the open one,
    // then its subfolders.
    EXPECT_EQ(texts(list), (QStringList{base.chopped(1), "Datos", "Sub"}));
    EXPECT_EQ(list.highlighted(), base + "Datos/");
    EXPECT_EQ(changed.count(), 1);

    // up to the root: its subfolders, hidden ones left out, sorted without regard to case
    list.setCurrentRow(0);
    ASSERT_TRUE(list.openHighlighted());
    EXPECT_EQ(list.path(), base);
    // beta sorts before Datos even though uppercase D precedes lowercase b in character order.
    EXPECT_EQ(texts(list), (QStringList{base.chopped(1), "beta", "Datos"}));

    // Enter opens the highlighted folder
    list.show();
    list.setFocus();
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), base + "beta/");
}

TEST_F(Folders, FolderListRefusesWhatCannotBeRead) {
    ui::FolderList list;
    ASSERT_TRUE(list.setLocation(base, base + "Datos/"));
    EXPECT_FALSE(list.setPath(base + "no-existe/"));
    EXPECT_FALSE(list.setPath(base + "Datos/RQ05Uno.MDB"));
    EXPECT_FALSE(list.setLocation(base + "Datos/", base + "beta/"));  // not under the root
    EXPECT_EQ(list.path(), base + "Datos/");
    // Refused calls leave the list as it was: root, Datos and Sub.
    EXPECT_EQ(list.count(), 3);
    // a folder outside the current root opens under "/"
    ASSERT_TRUE(list.setPath(QDir::tempPath()));
    // For a folder outside the current root, the root falls back to "/".
    EXPECT_EQ(list.root(), "/");
}

TEST_F(Folders, FileListFiltersWithoutRegardToCaseAndKeepsTheSpelling) {
    ui::FileList files;
    files.setPattern("RQ05*.MDB");
    files.setPath(base + "Datos");
    // Both spellings match the pattern, the dot-prefixed file does not, and the order ignores
    // case.
    EXPECT_EQ(texts(files), (QStringList{"rq05dos.mdb", "RQ05Uno.MDB"}));
    // Empty until a row is current.
    EXPECT_EQ(files.fileName(), QString());
    files.setCurrentRow(1);
    EXPECT_EQ(files.fileName(), "RQ05Uno.MDB");
    // Semicolons separate patterns; a file matching any of them is listed.
    files.setPattern("*.txt;OTRO.*");
    EXPECT_EQ(texts(files), (QStringList{"otro.mdb", "RQ05tres.txt"}));
    // asked to match exactly: only the same spelling
    files.setPattern("RQ05UNO.MDB", Qt::CaseSensitive);
    EXPECT_EQ(texts(files), QStringList{});
    files.setPattern("rq05*.mdb", Qt::CaseSensitive);
    EXPECT_EQ(texts(files), QStringList{"rq05dos.mdb"});
    // A folder that does not exist gives an empty list.
    files.setPath(base + "vacia");
    EXPECT_EQ(files.count(), 0);
}

TEST_F(Folders, DriveListFindsTheRootOfAPath) {
    ui::DriveList drives;
    drives.setRoots({"/", base, base + "Datos"});
    EXPECT_EQ(drives.roots(), (QStringList{"/", base, base + "Datos/"}));
    // The most specific root wins: Datos/ over base for Datos/Sub.
    EXPECT_EQ(drives.driveOf(base + "Datos/Sub"), base + "Datos/");
    EXPECT_EQ(drives.driveOf(base + "beta/"), base);
    EXPECT_EQ(drives.driveOf("/etc"), "/");
    // A relative path belongs to no drive.
    EXPECT_EQ(drives.driveOf("relativa/"), QString());

    QSignalSpy chosen(&drives, &ui::DriveList::driveChosen);
    EXPECT_TRUE(drives.setDrive(base));
    EXPECT_FALSE(drives.setDrive("/no-listada/"));
    EXPECT_EQ(drives.drive(), base);
    // setDrive() does not emit driveChosen; a change of current index does.
    EXPECT_EQ(chosen.count(), 0);
    drives.setCurrentIndex(2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), base + "Datos/");

    const QStringList defaults = ui::DriveList::defaultRoots();
    ASSERT_GE(defaults.size(), 2);
    EXPECT_EQ(defaults.at(0), "/");
    // The defaults start with "/" and then the home folder.
    EXPECT_EQ(defaults.at(1), ui::folderPath(QDir::homePath()));
}
