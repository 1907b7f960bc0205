/*
 * Implements the report control on top of a template model. The setters check their arguments
 * against that model and store them in a private State: one Settings entry for the main report
 * (index 0) and one for each subreport (s + 1). The table, formula, password, selection and
 * subreport calls need Plantilla first; loaded() raises SinPlantilla otherwise. Accion hands
 * everything to Print. Print sizes the page head and foot, counts pages in a dry run when pages
 * are numbered, then paints each page as the Paginator fills it, and checks the pages and lines
 * painted against those laid out.
 */
#include "report/ControlInforme.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

#include "Engine.h"
#include "Layout.h"
#include "Paginator.h"
#include "Pdf.h"
#include "Template.h"
#include "com/Error.h"
#include "report/Errores.h"

namespace report {

Informe::~Informe() = default;

namespace {

const QString kPdf = QStringLiteral("PDF:");
// Dots per inch given to the QPdfWriter; printers keep QPrinter::HighResolution.
constexpr int kPdfResolution = 1200;  // resolution of a PDF file
// points: the box at each page's foot (12 mm high at least), the space between the
// body and it (4 mm), its padding (2 mm) and its frame
constexpr double kFootHeight = 34;
constexpr double kFootGap = 11.3;
constexpr double kFootPadding = 5.7;
constexpr double kFootRule = 0.85;
constexpr double kHeadGap = 8.5;  // points: between the page head and the body (3 mm), its rule in it
// Seven digits wide, so a head or foot measured with it has room for any page number of up to that
// width.
constexpr int kSample = 8888888;  // the page numbers the head and foot are measured with

// Every failure leaves through com::Error, with the description converted to std::string.
[[noreturn]] void Error(long number, const QString& description) {
    throw com::Error(number, description.toStdString());
}

}  // namespace

struct ControlInforme::State {
    QString printer;
    Textos texts;
    QString file;
    std::optional<detail::Model> model;
    // Indexed by current, and sized by Plantilla to the subreport count plus one.
    std::vector<detail::Settings> settings;  // main report, then each subreport
    std::vector<detail::Condition> selection;
    // 0 is the main report; s + 1 is subreport s.
    int current = 0;
    std::int32_t destination = 1;
    std::int16_t copies = 1;

    // Raises SinPlantilla until Plantilla succeeds, and again after Reinicia.
    const detail::Model& loaded() const {
        if (!model) Error(err::SinPlantilla, QStringLiteral("No report template has been loaded"));
        return *model;
    }
    const detail::Report& currentReport() const {
        return current == 0 ? loaded().main : loaded().subreports[current - 1];
    }
};

ControlInforme::ControlInforme(const QString& psImpresora, Textos texts) : d_(std::make_unique<State>()) {
    d_->printer = psImpresora;
    d_->texts = std::move(texts);
}

ControlInforme::~ControlInforme() = default;

// Only the printer setting and the texts callback, both given to the constructor, survive.
// Everything else returns to its default, including current 0 and copies 1.
void ControlInforme::Reinicia() {
    QString printer = std::move(d_->printer);
    Textos texts = std::move(d_->texts);
    *d_ = State();
    d_->printer = std::move(printer);
    d_->texts = std::move(texts);
}

void ControlInforme::Plantilla(const QString& psFichero) {
    // Resetting before the read means a template that fails to load leaves no model at all, not
    // the previous one.
    Reinicia();
    detail::Model model = detail::ReadTemplate(psFichero, d_->texts);
    d_->file = psFichero;
    // Each files list is sized to its report's table count, so FicheroDatos can index it after one
    // range check. Tables never given a file keep an empty name.
    d_->settings.resize(model.subreports.size() + 1);
    d_->settings[0].files.resize(model.main.tables.size());
    for (std::size_t s = 0; s < model.subreports.size(); ++s)
        d_->settings[s + 1].files.resize(model.subreports[s].tables.size());
    d_->model = std::move(model);
}

void ControlInforme::FicheroDatos(int piIndice, const QString& psFichero) {
    const detail::Report& r = d_->currentReport();
    // The range is that of the current report, as chosen by Subinforme.
    if (piIndice < 0 || piIndice >= int(r.tables.size()))
        Error(err::IndiceTabla, QStringLiteral("The report has no table %1").arg(piIndice));
    d_->settings[d_->current].files[piIndice] = psFichero;
}

void ControlInforme::Formula(int piIndice, const QString& psFormula) {
    const detail::Report& r = d_->currentReport();
    // The slot is only checked to be non-negative and is otherwise ignored; the name picks the
    // formula.
    if (piIndice < 0) Error(err::FormulaNoValida, QStringLiteral("No formula slot %1").arg(piIndice));
    const QString text = psFormula.trimmed();
    // With no '=' this is -1, so name and pos mean nothing; the equals < 0 test below rejects the
    // text before they are used.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString name = text.left(equals).trimmed();
    qsizetype pos = equals + 1;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' ')) ++pos;
    QString value;
    // Example: " EXISTET = 'T' " trims to "EXISTET = 'T'". The name is "EXISTET", pos skips the
    // blank to the quote, and the literal must end exactly at the end of the text.
    if (equals < 0 || !detail::IsName(name) || !detail::ReadLiteral(text, pos, value) || pos != text.size())
        Error(err::FormulaNoValida, QStringLiteral("The formula %1 is not NAME='text'").arg(psFormula));
    if (r.findFormula(name) < 0)
        Error(err::FormulaDesconocida, QStringLiteral("The report has no formula %1").arg(name));
    // Stored under the upper-cased name, so setting the same formula again in any case replaces
    // the earlier value.
    d_->settings[d_->current].formulas[name.toUpper()] = value;
}

