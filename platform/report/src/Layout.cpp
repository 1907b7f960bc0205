/*
 * Turns paragraphs of styled runs into QTextLayouts, with blanks collapsed as in HTML, and works
 * on the strokes that bands are built from. Shift moves strokes, Split cuts a band at a page limit
 * without cutting a text line, and Paint draws strokes with a painter and counts the text lines
 * drawn.
 */
#include "Layout.h"

#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>

namespace report::detail {

namespace {

constexpr QChar kBreak(0x2028);  // a line break within a paragraph

// U+2028 is not among these blanks, so forced line breaks survive collapsing.
bool Collapsible(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

}  // namespace

Sink::~Sink() = default;

long Band::textLines() const {
    long n = 0;
    for (const Stroke& t : strokes) n += t.kind == Stroke::TextLine;
    return n;
}

// Empty texts add nothing, and text in the style of the last run joins that run, so neighbouring
// runs differ in style.
void Paragraph::add(const QString& text, int style) {
    if (text.isEmpty()) return;
    if (!runs.empty() && runs.back().second == style) runs.back().first += text;
    else runs.emplace_back(text, style);
}

// A paragraph of only collapsible characters prints nothing; a forced break counts as content.
bool Paragraph::isBlank() const {
    for (const auto& [text, style] : runs)
        for (const QChar c : text)
            if (!Collapsible(c)) return false;
    return true;
}

// scale_ is device pixels per point, at 72 points to the inch: 300 dpi gives about 4.17.
Layouter::Layouter(const Model& model, QPaintDevice& device)
    : model_(model), device_(device), scale_(device.logicalDpiY() / 72.0) {}

std::shared_ptr<const QTextLayout> Layouter::layOut(const Paragraph& paragraph, int style, double width) const {
    // Blanks collapse as in HTML: one blank between words, none at the start or
    // the end of a line.
    QString text;
    QList<QTextLayout::FormatRange> formats;
    const Style& base = model_.styles[style];
    // blank marks blanks seen after visible text; start is true at the beginning and after a
    // forced break. A space is written only before the next visible character, so blanks at the
    // start or end of a line vanish: "  a \n b " becomes "a b".
    bool blank = false, start = true;
    for (const auto& [run, e] : paragraph.runs) {
        const int from = int(text.size());
        for (const QChar c : run) {
            if (Collapsible(c)) {
                blank = !start;
                continue;
            }
            if (c == kBreak) {
                blank = false;
                start = true;
                text += c;
                continue;
            }
            if (blank) text += QLatin1Char(' ');
            blank = start = false;
            text += c;
        }
        const Style& owned = model_.styles[e];
        // A format range is added only for runs that wrote something and whose font or colour
        // differs from the paragraph's style.
        if (int(text.size()) > from && (owned.font != base.font || owned.color != base.color)) {
            QTextLayout::FormatRange r;
            r.start = from;
            r.length = int(text.size()) - from;
            r.format.setFont(owned.font);
            r.format.setForeground(QColor::fromRgba(owned.color));
            formats.append(r);
        }
    }
    // Nothing visible gives null, which callers take as nothing to print.
    if (text.isEmpty()) return nullptr;

    auto layout = std::make_shared<QTextLayout>(text, base.font, &device_);
    QTextOption option(base.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    if (!formats.isEmpty()) layout->setFormats(formats);
    layout->beginLayout();
    double y = 0;
    // Every line takes the full width and is stacked under the one before.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

void Shift(std::vector<Stroke>& strokes, double dx, double dy) {
    for (Stroke& t : strokes) {
        t.origin += QPointF(dx, dy);
        t.box.translate(dx, dy);
        t.top += dy;
        t.bottom += dy;
    }
}

std::pair<Band, Band> Split(Band&& band, double limit) {
    auto crosses = [&](double y) {
        for (const Stroke& t : band.strokes)
            if (t.kind == Stroke::TextLine && t.top < y && t.bottom > y) return true;
        return false;
    };
    // cut is where the band splits: the limit itself when it crosses no text line, else the lowest
    // text-line bottom at or above the limit that no other text line crosses. Example: lines
    // ending at 12, 24 and 36 with limit 30: 30 crosses the third line, so cut becomes 24.
    double cut = crosses(limit) ? 0 : limit;
    double firstRows = band.height;
    for (const Stroke& t : band.strokes) {
        if (t.kind != Stroke::TextLine) continue;
        if (t.bottom <= limit && t.bottom > cut && !crosses(t.bottom)) cut = t.bottom;
        if (t.bottom > 0) firstRows = std::min(firstRows, t.bottom);
    }
    // With no such bottom, cut is the bottom of the first line to end, so the top part takes at
    // least that line and paging still moves on.
    if (cut <= 0) cut = firstRows;  // a line taller than a page

    Band top, bottom;
    top.height = cut;
    top.margin = band.margin;
    bottom.height = band.height - cut;
    // Strokes for the bottom part move up by cut, so that part starts at 0.
    auto down = [cut](Stroke t) {
        t.origin.ry() -= cut;
        t.box.translate(0, -cut);
        t.top -= cut;
        t.bottom -= cut;
        return t;
    };
    for (Stroke& t : band.strokes) {
        if (t.kind == Stroke::TextLine || t.top == t.bottom) {  // a line of text or a level rule: whole
            if (t.bottom <= cut) top.strokes.push_back(std::move(t));
            else bottom.strokes.push_back(down(std::move(t)));
            continue;
        }
        // rectangles and upright rules: the piece of each part
        if (t.top < cut) {
            Stroke a = t;
            a.bottom = std::min(t.bottom, cut);
            a.box.setBottom(a.bottom);
            top.strokes.push_back(std::move(a));
        }
        if (t.bottom > cut) {
            Stroke b = std::move(t);
            b.top = std::max(b.top, cut);
            b.box.setTop(b.top);
            bottom.strokes.push_back(down(std::move(b)));
        }
    }
    return {std::move(top), std::move(bottom)};
}

long Paint(QPainter& p, const std::vector<Stroke>& strokes, QPointF offset) {
    long textLines = 0;
    // The pen is set only when the colour changes or a rule left a wider pen; after a rule color
    // is reset to 0 so the next text line sets its pen again.
    unsigned color = 0;
    for (const Stroke& t : strokes) {
        switch (t.kind) {
        case Stroke::TextLine:
            if (t.color != color || p.pen().widthF() != 0) {
                p.setPen(QPen(QColor::fromRgba(t.color), 0));
                color = t.color;
            }
            t.text->lineAt(t.line).draw(&p, t.origin + offset);
            ++textLines;
            break;
        case Stroke::Fill: p.fillRect(t.box.translated(offset), QColor::fromRgba(t.color)); break;
        case Stroke::Rule:
            p.setPen(QPen(QColor::fromRgba(t.color), t.thickness, Qt::SolidLine, Qt::SquareCap));
            color = 0;
            p.drawLine(t.box.topLeft() + offset, t.box.bottomRight() + offset);
            break;
        }
    }
    return textLines;
}

}  // namespace report::detail
