#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "Layout.h"

namespace report::detail {

// A band placed on a page: where its top goes.
struct Placed {
    double y = 0;
    Band band;
};

// Breaks the flow into pages as it comes and hands each page over as soon as it
// is full, so that no more than a page and the block being gathered are held.
// A block goes whole onto the page when it fits there, else onto the next page;
// a block taller than a page starts a page and breaks where it must. A block kept
// with what follows holds the next band or block with it.
class Paginator : public Sink {
public:
    using PageHandler = std::function<void(std::vector<Placed>& page)>;
    Paginator(double height, PageHandler onPage);
    ~Paginator() override;

    void band(Band&& band) override;
    void openBlock(bool withNext) override;
    void closeBlock() override;
    // The next band starts a page, unless the current one is still empty.
    void pageBreak();
    // Places what is still held and hands over the last page (one empty page when
    // nothing was laid out at all).
    void finish();

    int pages() const { return pages_; }
    long textLines() const { return textLines_; }  // lines of text laid out
    long bandCount() const { return bandCount_; }  // bands laid out

private:
    struct Group;
    using Piece = std::variant<Band, std::unique_ptr<Group>>;
    struct Group {
        std::vector<Piece> pieces;
        double height = 0;
        bool withNext = false;
    };
    // An open block: gathered in its group, or let through once it proved taller
    // than a page.
    struct Frame {
        std::unique_ptr<Group> owned;  // the outermost gathered block owns its group
        Group* group = nullptr;        // null: let through
        bool waiting = false;          // closed, waiting for what follows it
        bool top = false;              // inside a block let through at the top of a page
    };

    void add(Piece piece, double height);
    void release();  // lets the outermost gathered block through while it is taller than a page
    void closeFrame();
    // top: what holds the piece began at the top of a page
    void place(Piece&& piece, bool top = false);
    void placeGroup(Group&& group, bool top = false);
    void placeBand(Band&& band);
    void breakIfDue();
    void startPage();
    bool pageIsEmpty() const { return page_.empty(); }

    double height_;
    PageHandler pageHandler_;
    std::vector<Frame> frames_;
    std::vector<Placed> page_;
    double y_ = 0;
    bool pageBreak_ = false;
    int pages_ = 0;
    long textLines_ = 0;
    long bandCount_ = 0;
};

}  // namespace report::detail
