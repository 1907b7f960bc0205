/*
 * Drives ui::Grid against a small password-protected database that SetUp builds afresh for each
 * test. The tests check how the grid binds a parameterised statement, reports failures, keeps or
 * resets its layout, converts sizes between twips and pixels, and colours, sorts and moves between
 * rows. Each test binds through SetDatos followed by Rebind, which lays the columns out afresh, or
 * Refetch, which keeps the layout already set. Rows and columns passed to the grid's own methods
 * count from 1, while Qt model indexes count from 0, and the helpers translate between them. Sizes
 * in the grid's own methods are twips, at 15 to a pixel here.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

#include "ado/Types.h"
#include "com/Error.h"
#include "support/Ado.h"
#include "ui/Grid.h"

namespace {

// Used by every connection the tests open, both the grid's and the helper's; the wrong-password
// case differs from it on purpose.
const char* const kPassword = "s3creto";

// A list of people as the screens' tables hold them: text, integer, yes/no, double.
const char* const kSql = R"(
CREATE TABLE PERSONAS (
    NIF     TEXT(9) CHECK(length(NIF) <= 9),
    ID      LONG,
    NOMBRE  TEXT(50) CHECK(length(NOMBRE) <= 50),
    OK      YESNO,
    IMPORTE DOUBLE
);
INSERT INTO PERSONAS VALUES ('A', 1, 'Zuriñe Mendia', 1, 1234.5);
INSERT INTO PERSONAS VALUES ('A', 2, 'Ñandú', 0, 10);
INSERT INTO PERSONAS VALUES ('A', 3, NULL, NULL, NULL);
INSERT INTO PERSONAS VALUES ('A', 4, 'Álvaro', 1, 2);
INSERT INTO PERSONAS VALUES ('A', 5, 'nube', 0, 3);
INSERT INTO PERSONAS VALUES ('B', 6, 'Otro', 1, 4);
)";

// The one parameter picks rows by NIF: 'A' gives five of the six rows, 'B' gives one, and a value
// with no rows, such as 'Z', gives an empty result that still has all five columns.
const char* const kStatement = "SELECT NIF, ID, NOMBRE, OK, IMPORTE FROM PERSONAS WHERE NIF = ?";

// Each test gets its own temporary directory and database, so writes made in one test do not carry
// into the next; the grid is a plain member, shown only by the tests that need real events.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.Path("BASQZ.MDB");
        adotest::MakeDatabase(path_, kSql, kPassword);
        grid_.resize(600, 300);
    }

    // The database as the screens name it.
    ado::ConnectionParams conexion(const std::string& password = kPassword) const { return En(path_, password); }
    // Builds parameters from any source and password, so failure cases can name a missing file or
    // a malformed source that conexion would not produce.
    static ado::ConnectionParams En(const std::string& source, const std::string& password) {
        ado::ConnectionParams p;
        p.dataSource = source;
        p.password = password;
        return p;
    }

    // Sets the statement with the NIF parameter and rebinds, reporting the grid's own error text
    // when binding fails; an ASSERT inside a helper returns only from the helper, so the calling
    // test goes on after a failure.
    void bind(const char* nif = "A") {
        grid_.SetDatos(conexion(), kStatement, {ado::Variant(nif)});
        ASSERT_TRUE(grid_.Rebind()) << grid_.LastError().toStdString();
    }

    // Takes the 1-based row and column the grid's methods use and reads the 0-based model index;
    // an index with no colour set gives an invalid QColor.
    QColor foreground(int row, int column) const {
        return grid_.model()->index(row - 1, column - 1).data(Qt::ForegroundRole).value<QColor>();
    }

    // Joins the third model column, NOMBRE in the bound statement, of every row in model order, so
    // a sort shows in the string; a Null name adds an empty entry between commas.
    QString names() const {
        QStringList out;
        for (int r = 0; r < grid_.model()->rowCount(); ++r) out << grid_.model()->index(r, 2).data().toString();
        return out.join(',');
    }

    adotest::TempDir dir_;
    std::string path_;
    ui::Grid grid_;
};

TEST_F(GridTest, BindsTheRowsOfAStatementWithParameters) {
    bind();
    EXPECT_EQ(grid_.ColumnCount(), 5);
    EXPECT_EQ(grid_.RowCount(), 5);
    EXPECT_EQ(grid_.Row(), 1);
    // Key and the default Caption are both the field name the statement returns.
    EXPECT_EQ(grid_.Columns(3).Key(), "NOMBRE");
    EXPECT_EQ(grid_.Columns(3).Caption(), "NOMBRE");
    EXPECT_TRUE(grid_.Columns(3).Visible());

    // Value keeps the stored type, while Text gives the string as shown.
    EXPECT_EQ(grid_.Value(2), ado::Variant(1));
    EXPECT_EQ(grid_.Text(3), QString::fromUtf8("Zuriñe Mendia"));
    EXPECT_TRUE(grid_.Value(4).AsBool());
    EXPECT_EQ(grid_.Text(5), "1234,5");  // shown as the Spanish settings write it

    grid_.SetRow(3);  // the row of Nulls
    EXPECT_TRUE(grid_.Value(3).IsNull());
    EXPECT_EQ(grid_.Text(3), "");
    EXPECT_EQ(grid_.Text(4), "");

    // columns the grid does not have
    EXPECT_TRUE(grid_.Value(0).IsEmpty());
    // A column outside 1..5 gives Empty, which is distinct from the Null of a stored Null, and
    // setters on such a column are ignored rather than failing.
    EXPECT_TRUE(grid_.Value(6).IsEmpty());
    grid_.Columns(6).SetCaption("X");
    grid_.Columns(6).SetWidth(100);
    grid_.Columns(0).SetVisible(false);
    EXPECT_EQ(grid_.Columns(6).Width(), 0);
    EXPECT_FALSE(grid_.Columns(6).Visible());
}

// The grid reads its rows and lets go of the database: a writer can update all six rows, both
// NIFs, and an exclusive open succeeds, which it could not do while the grid still held a
// connection.
TEST_F(GridTest, LeavesNoConnectionOrLockOpen) {
    bind();
    // A writer and an exclusive opener both get the file while the grid shows its rows.
    auto writer = adotest::OpenDb(path_, kPassword);
    long changed = 0;
    writer->Execute("UPDATE PERSONAS SET IMPORTE = 0", {}, &changed);
    EXPECT_EQ(changed, 6);
    writer->Close();
    auto exclusive = adotest::OpenDb(path_, kPassword, ado::adModeShareExclusive);
    EXPECT_EQ(exclusive->State(), ado::adStateOpen);
    exclusive->Close();
    EXPECT_EQ(grid_.RowCount(), 5);
    EXPECT_EQ(grid_.Text(5), "1234,5");  // what was read stays until a re-fetch
}

// The writer holds an exclusive transaction with a sixth 'A' row uncommitted and commits it from
// another thread 300 ms later. Rebind must wait for the lock instead of failing, and it then sees
// six rows.
TEST_F(GridTest, WaitsForAnotherProgramWriting) {
    // another connection holds the file for writing, and lets it go a moment later
    auto writer = adotest::OpenDb(path_, kPassword);
    writer->Execute("BEGIN EXCLUSIVE");
    writer->Execute("INSERT INTO PERSONAS VALUES ('A', 8, 'Escrito', 1, 1)");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer->Execute("COMMIT");
    });
    grid_.SetDatos(conexion(), kStatement, {ado::Variant("A")});
    const bool bound = grid_.Rebind();
    // Joined before any check, so the commit has happened and the other thread is done with the
    // writer before it is closed.
    later.join();
    EXPECT_TRUE(bound) << grid_.LastError().toStdString();
    EXPECT_EQ(grid_.RowCount(), 6);
    writer->Close();
}

// Each case starts from a good bind, so a failure must also discard the rows and columns already
// shown, not merely fail to load new ones.
TEST_F(GridTest, FailuresGiveAnEmptyListAndTheirReason) {
    // A damaged date: a number far outside the date type's range.
    auto cn = adotest::OpenDb(path_, kPassword);
    cn->Execute("CREATE TABLE FECHAS (F DATETIME)");
    // 1e308 is stored as a number in a date column; it is reading it back as a date that fails.
    cn->Execute("INSERT INTO FECHAS VALUES (1e308)");
    cn->Close();
    struct Case {
        const char* what;
        ado::ConnectionParams connection;
        QString source;
    };
    const Case cases[] = {
        {"missing file", En(dir_.Path("NADA.MDB"), "x"), kStatement},
        {"wrong password", conexion("otra"), kStatement},
        {"no such table", conexion(), "SELECT * FROM NINGUNA"},
        {"syntax", conexion(), "SELEC"},
        {"a quote for a data source", En("\"abc", ""), kStatement},
        {"empty", {}, ""},
        {"date outside the date range", conexion(), "SELECT F FROM FECHAS"},
    };
    for (const Case& c : cases) {
        bind();
        grid_.SetDatos(c.connection, c.source, {ado::Variant("A")});
        EXPECT_FALSE(grid_.Rebind()) << c.what;
        EXPECT_EQ(grid_.RowCount(), 0) << c.what;
        EXPECT_EQ(grid_.ColumnCount(), 0) << c.what;
        EXPECT_EQ(grid_.Row(), 0) << c.what;
        EXPECT_FALSE(grid_.LastError().isEmpty()) << c.what;
        EXPECT_LT(grid_.LastErrorNumber(), 0) << c.what;  // the data layer's number
        EXPECT_TRUE(grid_.Text(1).isEmpty()) << c.what;
    }
    // a failed re-fetch keeps the columns, with no rows
    bind();
    grid_.Columns(3).SetCaption("Nombre");
    grid_.SetDatos(conexion("otra"), kStatement, {ado::Variant("A")});
    // Refetch fails like Rebind but keeps the column layout, including the caption just set; a
    // failed Rebind clears the columns as well.
    EXPECT_FALSE(grid_.Refetch());
    EXPECT_EQ(grid_.RowCount(), 0);
    EXPECT_EQ(grid_.ColumnCount(), 5);
    EXPECT_EQ(grid_.Columns(3).Caption(), "Nombre");
    // and a good one brings the rows back
    grid_.SetDatos(conexion(), kStatement, {ado::Variant("A")});
    EXPECT_TRUE(grid_.Refetch());
    EXPECT_TRUE(grid_.LastError().isEmpty());
    EXPECT_EQ(grid_.LastErrorNumber(), 0);
    EXPECT_EQ(grid_.RowCount(), 5);
}

// A bare table name is accepted as a record source and reads the whole table, both NIFs. An empty
// result keeps its columns but has no current row: Row stays 0, SetRow cannot move it, and values
// read Empty rather than Null.
TEST_F(GridTest, TableNameAloneAndEmptyResult) {
    grid_.SetDatos(conexion(), "PERSONAS");
    ASSERT_TRUE(grid_.Rebind());
    EXPECT_EQ(grid_.RowCount(), 6);
    grid_.SetDatos(conexion(), kStatement, {ado::Variant("Z")});
    ASSERT_TRUE(grid_.Rebind());
    EXPECT_EQ(grid_.RowCount(), 0);
    EXPECT_EQ(grid_.ColumnCount(), 5);
    EXPECT_EQ(grid_.Row(), 0);
    grid_.SetRow(2);
    EXPECT_EQ(grid_.Row(), 0);
    EXPECT_TRUE(grid_.Value(1).IsEmpty());
}

// Refetch reads the rows again under the same layout, so hidden state, caption and width stay,
// while the current row goes back to 1 although row 4 was set. Rebind drops all of that for the
// defaults, where 1500 twips is 100 pixels.
TEST_F(GridTest, RefetchKeepsTheLayoutAndRebindResetsIt) {
    bind();
    grid_.Columns(1).SetVisible(false);
    grid_.Columns(3).SetCaption("Nombre");
    grid_.Columns(3).SetWidth(2000);
    grid_.SetRow(4);

    auto writer = adotest::OpenDb(path_, kPassword);
    writer->Execute("INSERT INTO PERSONAS VALUES ('A', 7, 'Nuevo', 1, 1)");
    writer->Close();

    ASSERT_TRUE(grid_.Refetch());
    EXPECT_EQ(grid_.RowCount(), 6);
    EXPECT_EQ(grid_.Row(), 1);
    EXPECT_FALSE(grid_.Columns(1).Visible());
    EXPECT_EQ(grid_.Columns(3).Caption(), "Nombre");
    EXPECT_EQ(grid_.Columns(3).Width(), 2000);

    ASSERT_TRUE(grid_.Rebind());
    EXPECT_TRUE(grid_.Columns(1).Visible());
    EXPECT_EQ(grid_.Columns(3).Caption(), "NOMBRE");
    EXPECT_EQ(grid_.Columns(3).Width(), 1500);

    // a record source with other columns lays them out afresh on re-fetch too
    grid_.Columns(1).SetCaption("X");
    // With two different columns the old layout no longer applies, so the caption X set on column
    // 1 gives way to the new first column's name, ID.
    grid_.SetDatos(conexion(), "SELECT ID, NIF FROM PERSONAS");
    ASSERT_TRUE(grid_.Refetch());
    EXPECT_EQ(grid_.ColumnCount(), 2);
    EXPECT_EQ(grid_.Columns(1).Caption(), "ID");
}

// 441 pixels give 6615 twips, so 15 twips make a pixel. 1000 twips is 66.7 pixels and the column
// is drawn 67 wide, yet Width still answers 1000: the twips asked for are kept rather than
// recomputed from the rounded pixels, and they survive hiding and showing the column.
TEST_F(GridTest, ColumnWidthsInTwips) {
    bind();
    grid_.resize(441, 200);
    EXPECT_EQ(grid_.WidthTwips(), 6615);
    grid_.Columns(3).SetWidth(1000);  // not a whole number of pixels
    EXPECT_EQ(grid_.Columns(3).Width(), 1000);
    EXPECT_EQ(grid_.columnWidth(2), 67);
    grid_.Columns(3).SetVisible(false);
    EXPECT_EQ(grid_.Columns(3).Width(), 1000);
    grid_.Columns(3).SetVisible(true);
    EXPECT_EQ(grid_.columnWidth(2), 67);
    // the user resizes it
    grid_.horizontalHeader()->resizeSection(2, 80);
    // A width the user drags is read back from pixels: 80 × 15 = 1200 twips.
    EXPECT_EQ(grid_.Columns(3).Width(), 1200);

    // fitted to the longest value and to the header
    grid_.Columns(3).AutoSize();
    // fitted is in pixels, and Width reports it multiplied by 15.
    const int fitted = grid_.columnWidth(2);
    EXPECT_GT(fitted, grid_.fontMetrics().horizontalAdvance(QString::fromUtf8("Zuriñe Mendia")));
    EXPECT_EQ(grid_.Columns(3).Width(), fitted * 15);
    grid_.Columns(1).AutoSize();  // one-letter values: the caption decides
    EXPECT_GE(grid_.columnWidth(0), grid_.horizontalHeader()->fontMetrics().horizontalAdvance("NIF"));
    // AutoSize measures with the grid's current font, so bold text fits at least as wide as
    // before.
    grid_.SetBold(true);
    grid_.Columns(3).AutoSize();
    EXPECT_GE(grid_.columnWidth(2), fitted);

    // widened to what it shows when too narrow for it, never narrowed
    grid_.SetBold(false);
    grid_.Columns(3).SetWidth(300);
    // 300 twips is 20 pixels, narrower than the fit, so the column takes the fitted width; 6000
    // twips is wider than the fit and is left alone.
    grid_.Columns(3).WidenToFit();
    EXPECT_EQ(grid_.columnWidth(2), fitted);
    EXPECT_EQ(grid_.Columns(3).Width(), fitted * 15);
    grid_.Columns(3).SetWidth(6000);
    grid_.Columns(3).WidenToFit();
    EXPECT_EQ(grid_.Columns(3).Width(), 6000);
}

// Heights set in twips become whole pixels. 285 is exactly 19 pixels. 499 is 33.27 pixels and
// becomes 33, so RowHeight then reports 33 × 15 = 495 rather than 499. Three times that, 1485, is
// exactly 99 pixels, and every row gets it, row 5 included.
TEST_F(GridTest, HeightsFontWrapAndAlignment) {
    bind();
    grid_.SetHeaderHeight(285);
    EXPECT_EQ(grid_.horizontalHeader()->height(), 19);
    EXPECT_EQ(grid_.HeaderHeight(), 285);
    grid_.SetRowHeight(499);
    EXPECT_EQ(grid_.rowHeight(0), 33);
    EXPECT_EQ(grid_.RowHeight(), 495);
    grid_.SetRowHeight(grid_.RowHeight() * 3);
    EXPECT_EQ(grid_.rowHeight(4), 99);

    EXPECT_FALSE(grid_.Bold());
    grid_.SetBold(true);
    EXPECT_TRUE(grid_.Bold());
    // Bold applies to the cells only, and the header font is left as it was.
    EXPECT_FALSE(grid_.horizontalHeader()->font().bold());

    // numbers to the right unless the column says otherwise
    const auto alignment = [&](int column) {
        // Takes a 1-based column and reads the alignment of the first row.
        return Qt::Alignment(grid_.model()->index(0, column - 1).data(Qt::TextAlignmentRole).toInt());
    };
    EXPECT_TRUE(alignment(5) & Qt::AlignRight);
    EXPECT_TRUE(alignment(3) & Qt::AlignLeft);
    grid_.Columns(1).SetTextAlignment(Qt::AlignCenter);
    // An explicit alignment replaces the default outright instead of being combined with it.
    EXPECT_EQ(alignment(1), Qt::AlignCenter);

    // a wrapped column draws its text over several lines
    QStyleOptionViewItem option;
    option.initFrom(&grid_);
    // 30 pixels is narrower than the name, so a wrapped column needs more lines; the unwrapped
    // IMPORTE column keeps the one-line height.
    option.rect = QRect(0, 0, 30, 200);
    const QModelIndex name = grid_.model()->index(0, 2);
    const int oneLine = grid_.itemDelegate()->sizeHint(option, name).height();
    grid_.Columns(3).SetWordWrap(true);
    EXPECT_TRUE(grid_.Columns(3).WordWrap());
    EXPECT_GT(grid_.itemDelegate()->sizeHint(option, name).height(), oneLine);
    EXPECT_EQ(grid_.itemDelegate()->sizeHint(option, grid_.model()->index(0, 4)).height(), oneLine);

    // yes/no values show as a check box
    EXPECT_EQ(grid_.model()->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid_.model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The Null in row 3 gives no check state at all, neither checked nor unchecked, and the yes/no
    // column carries no display text.
    EXPECT_FALSE(grid_.model()->index(2, 3).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(grid_.model()->index(0, 3).data(Qt::DisplayRole).isValid());
}

// Each condition names a key, a 1-based column, a value to match and a colour. A match colours the
// text of the whole row, which is why columns 1 and 3 take the colour of a condition on column 4.
TEST_F(GridTest, FormattingConditionsAndTheSelectedRow) {
    bind();
    const QColor green(48, 152, 64), red(192, 0, 0);
    grid_.AddFmtCondition("CORRECTO", 4, ado::Variant(true), green);
    grid_.AddFmtCondition("INCORRECTO", 4, ado::Variant(false), red);
    EXPECT_EQ(foreground(1, 3), green);
    EXPECT_EQ(foreground(2, 1), red);
    EXPECT_FALSE(grid_.model()->index(2, 0).data(Qt::ForegroundRole).isValid());  // Null matches neither

    // set up anew: each key once
    grid_.AddFmtCondition("CORRECTO", 4, ado::Variant(true), Qt::blue);
    grid_.AddFmtCondition("INCORRECTO", 4, ado::Variant(false), red);
    // Adding CORRECTO again replaced its colour and added no third condition.
    EXPECT_EQ(grid_.FmtConditionCount(), 2);
    EXPECT_EQ(foreground(1, 1), QColor(Qt::blue));

    // conditions on numbers and texts
    grid_.ClearFmtConditions();
    // The integer 10 matches the stored double 10 of row 2, and the text condition matches row 5
    // only, so row 1 gets no colour.
    grid_.AddFmtCondition("DIEZ", 5, ado::Variant(10), Qt::magenta);
    grid_.AddFmtCondition("NUBE", 3, ado::Variant("nube"), Qt::cyan);
    EXPECT_EQ(foreground(2, 1), QColor(Qt::magenta));
    EXPECT_EQ(foreground(5, 1), QColor(Qt::cyan));
    EXPECT_FALSE(grid_.model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    // Removing by key leaves the other conditions in place.
    grid_.RemoveFmtCondition("DIEZ");
    EXPECT_FALSE(grid_.model()->index(1, 0).data(Qt::ForegroundRole).isValid());

    // they survive a re-fetch
    ASSERT_TRUE(grid_.Refetch());
    EXPECT_EQ(foreground(5, 1), QColor(Qt::cyan));

    // the selected row's background, with readable text, focused or not
    grid_.SetSelectedColour(green);
    EXPECT_EQ(grid_.SelectedColour(), green);
    EXPECT_EQ(grid_.palette().color(QPalette::Active, QPalette::Highlight), green);
    EXPECT_EQ(grid_.palette().color(QPalette::Inactive, QPalette::Highlight), green);
    EXPECT_EQ(grid_.palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    // The text colour is chosen for contrast: white on the dark green and black on the light pink,
    // in both the active and the inactive palette.
    grid_.SetSelectedColour(QColor(255, 128, 128));
    EXPECT_EQ(grid_.palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));
}

// SetSortKey takes a 1-based column and an ascending flag, and it keeps the current record rather
// than the row number, so the record on row 2 ends up on row 4.
TEST_F(GridTest, OneOrderingKey) {
    bind();
    grid_.SetRow(2);  // Ñandú
    grid_.SetSortKey(3, true);
    EXPECT_EQ(grid_.SortKey(), 3);
    // Null first; accents and case do not count; ñ after n
    EXPECT_EQ(names(), QString::fromUtf8(",Álvaro,nube,Ñandú,Zuriñe Mendia"));
    EXPECT_EQ(grid_.Text(3), QString::fromUtf8("Ñandú"));  // the record stays current
    EXPECT_EQ(grid_.Row(), 4);

    // Descending by IMPORTE gives 1234.5, 10, 3, 2, with the Null last, the reverse of the
    // Null-first ascending order.
    grid_.SetSortKey(5, false);  // numbers by value
    EXPECT_EQ(names(), QString::fromUtf8("Zuriñe Mendia,Ñandú,nube,Álvaro,"));
    ASSERT_TRUE(grid_.Refetch());  // the key holds for the new rows
    EXPECT_EQ(names(), QString::fromUtf8("Zuriñe Mendia,Ñandú,nube,Álvaro,"));
    // Refetch sorts the new rows by the kept key but puts the current row back at 1, now the
    // largest amount.
    EXPECT_EQ(grid_.Row(), 1);
    EXPECT_EQ(grid_.Text(3), QString::fromUtf8("Zuriñe Mendia"));

    // Clearing brings back the order the statement returned, ID order here, and SortKey then
    // answers 0.
    grid_.ClearSortKeys();
    EXPECT_EQ(grid_.SortKey(), 0);
    EXPECT_EQ(names(), QString::fromUtf8("Zuriñe Mendia,Ñandú,,Álvaro,nube"));
}

// SetRow clamps into 1..RowCount, so 0 becomes 1 and 99 becomes 5. None of these program-made
// moves, sorts, re-fetches, rebinds or column hides emits RowChange.
TEST_F(GridTest, ProgramMovesRaiseNoRowChange) {
    bind();
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    QSignalSpy changes(&grid_, &ui::Grid::RowChange);

    grid_.SetRow(3);
    EXPECT_EQ(grid_.Row(), 3);
    grid_.SetRow(0);
    EXPECT_EQ(grid_.Row(), 1);
    grid_.SetRow(99);
    EXPECT_EQ(grid_.Row(), 5);
    grid_.SetSortKey(3);
    grid_.ClearSortKeys();
    ASSERT_TRUE(grid_.Refetch());
    ASSERT_TRUE(grid_.Rebind());
    grid_.Columns(1).SetVisible(false);  // the current cell's column hides
    EXPECT_EQ(grid_.Row(), 1);
    // The view counts only shown columns, so with column 1 hidden its column 0 is grid column 2,
    // which the Text(2) check confirms.
    EXPECT_EQ(grid_.currentIndex().column(), 0);  // the first shown one
    EXPECT_EQ(grid_.Text(2), grid_.currentIndex().data().toString());
    EXPECT_EQ(changes.count(), 0);
}

// RowChange carries the row being left. KeyUp carries a key code and a modifier value, which is 0
// with no modifier and 2 with Ctrl held.
TEST_F(GridTest, UserMovesRaiseRowChangeAndKeyUp) {
    bind();
    grid_.Columns(1).SetVisible(false);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    grid_.setFocus();
    QSignalSpy changes(&grid_, &ui::Grid::RowChange);
    QSignalSpy keys(&grid_, &ui::Grid::KeyUp);

    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(grid_.Row(), 2);
    ASSERT_EQ(changes.count(), 1);
    // 1 is the row left, not the row reached.
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 1);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.takeFirst(), (QList<QVariant>{40, 0}));

    // moving within the row is no row change
    QTest::keyClick(&grid_, Qt::Key_Right);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(keys.takeFirst().at(0).toInt(), 39);

    QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid_.Row(), 5);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 2);
    // Ctrl goes down first and comes up last
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0), (QList<QVariant>{35, 2}));
    EXPECT_EQ(keys.at(1).at(0).toInt(), 17);

    QTest::keyClick(&grid_, Qt::Key_Up);
    EXPECT_EQ(keys.takeLast().at(0).toInt(), 38);
    QTest::keyClick(&grid_, Qt::Key_Return);
    EXPECT_EQ(keys.takeLast().at(0).toInt(), 13);
    changes.clear();

    // the mouse on another row, then on the same one
    const QPoint second = grid_.visualRect(grid_.model()->index(1, 2)).center();
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(grid_.Row(), 2);
    ASSERT_EQ(changes.count(), 1);
    // After Up the current row was 4, so the click from 4 to 2 reports 4; a second click on the
    // row already current reports nothing.
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 4);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(changes.count(), 0);

    // the data can be read at the moment of the signal
    QString seen;
    // The handler runs once the move is complete, so Text reads the new row: first the row of
    // Nulls, then the row after it.
    QObject::connect(&grid_, &ui::Grid::RowChange, [&] { seen = grid_.Text(3); });
    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(seen, QString());  // row 3 holds the Nulls
    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(seen, QString::fromUtf8("Álvaro"));
}

// Tab passes to the next widget in the window's order instead of moving between cells, and neither
// typing nor F2 starts an edit, since no cell is editable.
TEST_F(GridTest, KeyboardFocusAndReadOnly) {
    bind();
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    // grid_ is a fixture member and is parented to this local window only for the test; it is
    // unparented at the end so the window's destructor does not delete an object it does not own.
    grid_.setParent(&window);
    auto* after = new QWidget(&window);
    after->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(before, &grid_);
    QWidget::setTabOrder(&grid_, after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    grid_.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid_.hasFocus(); }, 5000));
    QTest::keyClick(&grid_, Qt::Key_Tab);  // Tab leaves the grid
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }, 5000));

    grid_.setFocus();
    QTest::keyClicks(&grid_, "x");
    QTest::keyClick(&grid_, Qt::Key_F2);
    EXPECT_EQ(grid_.Text(3), QString::fromUtf8("Zuriñe Mendia"));
    EXPECT_EQ(grid_.model()->flags(grid_.model()->index(0, 2)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    grid_.setParent(nullptr);
}

// KeyCode turns a Qt key into the Windows key code that KeyUp sends. Letters and digits give their
// upper-case character code, Return and Enter both give 13, and a key with no such code, such as
// Ñ, gives 0.
TEST(GridKeys, WindowsKeyCodes) {
    struct Case {
        int qt, code;
    };
    for (const Case c : {Case{Qt::Key_Up, 38},
                         {Qt::Key_Down, 40},
                         {Qt::Key_Left, 37},
                         {Qt::Key_Right, 39},
                         {Qt::Key_Return, 13},
                         {Qt::Key_Enter, 13},
                         {Qt::Key_A, 65},
                         {Qt::Key_Z, 90},
                         {Qt::Key_0, 48},
                         {Qt::Key_F1, 112},
                         {Qt::Key_Escape, 27},
                         {Qt::Key_Delete, 46},
                         {Qt::Key_Ntilde, 0}}) {
        EXPECT_EQ(ui::Grid::KeyCode(c.qt), c.code) << c.qt;
    }
}

}  // namespace

// With grid columns 1 and 2 hidden, assistive tools see three columns, each header visible and
// named by its caption, and the first cell is the first shown column of row 1.
TEST_F(GridTest, TheAccessibilityBusOffersTheShownColumnsOnly) {
    bind();
    grid_.setAccessibleName("Personas");
    grid_.Columns(1).SetVisible(false);
    grid_.Columns(2).SetVisible(false);
    grid_.Columns(3).SetCaption("Nombre");
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));

    // Collects the names of the children in the ColumnHeader role and fails for any header marked
    // invisible.
    auto cabeceras = [this] {
        QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(&grid_);
        QStringList out;
        for (int i = 0; tabla && i < tabla->childCount(); ++i) {
            QAccessibleInterface* hijo = tabla->child(i);
            if (hijo && hijo->role() == QAccessible::ColumnHeader) {
                out << hijo->text(QAccessible::Name);
                EXPECT_FALSE(hijo->state().invisible) << out.last().toStdString();
            }
        }
        return out;
    };
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(&grid_);
    ASSERT_TRUE(tabla && tabla->tableInterface());
    EXPECT_EQ(tabla->text(QAccessible::Name), "Personas");
    EXPECT_EQ(tabla->tableInterface()->columnCount(), 3);
    EXPECT_EQ(tabla->tableInterface()->rowCount(), 5);
    EXPECT_EQ(cabeceras(), (QStringList{"Nombre", "OK", "IMPORTE"}));
    QAccessibleInterface* celda = tabla->tableInterface()->cellAt(0, 0);
    ASSERT_TRUE(celda);
    EXPECT_EQ(celda->text(QAccessible::Name), QString::fromUtf8("Zuriñe Mendia"));

    // shown again, in its place, with the width it had
    grid_.Columns(2).SetWidth(900);
    grid_.Columns(2).SetVisible(true);
    EXPECT_EQ(tabla->tableInterface()->columnCount(), 4);
    // 900 twips is 60 pixels. The view's column 0 is now grid column 2, the first shown column,
    // and Text(2) of the first row reads that row's ID.
    EXPECT_EQ(grid_.columnWidth(0), 60);
    EXPECT_EQ(grid_.Columns(2).Width(), 900);
    EXPECT_EQ(grid_.Text(2), "1");
}