void ControlInforme::Contrasena(const QString& psTexto) {
    d_->loaded();
    // "grupo\nclave" gives "clave"; "clave" is kept whole; "\n" alone gives an empty password.
    const qsizetype pageBreak = psTexto.indexOf(QLatin1Char('\n'));
    d_->settings[d_->current].password = pageBreak < 0 ? psTexto : psTexto.mid(pageBreak + 1);
}

// Example: "{TBBSDAGE.DAGENIF} = ' 95123456' AND {TBBSDAGE.DAGEDISCRI} = '0'" gives two conditions
// on TBBSDAGE's table index. Aliases are looked up only among the main report's tables. Blank text
// gives an empty selection, and a failure keeps the previous one, because conditions replace it
// only at the end.
void ControlInforme::Seleccion(const QString& psFormula) {
    const detail::Report& main = d_->loaded().main;
    auto fail = [&] {
        Error(err::SeleccionNoValida,
              QStringLiteral("The selection %1 is not {TABLE.COLUMN} = 'text' joined by AND").arg(psFormula));
    };
    std::vector<detail::Condition> conditions;
    const QString& s = psFormula;
    qsizetype i = 0;
    auto blanks = [&] {
        while (i < s.size() && s.at(i).isSpace()) ++i;
    };
    blanks();
    while (i < s.size()) {
        if (s.at(i) != QLatin1Char('{')) fail();
        const qsizetype closing = s.indexOf(QLatin1Char('}'), i);
        if (closing < 0) fail();
        const QString field = s.mid(i + 1, closing - i - 1);
        const qsizetype point = field.indexOf(QLatin1Char('.'));
        const QString alias = field.left(point);
        const QString column = field.mid(point + 1);
        if (point < 0 || !detail::IsName(alias) || !detail::IsName(column)) fail();
        const int table = main.findTable(alias);
        if (table < 0) fail();
        i = closing + 1;
        blanks();
        if (i >= s.size() || s.at(i) != QLatin1Char('=')) fail();
        ++i;
        blanks();
        QString value;
        if (!detail::ReadLiteral(s, i, value)) fail();
        conditions.push_back({table, column, value});
        blanks();
        if (i >= s.size()) break;
        // AND must be followed by a blank, so "...'0'AND{" and a text ending in "AND" both fail.
        if (s.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 || i + 3 >= s.size() ||
            !s.at(i + 3).isSpace())
            fail();
        i += 3;
        blanks();
        // A trailing "AND " with nothing after it fails as well.
        if (i >= s.size()) fail();
    }
    d_->selection = std::move(conditions);
}

int ControlInforme::NumeroSubinformes() {
    return int(d_->loaded().subreports.size());
}

QString ControlInforme::NombreSubinforme(int piIndice) {
    const detail::Model& m = d_->loaded();
    if (piIndice < 0 || piIndice >= int(m.subreports.size()))
        Error(err::SubinformeDesconocido, QStringLiteral("The report has no subreport %1").arg(piIndice));
    return m.subreports[piIndice].name;
}

void ControlInforme::Subinforme(const QString& psNombre) {
    const detail::Model& m = d_->loaded();
    if (psNombre.isEmpty()) {
        d_->current = 0;
        return;
    }
    for (std::size_t s = 0; s < m.subreports.size(); ++s) {
        // Matches ignore case; the first subreport with that name wins.
        if (m.subreports[s].name.compare(psNombre, Qt::CaseInsensitive) == 0) {
            d_->current = int(s) + 1;
            return;
        }
    }
    Error(err::SubinformeDesconocido, QStringLiteral("The report has no subreport %1").arg(psNombre));
}

