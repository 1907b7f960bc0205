#pragma once
#include <QHash>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Layout.h"
#include "Template.h"
#include "ado/Connection.h"
#include "ado/Variant.h"

namespace report::detail {

class Paginator;

// What the program set for one report or subreport.
struct Settings {
    std::vector<QString> files;           // data file of each table; empty = none
    std::map<QString, QString> formulas;  // by upper-case name
    QString password;
};

// One condition of the selection: a column of a main table equals a text.
struct Condition {
    int table;
    QString column;
    QString value;
};

// The columns of a table as it reads, by upper-case name.
struct Columns {
    QHash<QString, int> index;
};

// Rows of one table read at once.
struct RowSet {
    std::shared_ptr<const Columns> columns;  // null: a table without a data file
    std::vector<std::vector<ado::Variant>> rows;
};
using RowSetPtr = std::shared_ptr<const RowSet>;

// Lays a template out with its settings, reading the rows it needs as it goes:
// the rows a repeat goes through a few hundred at a time, the rows a value is
// looked up in (the first row of a table for its linked values) once for each set
// of values while they are among the last ones used.
class Engine {
public:
    Engine(const Model& model, const std::vector<Settings>& settings, const std::vector<Condition>& selection,
           const Layouter& layouter);
    ~Engine();

    // Every main record, each with its subreports, from a new page, in the width.
    void body(Paginator& paginator, double width);
    // The page head or foot (nodes) for the first main record, on page number of
    // total; what does not print a page number is laid out once.
    Box page(const std::vector<Node>& nodes, double width, int number, int total);

private:
    struct Row {
        RowSetPtr set;
        int index = -1;
    };
    struct Context {
        int reportNo = 0;  // 0 main, k subreport k - 1
        std::vector<Row> own;
        std::vector<Row> mainRows;
    };
    struct Query {
        std::string sql;
        std::vector<ado::Variant> values;
        std::string key;
    };
    class Cursor;

    const Report& reportAt(int reportNo) const;
    Context main(const Context& c) const;
    Query query(int reportNo, int table, const Context& c);
    RowSetPtr execute(int reportNo, int table, const Query& q, long limit, long from);
    RowSetPtr firstRows(int reportNo, int table, const Context& c);
    RowSetPtr chunk(int reportNo, int table, const Query& q, long from);
    RowSetPtr lookedUp(const std::string& key);
    void store(const std::string& key, RowSetPtr rows);
    ado::Variant value(const Reference& r, const Context& c);
    QString formula(const QString& name, int scope, const Context& c) const;
    ado::ConnectionPtr connection(const QString& file, const QString& password);

    // Flows are laid out from the left edge of their width.
    template <class F>
    void repeat(const Node& n, Context& c, F&& body);
    void flow(const std::vector<Node>& nodes, Context& c, Sink& sink, double width);
    void paragraph(const Node& p, Context& c, Sink& sink, double width);
    void rows(const std::vector<Node>& nodes, const Grid& grid, Context& c, Sink& sink, double width);
    Band row(const Node& tr, const Grid& grid, Context& c, double width);
    Box box(const std::vector<Node>& nodes, Context& c, double width);
    void line(const std::vector<Node>& nodes, Context& c, Paragraph& paragraph, int style);
    bool holds(const Node& n, Context& c);
    void subreport(int s, const Context& c, Sink& sink, double width);
    void record(Context& c, Sink& sink, double width);
    // Laid out once for each width: what prints the same whatever the data, and in
    // the page head and foot (the first main record) what prints no page number.
    bool fixed(const Node& n) const { return n.constant || (pagePass_ && !n.numbered); }

    const Model& model_;
    const std::vector<Settings>& settings_;
    const std::vector<Condition>& selection_;
    const Layouter& layouter_;
    std::map<std::string, ado::ConnectionPtr> connections_;
    std::map<std::pair<int, int>, std::shared_ptr<const Columns>> columns_;
    // the last looked-up rows, the most recent first
    std::list<std::pair<std::string, RowSetPtr>> recent_;
    std::unordered_map<std::string, std::list<std::pair<std::string, RowSetPtr>>::iterator> lookedUpIndex_;
    // what prints the same whatever the data, laid out once for each width
    std::map<std::pair<const Node*, long long>, std::shared_ptr<const QTextLayout>> paragraphs_;
    std::map<std::pair<const Node*, long long>, Box> boxes_;
    RowSetPtr empty_;
    bool pagePass_ = false;  // laying out the page head or foot
    int pageNo_ = 0, pageTotal_ = 0;
};

}  // namespace report::detail
