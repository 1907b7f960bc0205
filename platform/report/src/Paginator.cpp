#include "Paginator.h"

namespace report::detail {

Paginator::Paginator(double height, PageHandler onPage) : height_(height), pageHandler_(std::move(onPage)) {}

Paginator::~Paginator() = default;

void Paginator::band(Band&& band) {
    textLines_ += band.textLines();
    ++bandCount_;
    const double height = band.height;
    const bool waiting = !frames_.empty() && frames_.back().waiting;
    add(std::move(band), height);
    if (waiting) closeFrame();  // the band was what the block waited for
}

void Paginator::openBlock(bool withNext) {
    Frame frame;
    if (!frames_.empty() && frames_.back().group) {
        auto group = std::make_unique<Group>();
        group->withNext = withNext;
        frame.group = group.get();
        frames_.back().group->pieces.emplace_back(std::move(group));
    } else {
        frame.owned = std::make_unique<Group>();
        frame.owned->withNext = withNext;
        frame.group = frame.owned.get();
    }
    frames_.push_back(std::move(frame));
}

void Paginator::closeBlock() {
    if (frames_.empty()) return;
    if (frames_.back().waiting) closeFrame();  // closed before anything followed it
    if (frames_.empty()) return;
    Frame& frame = frames_.back();
    if (frame.group && frame.group->withNext) {
        frame.waiting = true;
        return;
    }
    closeFrame();
}

void Paginator::pageBreak() {
    while (!frames_.empty()) closeFrame();
    if (!pageIsEmpty()) pageBreak_ = true;
}

void Paginator::finish() {
    while (!frames_.empty()) closeFrame();
    if (!pageIsEmpty() || pages_ == 0) startPage();
}

// A piece goes into the innermost gathered block, whose height and that of every
// block around it grow; with no block gathered it goes onto the page.
void Paginator::add(Piece piece, double height) {
    if (frames_.empty() || !frames_.back().group) {
        place(std::move(piece));
        return;
    }
    frames_.back().group->pieces.push_back(std::move(piece));
    for (auto it = frames_.rbegin(); it != frames_.rend() && it->group; ++it) it->group->height += height;
    release();
}

void Paginator::release() {
    for (std::size_t k = 0; k < frames_.size(); ++k) {
        Frame& frame = frames_[k];
        if (!frame.owned) continue;
        if (frame.owned->height <= height_) return;
        Group group = std::move(*frame.owned);
        frame.owned.reset();
        frame.group = nullptr;
        // the block open inside it goes on being gathered, on its own now, after
        // what goes before it at the top of a page
        if (k + 1 < frames_.size() && !group.pieces.empty()) {
            auto* openTag = std::get_if<std::unique_ptr<Group>>(&group.pieces.back());
            if (openTag && openTag->get() == frames_[k + 1].group) {
                frames_[k + 1].owned = std::move(*openTag);
                frames_[k + 1].top = true;
                group.pieces.pop_back();
            }
        }
        if (!pageIsEmpty() && !frame.top) startPage();
        for (Piece& p : group.pieces) place(std::move(p), true);
    }
}

// Closes the innermost open block; a block that waited for what follows it closes
// with the block that followed.
void Paginator::closeFrame() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.owned) placeGroup(std::move(*frame.owned), frame.top);
    if (!frames_.empty() && frames_.back().waiting) closeFrame();
}

void Paginator::place(Piece&& piece, bool top) {
    if (Band* b = std::get_if<Band>(&piece)) placeBand(std::move(*b));
    else placeGroup(std::move(*std::get<std::unique_ptr<Group>>(piece)), top);
}

// A block that does not fit in what is left of the page starts the next one,
// whether it fits there or is taller than a page; but one taller than a page that
// comes inside a block begun at the top of a page (after what is kept with it)
// goes on where it is, since it breaks wherever it starts.
void Paginator::placeGroup(Group&& group, bool top) {
    breakIfDue();
    const bool height = group.height > height_;
    if (!pageIsEmpty() && group.height > height_ - y_ && !(top && height)) startPage();
    const bool fromTop = pageIsEmpty() || (top && height);
    for (Piece& p : group.pieces) place(std::move(p), fromTop);
}

void Paginator::placeBand(Band&& band) {
    breakIfDue();
    if (!pageIsEmpty() && band.height > height_ - y_) startPage();
    if (pageIsEmpty()) {
        // the blank above a band is left out at the top of a page
        Shift(band.strokes, 0, -band.margin);
        band.height -= band.margin;
        band.margin = 0;
    }
    while (band.height > height_) {
        auto [top, bottom] = Split(std::move(band), height_ - y_);
        const double height = top.height;
        page_.push_back({y_, std::move(top)});
        y_ += height;
        startPage();
        band = std::move(bottom);
    }
    const double height = band.height;
    page_.push_back({y_, std::move(band)});
    y_ += height;
}

void Paginator::breakIfDue() {
    if (!pageBreak_) return;
    pageBreak_ = false;
    startPage();
}

void Paginator::startPage() {
    pageHandler_(page_);
    ++pages_;
    page_.clear();
    y_ = 0;
}

}  // namespace report::detail
