#pragma once
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>

namespace ui {

// The controls of a screen, declared as a table: each row names one control,
// its kind, its place and size in twips within its parent, the number of its
// caption in the string table and, for a label, the control it names. Forms are
// built in code from their table (twips are not whole pixels, so no designer
// file can hold them) and then set what only they need: fonts, colours, signals.
enum class ControlKind {
    Label,          // QLabel
    TextBox,        // QLineEdit
    Button,         // QPushButton
    PictureButton,  // ui::PictureButton: picture above the caption
    Frame,          // QFrame drawn as a panel, without caption
    GroupBox,       // QGroupBox: a frame with a caption
    OptionButton,   // ui::OptionButton
    ComboBox,       // QComboBox
    CheckBox,       // QCheckBox
    Grid,           // ui::Grid
    TitleBar,       // ui::TitleBar
    DriveList,      // ui::DriveList
    FolderList,     // ui::FolderList
    FileList,       // ui::FileList
    Picture,        // QLabel that shows a picture
    ToolButton,     // a button of a toolbar: laid out by the toolbar, no place
    Separator,      // a separator of a toolbar
};

struct ControlSpec {
    const char* name;  // object name: "Dato_3" for Dato(3); none for a separator
    ControlKind kind;
    int left = 0, top = 0, width = 0, height = 0;  // twips, within the parent
    int caption = 0;                               // text number, 0 for none
    // For a label: the control it names, which takes the label's caption as
    // its accessible name.
    const char* buddy = nullptr;
    // A frame of the same table that holds the control; none for the form.
    const char* parent = nullptr;
    bool hidden = false;  // created hidden
};

using ControlTable = std::span<const ControlSpec>;

// The text of a caption number.
using CaptionSource = std::function<QString(int)>;

// The controls of one table, created on a form.
class Controls {
public:
    // Creates the controls in the table's order (the first lies lowest) and
    // places them; toolbar rows are left to the toolbar.
    Controls(QWidget* form, ControlTable table);

    ControlTable table() const { return table_; }

    // A control by name; nullptr when the table has none of that name and type.
    template <class T = QWidget>
    T* get(const QString& name) const {
        return qobject_cast<T*>(widgets_.value(name));
    }
    // Element `index` of a control array: get("Dato", 3) is "Dato_3".
    template <class T = QWidget>
    T* get(const QString& array, int index) const {
        return get<T>(array + QLatin1Char('_') + QString::number(index));
    }

    // Sets every caption from its number: the text of labels, buttons, frames
    // and checks, the title of title bars; a control that shows no caption
    // (box, list, grid, picture) takes it as its accessible name. A label's
    // buddy that shows no caption of its own is named by the label's caption;
    // one that does (an option, a label) keeps its own.
    void loadCaptions(const CaptionSource& text) const;

private:
    const ControlSpec* row(const QString& name) const;  // the table's row of a control

    QWidget* form_;
    ControlTable table_;
    QHash<QString, QWidget*> widgets_;
};

// The caption without its access-key marks ("&Aceptar" -> "Aceptar").
QString plainCaption(QString caption);

}  // namespace ui
