/*
 * Switches the texts Qt draws itself between Spanish and Basque. Spanish comes from the qtbase_es
 * translation, loaded once from Qt's translation folder. Basque comes from EuskeraQt, an in-memory
 * translator keyed by context and English source text. Aplica_Idioma_Qt removes both translators
 * before installing the one that matches giIdioma, so repeated calls never stack them.
 */
#include "shell/TextosQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/ModVar.h"

namespace {

// Qt's own texts in Basque, by their context and English text.
class EuskeraQt : public QTranslator {
public:
    // The table is copied into textos_ once per instance; Aplica_Idioma_Qt keeps a single static
    // instance.
    EuskeraQt() {
        struct Texto {
            const char* contexto;
            const char* ingles;
            const char* euskera;
        };
        static constexpr Texto kTextos[] = {
            // context menus of the boxes
            {"QLineEdit", "&Undo", "&Desegin"},
            {"QLineEdit", "&Redo", "&Berregin"},
            {"QLineEdit", "Cu&t", "Ebak&i"},
            {"QLineEdit", "&Copy", "&Kopiatu"},
            {"QLineEdit", "&Paste", "&Itsatsi"},
            {"QLineEdit", "Delete", "Ezabatu"},
            {"QLineEdit", "Select All", "Hautatu dena"},
            {"QWidgetTextControl", "&Undo", "&Desegin"},
            {"QWidgetTextControl", "&Redo", "&Berregin"},
            {"QWidgetTextControl", "Cu&t", "Ebak&i"},
            {"QWidgetTextControl", "&Copy", "&Kopiatu"},
            {"QWidgetTextControl", "Copy &Link Location", "Kopiatu &estekaren helbidea"},
            {"QWidgetTextControl", "&Paste", "&Itsatsi"},
            {"QWidgetTextControl", "Delete", "Ezabatu"},
            {"QWidgetTextControl", "Select All", "Hautatu dena"},
            {"QAbstractSpinBox", "&Select All", "&Hautatu dena"},
            {"QAbstractSpinBox", "&Step up", "&Gehitu"},
            {"QAbstractSpinBox", "Step &down", "&Kendu"},
            // standard buttons, as the program words its own
            {"QPlatformTheme", "OK", "Onartu"},
            {"QPlatformTheme", "Cancel", "Ezeztatu"},
            {"QPlatformTheme", "Save", "Gorde"},
            {"QPlatformTheme", "Save All", "Gorde dena"},
            {"QPlatformTheme", "Open", "Ireki"},
            {"QPlatformTheme", "&Yes", "&Bai"},
            {"QPlatformTheme", "Yes to &All", "Bai &guztiei"},
            {"QPlatformTheme", "&No", "&Ez"},
            {"QPlatformTheme", "N&o to All", "E&z guztiei"},
            {"QPlatformTheme", "Abort", "Abortatu"},
            {"QPlatformTheme", "Retry", "Saiatu berriro"},
            {"QPlatformTheme", "Ignore", "Ez ikusi"},
            {"QPlatformTheme", "Close", "Itxi"},
            {"QPlatformTheme", "Discard", "Baztertu"},
            {"QPlatformTheme", "Help", "Laguntza"},
            {"QPlatformTheme", "Apply", "Aplikatu"},
            {"QPlatformTheme", "Reset", "Berrezarri"},
            {"QPlatformTheme", "Restore Defaults", "Leheneratu lehenetsiak"},
            {"QMessageBox", "Show Details...", "Erakutsi xehetasunak..."},
            {"QMessageBox", "Hide Details...", "Ezkutatu xehetasunak..."},
        };
        for (const Texto& t : kTextos) textos_.insert(clave(t.contexto, t.ingles), QString::fromUtf8(t.euskera));
    }

    // The texts live in textos_ rather than in loaded translation data, so the translator always
    // reports that it has texts.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override {
        // A null context or source text, or a pair missing from the table, gives an empty QString,
        // which Qt treats as no translation. The disambiguation and plural count are ignored.
        return context && sourceText ? textos_.value(clave(context, sourceText)) : QString();
    }

private:
    // The key is the context, a 0x04 byte, then the English text: "QLineEdit" and "&Copy" give
    // "QLineEdit\x04&Copy". The separator keeps ("AB","C") and ("A","BC") distinct.
    static QByteArray clave(const char* contexto, const char* ingles) { return QByteArray(contexto) + '\x04' + ingles; }

    QHash<QByteArray, QString> textos_;
};

}  // namespace

void Aplica_Idioma_Qt() {
    // Both translators are static because QCoreApplication keeps only pointers to installed
    // translators, so they must outlive their installation.
    static QTranslator castellano;
    static EuskeraQt euskera;
    // The load is tried only once; a failed load leaves castellano empty for the rest of the run.
    static bool cargado = false;
    if (!cargado) {
        // without the system's translation Qt's texts stay in English
        cargado = true;
        (void)castellano.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Removing a translator that is not installed does nothing, so clearing both first leaves at
    // most one installed after the call.
    QCoreApplication::removeTranslator(&castellano);
    QCoreApplication::removeTranslator(&euskera);
    // Any giIdioma other than 2 picks Spanish. If its file was not found, nothing is installed and
    // Qt's English texts show.
    if (giIdioma == 2) QCoreApplication::installTranslator(&euskera);
    else if (!castellano.isEmpty()) QCoreApplication::installTranslator(&castellano);
}
