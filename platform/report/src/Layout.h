#pragma once
// What a form is laid out into: strips of the page's flow (a line of a paragraph,
// a table's row), each a list of things drawn at places relative to its top, in
// the units of the device the form goes to.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

#include "Template.h"

class QPainter;
class QPaintDevice;

namespace report::detail {

// One thing drawn: a line of a laid-out paragraph, a filled rectangle or a rule.
struct Stroke {
    enum Kind { TextLine, Fill, Rule };
    Kind kind = TextLine;
    std::shared_ptr<const QTextLayout> text;  // TextLine
    int line = 0;
    QPointF origin;  // TextLine: where the paragraph's origin goes
    QRectF box;      // Fill: the rectangle; Rule: from its top left to its bottom right
    unsigned color = 0xff000000;
    double thickness = 0;        // Rule
    double top = 0, bottom = 0;  // what it covers, top to bottom
};

// A strip of the flow, kept on one page unless it is taller than a page.
struct Band {
    double height = 0;
    double margin = 0;  // blank space at its top, left out at the top of a page
    std::vector<Stroke> strokes;
    long textLines() const;  // the lines of text it holds
};

// The laid-out content of a cell or of the page foot.
struct Box {
    double height = 0;
    std::vector<Stroke> strokes;
};

// Where a flow goes, band after band: the pages, or a cell's box. Blocks open and
// close around the bands they keep together; only the pages keep them.
class Sink {
public:
    virtual ~Sink();
    virtual void band(Band&& band) = 0;
    virtual void openBlock(bool withNext) { (void)withNext; }
    virtual void closeBlock() {}
    double pending = 0;  // the bottom margin of the last paragraph, not yet spent
};

// The text of a paragraph as it is gathered: runs of text, each with its style
// (index in Model::styles); blanks collapse when it is laid out.
struct Paragraph {
    std::vector<std::pair<QString, int>> runs;
    void add(const QString& text, int style);
    bool isBlank() const;  // nothing but blanks
};

// Lays paragraphs out for one device.
class Layouter {
public:
    Layouter(const Model& model, QPaintDevice& device);

    double points(double pt) const { return pt * scale_; }  // points to device units
    QPaintDevice& device() const { return device_; }
    // The paragraph laid out in lines of the width; null when it prints nothing.
    std::shared_ptr<const QTextLayout> layOut(const Paragraph& paragraph, int style, double width) const;

private:
    const Model& model_;
    QPaintDevice& device_;
    double scale_;
};

// Moves things drawn.
void Shift(std::vector<Stroke>& strokes, double dx, double dy);

// Cuts a band taller than limit at the lowest place, no lower than limit, that
// no line of text crosses (just under its first line when there is none). The
// first part keeps the band's margin.
std::pair<Band, Band> Split(Band&& band, double limit);

// Draws the things at the offset; gives the lines of text drawn.
long Paint(QPainter& p, const std::vector<Stroke>& strokes, QPointF offset);

}  // namespace report::detail
