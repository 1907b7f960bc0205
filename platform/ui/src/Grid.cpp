/*
 * Shows the rows of a read-only query in a table view and lets the program address columns and
 * rows from 1. fetch reads every row into GridCells inside ado::RetryOnLock, hands names and cells
 * to GridModel::reset, then reapplies hidden columns, widths kept in twips and any sort key.
 * GridModel maps display rows to records through order_, and ShownColumns filters hidden columns
 * out, so model and view columns are converted with shown() and column(). GridColumn works on the
 * grid's private model, proxy and widths. The programMoves_ counter is raised around every move
 * the code makes itself, so RowChange reports only the user's moves.
 */
#include "ui/Grid.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <exception>
#include <new>
#include <numeric>

#include "ado/Connection.h"
#include "ado/ConnectionString.h"
#include "ado/Recordset.h"
#include "ado/Retry.h"
#include "com/Error.h"
#include "com/Result.h"
#include "ui/Twips.h"

namespace ui {

namespace {

// Width in twips that every column gets when fetch builds a new layout, and the header's default
// section size.
constexpr int kDefaultColumnTwips = 1500;

// Date counts as a number here, so sorting and conditions compare it by AsDouble; the alignment in
// data excludes it again.
bool isNumber(const ado::Variant& v) {
    switch (v.Type()) {
    case ado::VarType::Short:
    case ado::VarType::Long:
    case ado::VarType::Double:
    case ado::VarType::Byte:
    case ado::VarType::Date: return true;
    default: return false;
    }
}

QString textOf(const ado::Variant& v) {
    return QString::fromStdString(ado::ToText(v));
}

// "Equal to" of a formatting condition. Null equals nothing.
bool sameValue(const ado::Variant& cell, const ado::Variant& value) {
    // A missing value on either side never matches, so a condition can't pick out empty cells.
    if (cell.IsMissing() || value.IsMissing()) return false;
    try {
        // When either side is Boolean, the two are compared by AsBool, but there is no match when
        // either side's TextPtr is non-null.
        if (value.Type() == ado::VarType::Boolean || cell.Type() == ado::VarType::Boolean) {
            if (cell.TextPtr() || value.TextPtr()) return false;
            return cell.AsBool() == value.AsBool();
        }
        // Numbers of different types match by value: a Short 1 equals a Double 1.0.
        if (isNumber(value) && isNumber(cell)) return cell.AsDouble() == value.AsDouble();
    } catch (const com::Error&) {
        // A conversion that throws counts as no match instead of leaving data().
        return false;
    }
    // Any other pair matches by its text, e.g. a number against a string value.
    return ado::ToText(cell) == ado::ToText(value);
}

int shiftState(Qt::KeyboardModifiers m) {
    // Bit 1 is Shift, 2 is Control and 4 is Alt, so Shift+Control gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

namespace detail {

// The values of a grid's rows, row by row, in blocks of many rows: filling it costs
// neither an allocation per row nor copies as it grows.
class GridCells {
public:
    // The block that the next row's values, one per column, are appended to.
    std::vector<ado::Variant>& next(size_t columns) {
        // Each block holds kRows rows, so with 3 columns a block takes 3072 values. A column count
        // of zero is treated as one so the block size is never zero.
        const size_t block = kRows * std::max<size_t>(columns, 1);
        // A new block starts only when the last one is full, and it is reserved to full size
        // first, so appending never reallocates. The caller must push exactly one value per column
        // after each call, or at() reads the wrong cells.
        if (blocks_.empty() || blocks_.back().size() >= block) {
            blocks_.emplace_back();
            blocks_.back().reserve(block);
        }
        // The row is counted on the call, before its values are pushed.
        ++records_;
        return blocks_.back();
    }
    // With no columns there are no rows to show, whatever was counted.
    size_t records(size_t columns) const { return columns ? records_ : 0; }
    const ado::Variant& at(size_t record, int column, size_t columns) const {
        // Row 1500, column 2 of 3 columns gives block 1, index (1500 − 1024) × 3 + 2 = 1430.
        // record and column must be in range, and columns must be the count used when filling.
        return blocks_[record / kRows][(record % kRows) * columns + static_cast<size_t>(column)];
    }

private:
    static constexpr size_t kRows = 1024;
    std::vector<std::vector<ado::Variant>> blocks_;
    size_t records_ = 0;
};

class GridModel : public QAbstractTableModel {
public:
    // A formatting condition: a row whose cell in column equals value is drawn in colour. key
    // names the condition for replacement and removal.
    struct Condition {
        QString key;
        int column;  // from 0
        ado::Variant value;
        QColor colour;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        // Rows are counted by order_, which reset sizes to the number of records.
        return parent.isValid() ? 0 : static_cast<int>(order_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }

    // row is a display row, mapped to its record through order_ so it follows the current sort.
    const ado::Variant& cell(int row, int column) const { return at(order_[row], column); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const ado::Variant& v = cell(index.row(), index.column());
        switch (role) {
        // Boolean cells show no text; they are drawn as a check box through CheckStateRole.
        case Qt::DisplayRole: return v.Type() == ado::VarType::Boolean ? QVariant() : QVariant(textOf(v));
        // Accessibility still gets the text, including that of Boolean cells.
        case Qt::AccessibleTextRole: return textOf(v);
        case Qt::CheckStateRole:
            if (v.Type() != ado::VarType::Boolean) return {};
            return v.AsBool() ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole:
            // Each condition tests the cell of its own column in this row, so a match colours the
            // whole row. The first matching condition in list order wins.
            for (const Condition& c : conditions_) {
                if (c.column >= 0 && c.column < columnCount() && sameValue(cell(index.row(), c.column), c.value))
                    return c.colour;
            }
            return {};
        case Qt::TextAlignmentRole: {
            // An alignment set for the column wins. Otherwise numbers go right, and text, dates
            // and Booleans go left.
            const Qt::Alignment a = alignment_[index.column()];
            if (a) return static_cast<int>(a);
            return static_cast<int>((isNumber(v) && v.Type() != ado::VarType::Date ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
        }
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        // captions_ start as the field names and are kept across a re-fetch with the same columns.
        if (role == Qt::DisplayRole) return captions_[section];
        if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Replaces the rows; the layout of the columns is kept when asked and the
    // columns are the same.
    void reset(std::vector<QString> names, GridCells cells, bool keepLayout) {
        beginResetModel();
        // The layout is kept only if the new names equal the old ones in the same order. Otherwise
        // captions, wrap and alignment start afresh for the new columns.
        const bool same = keepLayout && names == names_;
        names_ = std::move(names);
        cells_ = std::move(cells);
        // Rows are counted against the new column count, so with no columns there are none.
        records_ = cells_.records(names_.size());
        order_.resize(records_);
        // Display order restarts as database order; fetch reapplies the sort key afterwards.
        std::iota(order_.begin(), order_.end(), 0);
        if (!same) {
            captions_ = names_;
            wrap_.assign(names_.size(), false);
            alignment_.assign(names_.size(), Qt::Alignment());
        }
        endResetModel();
    }

    // Orders the rows by a column (from 0), or back to the database's order when
    // column is -1. Gives the new place of each old row.
    std::vector<int> sort(int column, bool ascending) {
        // Starts from database order. Stable sorting keeps ties in that order in both directions,
        // and a column out of range, such as -1, leaves the order as is.
        std::vector<int> newOrder(records_);
        std::iota(newOrder.begin(), newOrder.end(), 0);
        if (column >= 0 && column < columnCount()) {
            // Text compares with Spanish collation, ignoring case and reading digits as
            // characters, so "10" sorts before "9".
            QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            collator.setNumericMode(false);
            // Each record's text is made once, not on each of the many comparisons.
            std::vector<QString> texts(records_);
            for (size_t i = 0; i < records_; ++i) texts[i] = textOf(at(i, column));
            auto less = [&](int a, int b) {
                const ado::Variant& x = at(a, column);
                const ado::Variant& y = at(b, column);
                // Missing values sort first when ascending and compare equal to each other.
                if (x.IsMissing() || y.IsMissing()) return x.IsMissing() && !y.IsMissing();
                // Two numbers compare numerically and two Booleans put false first. Any other
                // pair, even a number against text, compares by text.
                if (isNumber(x) && isNumber(y)) return x.AsDouble() < y.AsDouble();
                if (x.Type() == ado::VarType::Boolean && y.Type() == ado::VarType::Boolean)
                    return !x.AsBool() && y.AsBool();
                return collator.compare(texts[a], texts[b]) < 0;
            };
            // Descending swaps the arguments instead of reversing the result, so equal rows keep
            // database order.
            if (ascending) std::stable_sort(newOrder.begin(), newOrder.end(), less);
            else std::stable_sort(newOrder.begin(), newOrder.end(), [&](int a, int b) { return less(b, a); });
        }
        // place of each old display row in the new order
        std::vector<int> placeOfRecord(records_);
        // With order_ [0,1,2] and newOrder [2,0,1], placeOfRecord is [1,2,0] and so moved is
        // [1,2,0]: old row 0 is now row 1.
        for (size_t i = 0; i < newOrder.size(); ++i) placeOfRecord[newOrder[i]] = static_cast<int>(i);
        std::vector<int> moved(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) moved[i] = placeOfRecord[order_[i]];

        emit layoutAboutToBeChanged();
        // Persistent indexes on this model are moved to their rows' new places between the two
        // layout signals, so anything holding them follows the rows.
        const QModelIndexList old = persistentIndexList();
        QModelIndexList now;
        for (const QModelIndex& i : old) now << index(moved[i.row()], i.column());
        order_ = std::move(newOrder);
        changePersistentIndexList(old, now);
        emit layoutChanged();
        // Callers use moved to find where the current row went.
        return moved;
    }

    void setCaption(int column, const QString& caption) {
        // column must be a valid model column from 0.
        captions_[column] = caption;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    const QString& caption(int column) const { return captions_[column]; }
    const QString& name(int column) const { return names_[column]; }

    // Columns out of range, such as -1 from the delegate, read as not wrapped.
    bool wrap(int column) const { return column >= 0 && column < columnCount() && wrap_[column]; }
    void setWrap(int column, bool on) {
        wrap_[column] = on;
        changed(column);
    }
    Qt::Alignment alignment(int column) const { return alignment_[column]; }
    void setAlignment(int column, Qt::Alignment a) {
        alignment_[column] = a;
        changed(column);
    }

    void setCondition(Condition c) {
        // A condition with an existing key replaces it in place and keeps its rank in first-match
        // order.
        auto it =
            std::find_if(conditions_.begin(), conditions_.end(), [&](const Condition& x) { return x.key == c.key; });
        if (it != conditions_.end()) *it = std::move(c);
        else conditions_.push_back(std::move(c));
        // A condition may colour any column of a row, so every cell is reported changed.
        changedAll();
    }
    void removeCondition(const QString& key) {
        std::erase_if(conditions_, [&](const Condition& x) { return x.key == key; });
        changedAll();
    }
    void clearConditions() {
        conditions_.clear();
        changedAll();
    }
    int conditionCount() const { return static_cast<int>(conditions_.size()); }

private:
    void changed(int column) {
        // Nothing is emitted on an empty grid, where index(0, column) would be invalid.
        if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }
    void changedAll() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    std::vector<QString> names_;
    // Reads by record, not by display row; callers map display rows through order_ first.
    const ado::Variant& at(size_t record, int column) const { return cells_.at(record, column, names_.size()); }

    GridCells cells_;
    size_t records_ = 0;
    std::vector<int> order_;  // display row -> record
    std::vector<QString> captions_;
    // Holds one entry per column, reset together with captions_ and alignment_ whenever the layout
    // is not kept.
    std::vector<bool> wrap_;
    std::vector<Qt::Alignment> alignment_;
    std::vector<Condition> conditions_;
};

// What the view shows: the model's shown columns only, so that neither the
// view nor the accessibility bus offers a hidden one.
class ShownColumns : public QSortFilterProxyModel {
public:
    // Only columns are filtered, through setHidden; rows pass through in the model's order.
    explicit ShownColumns(QObject* parent) : QSortFilterProxyModel(parent) { setDynamicSortFilter(false); }

    bool hidden(int column) const {
        return column >= 0 && column < static_cast<int>(hidden_.size()) && hidden_[column];
    }
    void setHidden(std::vector<bool> hidden) {
        hidden_ = std::move(hidden);
        // Makes the proxy ask filterAcceptsColumn again for every column.
        invalidateColumnsFilter();
    }
    // The view's column of a model column; -1 when it is hidden.
    int shown(int column) const {
        if (column < 0 || hidden(column)) return -1;
        int c = 0;
        // Counts the shown columns before it: with hidden [no, yes, no], model column 2 is view
        // column 1.
        for (int i = 0; i < column; ++i) c += hidden(i) ? 0 : 1;
        return c;
    }
    // The model column of a view column.
    int column(int shownColumn) const {
        // Walks the shown columns to the one numbered shownColumn, so in the same example view
        // column 1 is model column 2. A negative or too large number gives -1.
        for (int i = 0, c = 0; shownColumn >= 0 && i < sourceModel()->columnCount(); ++i)
            if (!hidden(i) && c++ == shownColumn) return i;
        return -1;
    }

protected:
    // Columns beyond hidden_, such as new ones before setHidden runs, are accepted.
    bool filterAcceptsColumn(int column, const QModelIndex&) const override { return !hidden(column); }

private:
    std::vector<bool> hidden_;
};

}  // namespace detail

namespace {

// Wraps the text of the columns that ask for it, elides the others.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(detail::GridModel* model, detail::ShownColumns* shown, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), shown_(shown) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The view column is turned back into a model column to look up its wrap. The flag is
        // cleared otherwise, so a column wraps only when asked.
        if (model_->wrap(shown_->column(index.column()))) option->features |= QStyleOptionViewItem::WrapText;
        else option->features &= ~QStyleOptionViewItem::WrapText;
    }

private:
    detail::GridModel* model_;
    detail::ShownColumns* shown_;
};

}  // namespace

// ---- GridColumn

bool GridColumn::exists() const {
    // Columns are numbered from 1. A GridColumn outside 1..ColumnCount reads as empty and ignores
    // every setter.
    return grid_ && index_ >= 1 && index_ <= grid_->ColumnCount();
}

QString GridColumn::Key() const {
    return exists() ? grid_->model_->name(index_ - 1) : QString();
}

bool GridColumn::Visible() const {
    return exists() && !grid_->shown_->hidden(index_ - 1);
}

void GridColumn::SetVisible(bool visible) {
    if (!exists()) return;
    // index_ counts from 1, but setColumnShown works on model columns from 0.
    grid_->setColumnShown(index_ - 1, visible);
}

QString GridColumn::Caption() const {
    return exists() ? grid_->model_->caption(index_ - 1) : QString();
}

void GridColumn::SetCaption(const QString& caption) {
    if (exists()) grid_->model_->setCaption(index_ - 1, caption);
}

int GridColumn::Width() const {
    if (!exists()) return 0;
    const int c = index_ - 1;
    // Width is kept in twips per model column and survives hiding.
    const int stored = grid_->widthTwips_[c];
    const int shown = grid_->shown_->shown(c);
    if (shown < 0) return stored;
    const int px = grid_->columnWidth(shown);
    // While the view still shows the pixels the stored twips give, the stored twips are returned
    // unchanged, so a set width reads back exactly despite rounding. A width the user dragged is
    // converted from pixels.
    return px == twipsToPixels(stored) ? stored : pixelsToTwips(px);
}

void GridColumn::SetWidth(int twips) {
    if (!exists()) return;
    // Negative widths become 0.
    twips = std::max(0, twips);
    grid_->widthTwips_[index_ - 1] = twips;
    // A hidden column only stores the width; setColumnShown applies it when the column is shown.
    if (const int shown = grid_->shown_->shown(index_ - 1); shown >= 0)
        grid_->setColumnWidth(shown, twipsToPixels(twips));
}

void GridColumn::AutoSize() {
    if (!exists()) return;
    const int c = grid_->shown_->shown(index_ - 1);
    if (c < 0) return;  // measured only on show
    // Fits the wider of the cells' and the header's size hints, which may also narrow the column.
    const int px = std::max(grid_->sizeHintForColumn(c), grid_->horizontalHeader()->sectionSizeHint(c));
    grid_->widthTwips_[index_ - 1] = pixelsToTwips(px);
    grid_->setColumnWidth(c, px);
}

void GridColumn::WidenToFit() {
    if (!exists()) return;
    const int c = grid_->shown_->shown(index_ - 1);
    if (c < 0) return;  // measured only on show
    const int px = std::max(grid_->sizeHintForColumn(c), grid_->horizontalHeader()->sectionSizeHint(c));
    // Unlike AutoSize, this never narrows: a column that is already wide enough is left alone.
    if (px <= grid_->columnWidth(c)) return;
    grid_->widthTwips_[index_ - 1] = pixelsToTwips(px);
    grid_->setColumnWidth(c, px);
}

bool GridColumn::WordWrap() const {
    return exists() && grid_->model_->wrap(index_ - 1);
}

void GridColumn::SetWordWrap(bool wrap) {
    if (exists()) grid_->model_->setWrap(index_ - 1, wrap);
}

Qt::Alignment GridColumn::TextAlignment() const {
    return exists() ? grid_->model_->alignment(index_ - 1) : Qt::Alignment();
}

void GridColumn::SetTextAlignment(Qt::Alignment alignment) {
    if (exists()) grid_->model_->setAlignment(index_ - 1, alignment);
}

// ---- Grid

Grid::Grid(QWidget* parent)
    : QTableView(parent), model_(new detail::GridModel(this)), shown_(new detail::ShownColumns(this)) {
    // The view sees only the proxy. The delegate and GridColumn reach the model directly and
    // convert columns through shown_.
    shown_->setSourceModel(model_);
    setModel(shown_);
    setItemDelegate(new GridDelegate(model_, shown_, this));
    // Read-only and one whole row at a time; Row and SetRow work on that current row.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setGridStyle(Qt::SolidLine);

    QHeaderView* header = horizontalHeader();
    QFont headerFont = font();  // the rows' font may turn bold; the header's stays
    headerFont.setBold(false);
    header->setFont(headerFont);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setDefaultSectionSize(twipsToPixels(kDefaultColumnTwips));
    // A minimum of one pixel lets SetWidth make a column as narrow as that.
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 6 pixels, at least 18, until SetRowHeight changes them.
    rows->setDefaultSectionSize(std::max(fontMetrics().height() + 6, 18));

    // The selected row looks the same whether or not the grid has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

Grid::~Grid() = default;

void Grid::SetDatos(const ado::ConnectionParams& connection, const QString& recordSource,
                    const std::vector<ado::Variant>& params) {
    // Only stores the source; nothing is read until Rebind or Refetch.
    connection_ = connection;
    recordSource_ = recordSource;
    params_ = params;
}

bool Grid::Rebind() {
    // Rebind always starts a fresh column layout. Refetch keeps captions, widths, hidden columns,
    // wrap and alignment when the query gives the same column names.
    return fetch(false);
}

bool Grid::Refetch() {
    return fetch(true);
}

void Grid::read(std::vector<QString>& names, detail::GridCells& cells) const {
    // A connection is opened for each read and closed once every row is in cells.
    auto cn = ado::Connection::Create();
    cn->Open(connection_);
    auto rs = ado::Recordset::Create();
    // Read once, forward: each value goes from the statement into the model.
    rs->Open(recordSource_.toStdString(), cn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params_);
    ado::Fields& fields = rs->Fields();
    const int count = static_cast<int>(fields.Count());
    // Field names are taken once, before any row, and become the model's column names.
    for (int i = 0; i < count; ++i) names.push_back(QString::fromStdString(fields[i].Name()));
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<ado::Variant>& block = cells.next(static_cast<size_t>(count));
        // Exactly count values per row, as GridCells::next expects.
        for (int i = 0; i < count; ++i) block.push_back(fields[i].Value());
    }
    rs->Close();
    cn->Close();
}

bool Grid::fetch(bool keepLayout) {
    std::vector<QString> names;
    detail::GridCells cells;
    bool ok = false;
    try {
        // Each run of the lambda starts from empty names and cells, so no partial rows from an
        // earlier run are kept.
        ado::RetryOnLock([&] {
            names.clear();
            cells = {};
            read(names, cells);
        });
        ok = true;
    } catch (const com::Error& e) {
        lastErrorNumber_ = e.number();
        lastError_ = QString::fromStdString(e.description());
    } catch (const std::bad_alloc&) {
        lastErrorNumber_ = com::E_OUTOFMEMORY;
        lastError_ = QStringLiteral("out of memory");
    } catch (const std::exception& e) {
        lastErrorNumber_ = com::E_FAIL;
        lastError_ = QString::fromLocal8Bit(e.what());
    }
    if (ok) {
        lastErrorNumber_ = 0;
        lastError_.clear();
    }
    if (!ok) {
        // an empty list, under the same columns when re-fetching
        cells = {};
        names.clear();
        // On a failed Refetch the old names are kept, so the same-columns test below passes and
        // the layout survives with zero rows.
        if (keepLayout)
            for (int i = 0; i < model_->columnCount(); ++i) names.push_back(model_->name(i));
    }

    // Raised for the whole reset, so the row moves it causes don't emit RowChange.
    ++programMoves_;
    const int columns = model_->columnCount();
    std::vector<bool> hidden(columns);
    // Hidden columns are read before the reset, while the proxy still matches the old columns.
    for (int i = 0; i < columns; ++i) hidden[i] = shown_->hidden(i);
    // This repeats reset's test, so widths and hidden columns are kept exactly when captions, wrap
    // and alignment are.
    const bool same = keepLayout && [&] {
        if (static_cast<int>(names.size()) != columns) return false;
        for (int i = 0; i < columns; ++i)
            if (names[i] != model_->name(i)) return false;
        return true;
    }();
    const int count = static_cast<int>(names.size());
    model_->reset(std::move(names), std::move(cells), same);
    if (!same) {
        // A new layout gets default widths and every column shown.
        widthTwips_.assign(count, kDefaultColumnTwips);
        hidden.assign(count, false);
    }
    shown_->setHidden(std::move(hidden));
    for (int i = 0; i < count; ++i)
        if (const int c = shown_->shown(i); c >= 0) setColumnWidth(c, twipsToPixels(widthTwips_[i]));
    // sortColumn_ counts from 1, and 0 means no sort; the sort key survives a fetch.
    if (sortColumn_ > 0) model_->sort(sortColumn_ - 1, sortAscending_);
    // The first row becomes current, or no row at all on an empty result.
    placeCurrent(model_->rowCount() > 0 ? 0 : -1);
    --programMoves_;
    return ok;
}

int Grid::ColumnCount() const {
    return model_->columnCount();
}

GridColumn Grid::Columns(int index) {
    return GridColumn(this, index);
}

int Grid::RowCount() const {
    return model_->rowCount();
}

int Grid::Row() const {
    const QModelIndex i = currentIndex();
    // Rows count from 1; 0 means there is no current row.
    return i.isValid() ? i.row() + 1 : 0;
}

void Grid::SetRow(int row) {
    if (RowCount() == 0) return;
    // Rows out of range are clamped: 0 goes to row 1, and 500 of 20 rows goes to row 20. Ignored
    // when the grid is empty.
    placeCurrent(std::clamp(row, 1, RowCount()) - 1);
}

ado::Variant Grid::Value(int column) const {
    const int row = Row();
    // Returns an empty Variant when no row is current or column is outside 1..ColumnCount. Hidden
    // columns can still be read.
    if (row == 0 || column < 1 || column > ColumnCount()) return {};
    return model_->cell(row - 1, column - 1);
}

QString Grid::Text(int column) const {
    return textOf(Value(column));
}

void Grid::AddFmtCondition(const QString& key, int column, const ado::Variant& value, const QColor& foreColor) {
    // Columns here count from 1; the model keeps them from 0. A column out of range is stored but
    // never matches.
    model_->setCondition({key, column - 1, value, foreColor});
}

void Grid::RemoveFmtCondition(const QString& key) {
    model_->removeCondition(key);
}

void Grid::ClearFmtConditions() {
    model_->clearConditions();
}

int Grid::FmtConditionCount() const {
    return model_->conditionCount();
}

void Grid::SetSelectedColour(const QColor& background) {
    hasSelectedColour_ = true;
    selectedColour_ = background;
    // Text on the selection is black on light colours and white on dark ones: yellow (255, 255, 0)
    // has qGray 215, above 140, so it gets black text.
    const QColor text = qGray(background.rgb()) > 140 ? QColor(Qt::black) : QColor(Qt::white);
    QPalette p = palette();
    // Both groups get the colour, as in the constructor, so focus makes no difference.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, background);
        p.setColor(g, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

QColor Grid::SelectedColour() const {
    // Before any SetSelectedColour, this reads the palette's active highlight.
    return hasSelectedColour_ ? selectedColour_ : palette().color(QPalette::Active, QPalette::Highlight);
}

void Grid::SetSortKey(int column, bool ascending) {
    // Any column below 1 means database order, which ClearSortKeys uses.
    sortColumn_ = column >= 1 ? column : 0;
    sortAscending_ = ascending;
    const int row = Row();
    // With sortColumn_ 0 this asks for column -1, which restores database order. moved gives the
    // current row's new place, so the same record stays current.
    const std::vector<int> moved = model_->sort(sortColumn_ - 1, ascending);
    ++programMoves_;
    placeCurrent(row > 0 ? moved[row - 1] : -1);
    --programMoves_;
}

void Grid::ClearSortKeys() {
    SetSortKey(0, true);
}

int Grid::HeaderHeight() const {
    return pixelsToTwips(horizontalHeader()->height());
}

void Grid::SetHeaderHeight(int twips) {
    // Heights are at least one pixel.
    horizontalHeader()->setFixedHeight(std::max(1, twipsToPixels(twips)));
}

int Grid::RowHeight() const {
    return pixelsToTwips(verticalHeader()->defaultSectionSize());
}

void Grid::SetRowHeight(int twips) {
    verticalHeader()->setDefaultSectionSize(std::max(1, twipsToPixels(twips)));
}

bool Grid::Bold() const {
    return font().bold();
}

void Grid::SetBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

int Grid::WidthTwips() const {
    return pixelsToTwips(width());
}

int Grid::InnerWidthTwips() const {
    // The row header counts only when shown, and the constructor hides it.
    const int rows = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // A vertical scroll bar's width is always taken off, whether or not one is shown, and the
    // result is clamped at 0.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return pixelsToTwips(std::max(0, width() - 2 * frameWidth() - rows - bar));
}

int Grid::KeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only the user's moves between rows are reported; column moves and moves under programMoves_
    // are not. The argument is the previous row from 1, or 0 when there was none.
    if (programMoves_ == 0 && current.isValid() && current.row() != previous.row())
        emit RowChange(previous.isValid() ? previous.row() + 1 : 0);
}

void Grid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    // A held key reports one KeyUp, not one per auto-repeat.
    if (!event->isAutoRepeat()) emit KeyUp(KeyCode(event->key()), shiftState(event->modifiers()));
}

void Grid::placeCurrent(int row) {
    // A counter, not a flag, so raises by callers such as fetch and SetSortKey stay in force after
    // this returns.
    ++programMoves_;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // A proxy row equals a display row, since the proxy filters no rows. Column 0 is the first
        // shown column.
        const QModelIndex i = shown_->index(row, 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // With every column hidden the index is invalid and nothing is scrolled.
        if (i.isValid()) scrollTo(i);
    }
    --programMoves_;
}

void Grid::setColumnShown(int column, bool shown) {
    // Nothing to do when the column is already in the state asked for.
    if (shown_->hidden(column) != shown) return;
    const int row = Row();
    ++programMoves_;
    std::vector<bool> hidden(model_->columnCount());
    for (int i = 0; i < model_->columnCount(); ++i) hidden[i] = i == column ? !shown : shown_->hidden(i);
    shown_->setHidden(std::move(hidden));
    // A column shown again gets back the width stored in twips.
    if (shown) setColumnWidth(shown_->shown(column), twipsToPixels(widthTwips_[column]));
    // the current row stays current, whichever columns remain
    placeCurrent(row - 1);
    --programMoves_;
}

}  // namespace ui
