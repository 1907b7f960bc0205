#pragma once
#include <QColor>
#include <QString>
#include <QTableView>

#include <memory>
#include <vector>

#include "ado/ConnectionString.h"
#include "ado/Variant.h"

namespace ui {

class Grid;

namespace detail {
class GridModel;
class GridCells;
class ShownColumns;
}  // namespace detail

// One column of a grid, by position from 1. A column that the grid does not have
// reads as hidden, empty and 0 wide, and ignores every change.
class GridColumn {
public:
    // Name of the field that the column shows.
    QString Key() const;

    bool Visible() const;
    void SetVisible(bool visible);
    // Header text; the field name until set.
    QString Caption() const;
    void SetCaption(const QString& caption);
    // Width in twips: what was set, unless the user has resized the column since.
    int Width() const;
    void SetWidth(int twips);
    // Fits the width to the header and the values of every row.
    void AutoSize();
    // Widens the column to fit its header and the values of every row when
    // they do not fit the width it has; never narrows it.
    void WidenToFit();
    // Long values wrap over several lines within the row's height.
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    Qt::Alignment TextAlignment() const;
    void SetTextAlignment(Qt::Alignment alignment);

private:
    friend class Grid;
    GridColumn(Grid* grid, int index) : grid_(grid), index_(index) {}
    bool exists() const;

    Grid* grid_;
    int index_;  // from 1
};

// Read-only list bound to a database: a connection's parameters and a record source (a
// statement with "?" markers and their values, or a table or query name). The rows
// are read whole when the grid binds or re-fetches, and the database is let go at
// once, so the grid keeps no cursor, lock or connection open.
//
// Rows and columns are numbered from 1. Moves of the current row made from the
// program (SetRow, binding, ordering) raise no signal; RowChange and KeyUp come
// only from the user's own mouse and keys.
class Grid : public QTableView {
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // The database as the screens name it (Datos_Aplicacion, Datos_Conexion).
    void SetDatos(const ado::ConnectionParams& connection, const QString& recordSource,
                  const std::vector<ado::Variant>& params = {});
    const ado::ConnectionParams& Connection() const { return connection_; }
    QString RecordSource() const { return recordSource_; }

    // Reads the rows and lays the columns out afresh from the record source (every
    // column shown, captioned with its field name, at the default width). False
    // when the database or the statement cannot be read: the grid is then empty
    // and LastErrorNumber() and LastError() tell why.
    bool Rebind();
    // Reads the rows again, keeping the columns' layout while the record source
    // gives the same columns.
    bool Refetch();
    // The error of the last read: the data layer's number (E_FAIL for another
    // failure) and description; 0 and "" when it read through.
    long LastErrorNumber() const { return lastErrorNumber_; }
    QString LastError() const { return lastError_; }

    int ColumnCount() const;
    GridColumn Columns(int index);
    int RowCount() const;

    // Current row, 0 when the grid is empty. Binding makes the first row current.
    int Row() const;
    // Makes a row current (kept within 1 .. RowCount()); raises no RowChange.
    void SetRow(int row);

    // Value of a column in the current row; Empty when there is no current row
    // or no such column.
    ado::Variant Value(int column) const;
    // The same as text, a Null value as "".
    QString Text(int column) const;

    // Rows whose value in the column equals the value show their text in the
    // colour. One condition per key: adding a key again replaces it.
    void AddFmtCondition(const QString& key, int column, const ado::Variant& value, const QColor& foreColor);
    void RemoveFmtCondition(const QString& key);
    void ClearFmtConditions();
    int FmtConditionCount() const;

    // Background of the selected row (its text then in black or white, whichever
    // reads better); the system's highlight until set.
    void SetSelectedColour(const QColor& background);
    QColor SelectedColour() const;

    // The one ordering key: the rows are shown ordered by the column's values
    // (Null first, numbers by value, texts as Spanish orders them). The record
    // stays current.
    void SetSortKey(int column, bool ascending = true);
    void ClearSortKeys();
    int SortKey() const { return sortColumn_; }  // 0 when there is none

    // Heights in twips.
    int HeaderHeight() const;
    void SetHeaderHeight(int twips);
    int RowHeight() const;
    void SetRowHeight(int twips);

    // Bold font for the rows.
    bool Bold() const;
    void SetBold(bool bold);

    // Width of the grid in twips.
    int WidthTwips() const;
    // Width in twips that the shown columns can fill without a horizontal scroll
    // bar: the grid's inside, room kept for a vertical scroll bar.
    int InnerWidthTwips() const;

    // Windows key codes (the KeyUp signal's): 13 Enter, 37 to 40 the arrows, ...;
    // 0 for a key that has none.
    static int KeyCode(int qtKey);

signals:
    // The user moved to another row; lastRow is the one left (0 when none was).
    void RowChange(int lastRow);
    // The user released a key over the grid: Windows key code and shift state
    // (1 Shift, 2 Ctrl, 4 Alt).
    void KeyUp(int keyCode, int shift);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class GridColumn;
    void read(std::vector<QString>& names, detail::GridCells& cells) const;
    bool fetch(bool keepLayout);
    void placeCurrent(int row);  // 0-based model row, -1 for none
    void setColumnShown(int column, bool shown);

    detail::GridModel* model_;
    detail::ShownColumns* shown_;  // what the view shows of the model
    ado::ConnectionParams connection_;
    QString recordSource_;
    std::vector<ado::Variant> params_;
    long lastErrorNumber_ = 0;
    QString lastError_;
    std::vector<int> widthTwips_;  // per column, as set
    int sortColumn_ = 0;
    bool sortAscending_ = true;
    int programMoves_ = 0;
    bool hasSelectedColour_ = false;
    QColor selectedColour_;
};

}  // namespace ui
