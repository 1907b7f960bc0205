#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Connection.h"
#include "ado/Types.h"
#include "ado/Variant.h"

namespace ado {

class Command;
class Recordset;

// One column of a recordset, seen at the current record.
class Field {
public:
    std::string Name() const;
    DataTypeEnum Type() const;
    long DefinedSize() const;
    // The column's type as the table declares it ("TEXT(9)", "LONG", ...); empty for an
    // expression.
    std::string DeclaredType() const;
    // The value at the current record (the pending one while a change is in progress);
    // NoCurrentRecord at BOF or EOF, DeletedRow on a deleted record.
    Variant Value() const;
    // Changes the value at the current record, converted to the field's type (MultipleStep
    // when it cannot be). Starts an edit; Update stores it.
    void SetValue(const Variant& value);
    Field& operator=(const Variant& value) {
        SetValue(value);
        return *this;
    }

private:
    friend class Fields;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

// The columns of a recordset, by index from 0 or by name (case-insensitive);
// ItemNotFound for any other.
class Fields {
public:
    long Count() const;
    Field Item(int index) const;
    Field Item(std::string_view name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](std::string_view name) const { return Item(name); }
    Field operator[](const char* name) const { return Item(std::string_view(name)); }

private:
    friend class Recordset;
    explicit Fields(Recordset* rs) : rs_(rs) {}
    Recordset* rs_;
};

// The rows of a statement, read whole when it opens (the statement is finished at once),
// with keyset behaviour: each row keeps the rowid of its base table, so that Update and
// Delete change that row. A recordset is updatable when its lock type is not ReadOnly and
// its columns are columns of one table; otherwise changes raise NotUpdatable.
//
// Forward-only and read-only, it reads its rows from the statement one at a time as
// MoveNext reaches them and keeps none, and its statement holds a read lock on the
// database until the last row has been passed or the recordset is closed. What a
// forward-only cursor cannot serve (MoveFirst away from the first row, MoveLast,
// MovePrevious, RecordCount, SetAbsolutePosition, the type of an expression's column)
// reads every row first and goes on as a keyset recordset would, at the same position.
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    Recordset();
    ~Recordset();  // closes, dropping a pending change
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    static RecordsetPtr Create() { return std::make_shared<Recordset>(); }

    // source: a statement, or a table or query name alone (also in brackets), which opens
    // all its columns. params: the values of the "?" markers, in order.
    void Open(std::string_view source, const ConnectionPtr& connection,
              CursorTypeEnum cursorType = CursorTypeEnum::ForwardOnly, LockTypeEnum lockType = LockTypeEnum::ReadOnly,
              long options = -1, const std::vector<Variant>& params = {});
    // Opens the command's text with its parameters on its connection.
    void Open(const Command& command, CursorTypeEnum cursorType = CursorTypeEnum::ForwardOnly,
              LockTypeEnum lockType = LockTypeEnum::ReadOnly, long options = -1);
    // Reads the rows again with the same statement and parameters.
    void Requery();
    void Close();  // ObjectClosed when closed
    ObjectStateEnum State() const;

    // ADO's BOF and EOF (EOF is a macro of the C library).
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const;
    // 1-based position of the current record; -1 at BOF or EOF.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);

    ado::Fields& Fields();

    // Changes. Moving away from a record with a pending change stores it first, as ADO.
    void AddNew();
    void Update();
    // Drops the pending change; after AddNew goes back to the record that was current.
    void CancelUpdate();
    void Delete();
    EditModeEnum EditMode() const;

    LockTypeEnum LockType() const;
    CursorTypeEnum CursorType() const;
    const std::string& Source() const;
    ConnectionPtr ActiveConnection() const;
    // Whether changes are accepted (open, not read-only, one base table).
    bool Updatable() const;

    // Internal to the layer.
    struct Impl;
    Impl& GetImpl() const { return *d_; }

private:
    std::unique_ptr<Impl> d_;
    ado::Fields fields_;
};

// Stores one row of an open recordset: the current one, or a new one when it
// stands at its end (fill is told so, to set the keys). A failure drops the
// pending change and raises its error again; the recordset stays open either way.
void StoreRow(Recordset& rs, const std::function<void(bool added)>& fill);

}  // namespace ado