void ControlInforme::Destino(std::int32_t plDestino) {
    // Only destination 1, the printer, is accepted.
    if (plDestino != 1) Error(err::ValorNoValido, QStringLiteral("Unknown destination %1").arg(plDestino));
    d_->destination = plDestino;
}

void ControlInforme::Copias(std::int16_t piCopias) {
    if (piCopias < 1) Error(err::ValorNoValido, QStringLiteral("Cannot print %1 copies").arg(piCopias));
    d_->copies = piCopias;
}

namespace {

// The first free <template>-<stamp>-<n>.pdf of the folder.
QString PdfName(const QString& folder, const QString& templateFile) {
    // The stamp has one-second resolution, so two runs in the same second get -1.pdf and -2.pdf.
    const QString base = QDir(folder).filePath(QFileInfo(templateFile).completeBaseName() + QLatin1Char('-') +
                                               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    for (int n = 1;; ++n) {
        const QString name = base + QStringLiteral("-%1.pdf").arg(n);
        if (!QFileInfo::exists(name)) return name;
    }
}

// What went onto the device: its pages and the lines of text drawn on them.
struct Printed {
    int pages = 0;
    long textLines = 0;
};

}  // namespace

namespace {

// Lays the form out page by page and paints each page as soon as it is full, with
// the page head above the body and the box of the page foot below it, on A4 with
// the template's margins. When the head or the foot prints page numbers, the form
// is laid out once before, without painting, to count its pages. Every line laid
// out must have been painted, on as many pages as were laid out (and counted).
Printed Print(const detail::Model& m, const std::vector<detail::Settings>& settings,
              const std::vector<detail::Condition>& selection, QPagedPaintDevice& device, int copies) {
    // The template's margins are in millimetres, in QMarginsF order: left, top, right, bottom.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(m.margins[0], m.margins[1], m.margins[2], m.margins[3]),
                                     QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device)) Error(err::ImpresionFallida, QStringLiteral("The printing could not begin"));
    const detail::Layouter layouter(m, device);
    detail::Engine engine(m, settings, selection, layouter);

    // the head and the foot take the room they need with the widest page numbers
    const double width = device.width();
    const double padding = layouter.points(kFootPadding);
    const double footWidth = width - 2 * padding;
    const detail::Box sampleFoot = engine.page(m.foot, footWidth, kSample, kSample);
    const detail::Box sampleHead = engine.page(m.head, width, kSample, kSample);
    // The foot is kFootHeight high unless the sample foot plus its padding above and below needs
    // more.
    const double footHeight = std::max(layouter.points(kFootHeight), sampleFoot.height + 2 * padding);
    // A head with no content takes no room, gap included.
    const double headHeight = sampleHead.height > 0 ? sampleHead.height + layouter.points(kHeadGap) : 0;
    const double body = device.height() - headHeight - footHeight - layouter.points(kFootGap);
    // The head, foot and gap together may take at most half the page.
    if (body < device.height() / 2.0)
        Error(err::ImpresionFallida, QStringLiteral("The page head and foot leave no room for the form"));
    const QRectF box(0, device.height() - footHeight, width, footHeight);

    int total = 0;  // pages of one copy
    bool isBlank = false;
    // The counting pass paints nothing. Without numbering, total stays 0, so page numbers simply
    // count up across all copies.
    if (m.numbered) {
        detail::Paginator counter(body, [](std::vector<detail::Placed>&) {});
        engine.body(counter, width);
        counter.finish();
        total = counter.pages();
        isBlank = counter.bandCount() == 0;
    }

    Printed printed;
    long marginLines = 0;  // of the heads and feet laid out
    detail::Paginator paginator(body, [&](std::vector<detail::Placed>& page) {
        // The device starts on its first page, so a new page is asked for only from the second
        // page on.
        if (printed.pages > 0 && !device.newPage())
            Error(err::ImpresionFallida,
                  QStringLiteral("The printing could not go on after page %1").arg(printed.pages));
        // Example: with total 3, the fifth page painted (pages = 4) shows 4 % 3 + 1 = 2, the
        // second page of the second copy.
        const int number = total > 0 ? printed.pages % total + 1 : printed.pages + 1;
        ++printed.pages;
        // Bands are clipped to the body strip so that nothing spills onto the head or the foot.
        p.setClipRect(QRectF(0, headHeight, width, body));
        for (const detail::Placed& c : page)
            printed.textLines += detail::Paint(p, c.band.strokes, QPointF(0, headHeight + c.y));
        p.setClipping(false);
        // Unnumbered pages reuse the sample boxes laid out once above.
        const detail::Box head = m.numbered ? engine.page(m.head, width, number, total) : sampleHead;
        const detail::Box foot = m.numbered ? engine.page(m.foot, footWidth, number, total) : sampleFoot;
        // The lines of heads and feet are counted here because the paginator counts only the
        // body's lines, and the final check needs both.
        for (const detail::Box* k : {&head, &foot})
            for (const detail::Stroke& t : k->strokes) marginLines += t.kind == detail::Stroke::TextLine;
        p.setPen(QPen(Qt::black, layouter.points(kFootRule)));
        if (headHeight > 0) {
            printed.textLines += detail::Paint(p, head.strokes, QPointF(0, 0));
            // The rule under the head sits a third of the way into the gap between head and body.
            const double ruleY = sampleHead.height + layouter.points(kHeadGap) / 3;
            p.setPen(QPen(Qt::black, layouter.points(kFootRule) / 2));
            p.drawLine(QPointF(0, ruleY), QPointF(width, ruleY));
            p.setPen(QPen(Qt::black, layouter.points(kFootRule)));
        }
        p.drawRect(box);
        printed.textLines +=
            detail::Paint(p, foot.strokes, box.topLeft() + QPointF(padding, (footHeight - foot.height) / 2));
    });
    for (int copy = 0; copy < copies; ++copy) {
        // Every copy after the first starts on a page of its own, which keeps the page numbering
        // per copy in step.
        if (copy > 0) paginator.pageBreak();
        engine.body(paginator, width);
    }
    paginator.finish();
    if (!p.end()) Error(err::ImpresionFallida, QStringLiteral("The printing could not end"));

    // The number of lines expected: the body's, as counted by the paginator, plus those of every
    // head and foot.
    const long laidOutPages = paginator.textLines() + marginLines;
    if (printed.pages != paginator.pages() || printed.textLines != laidOutPages)
        Error(err::PaginasNoCuadran,
              QStringLiteral("The form laid out %1 lines on %2 pages, but %3 lines on %4 pages were printed")
                  .arg(laidOutPages)
                  .arg(paginator.pages())
                  .arg(printed.textLines)
                  .arg(printed.pages));
    // every copy on the pages counted (copies that print nothing share one empty page)
    if (m.numbered && printed.pages != (isBlank ? 1 : total * copies))
        Error(err::PaginasNoCuadran, QStringLiteral("The form was counted at %1 pages a copy, but laid out on %2")
                                         .arg(total)
                                         .arg(printed.pages));
    return printed;
}

}  // namespace

void ControlInforme::Accion(std::int16_t piAccion) {
    const detail::Model& m = d_->loaded();
    if (piAccion != 1) Error(err::ValorNoValido, QStringLiteral("Unknown action %1").arg(piAccion));

    if (d_->printer.startsWith(kPdf, Qt::CaseInsensitive)) {
        const QString folder = d_->printer.mid(kPdf.size());
        if (folder.isEmpty() || !QDir().mkpath(folder))
            Error(err::PdfNoGrabable, QStringLiteral("The PDF folder %1 cannot be made").arg(folder));
        const QString name = PdfName(folder, d_->file);
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            Error(err::PdfNoGrabable, QStringLiteral("The PDF file %1 cannot be written").arg(name));
        Printed printed;
        {
            // The writer lives in its own scope so it is gone before the file is committed.
            QPdfWriter pdf(&file);
            pdf.setResolution(kPdfResolution);
            pdf.setTitle(QFileInfo(d_->file).completeBaseName());
            pdf.setCreator(QStringLiteral("QZ8005"));
            printed = Print(m, d_->settings, d_->selection, pdf, d_->copies);
        }
        // QSaveFile puts the PDF under its final name only on commit, so a failed run leaves no
        // partial file behind.
        if (!file.commit())
            Error(err::PdfNoGrabable,
                  QStringLiteral("The PDF file %1 cannot be written: %2").arg(name, file.errorString()));
        detail::CheckPdf(name, printed.pages);
        return;
    }

    // An empty setting means the default printer; any other text names a queue.
    const QPrinterInfo info =
        d_->printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(d_->printer);
    if (info.isNull())
        Error(err::SinImpresora, d_->printer.isEmpty() ? QStringLiteral("There is no default printer")
                                                       : QStringLiteral("There is no printer %1").arg(d_->printer));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(d_->file).completeBaseName());
    printer.setCopyCount(d_->copies);
    // When the printer makes the copies itself, the form is laid out once; otherwise Print repeats
    // the body once per copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : d_->copies;
    try {
        Print(m, d_->settings, d_->selection, printer, copies);
    } catch (...) {
        printer.abort();  // the pages laid out so far are not sent
        throw;
    }
    // The state is checked after painting, since a refusal can show up only once the pages are
    // sent.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        Error(err::ImpresionFallida, QStringLiteral("The printer %1 refused the form").arg(info.printerName()));
}

}  // namespace report
