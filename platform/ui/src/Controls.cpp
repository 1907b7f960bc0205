/*
 * Builds a form's child widgets from a table of control rows and gives them their captions. The
 * constructor creates each named row that is not a tool-bar item, in table order, under its parent
 * row's widget or the form, and places it by twips. A second pass then joins labels to their
 * buddies, which may come later in the table. loadCaptions fetches each caption by its number from
 * the caller's source and puts it where the widget shows it. A label's caption also names its
 * buddy for screen readers when the buddy shows no caption of its own.
 */
#include "ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/FileLists.h"
#include "ui/Grid.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace ui {

namespace {

// Tool buttons and separators get no widget here: the constructor skips them, and create answers
// null for them.
bool onToolBar(ControlKind kind) {
    return kind == ControlKind::ToolButton || kind == ControlKind::Separator;
}

// Whether a control of the table shows a caption of its own, which is then
// its name: a label, a frame with a title, a title bar, or a button with a
// caption.
bool showsCaption(const ControlSpec& c) {
    // Labels, group boxes and title bars count as showing a caption whatever their caption number.
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::TitleBar: return true;
    case ControlKind::Button:
    case ControlKind::PictureButton:
    case ControlKind::OptionButton:
    // Buttons and check boxes show one only when their row has a caption number; 0 means none.
    case ControlKind::CheckBox: return c.caption != 0;
    default: return false;
    }
}

QWidget* create(ControlKind kind, QWidget* parent) {
    switch (kind) {
    case ControlKind::Label: return new QLabel(parent);
    case ControlKind::TextBox: return new QLineEdit(parent);
    case ControlKind::Button: return new QPushButton(parent);
    case ControlKind::PictureButton: return new PictureButton(parent);
    case ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        return frame;
    }
    case ControlKind::GroupBox: return new QGroupBox(parent);
    case ControlKind::OptionButton: return new OptionButton(parent);
    case ControlKind::ComboBox: return new QComboBox(parent);
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::Grid: return new Grid(parent);
    case ControlKind::TitleBar: return new TitleBar(parent);
    case ControlKind::DriveList: return new DriveList(parent);
    case ControlKind::FolderList: return new FolderList(parent);
    case ControlKind::FileList: return new FileList(parent);
    // A picture is a centred QLabel, but loadCaptions sets text only on Label rows, so a caption
    // gives a picture an accessible name instead.
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    case ControlKind::ToolButton:
    case ControlKind::Separator: break;
    }
    return nullptr;
}

}  // namespace

// Strips mnemonic marks: a single & goes, && becomes one &. For "Save && &Exit", the pair becomes
// the marker ("Save M &Exit"), the & goes ("Save M Exit"), and the marker turns back ("Save &
// Exit").
QString plainCaption(QString caption) {
    // "&&" stands for a literal "&"
    static const QChar marca(0xE000);
    caption.replace(QLatin1String("&&"), marca);
    caption.remove(QLatin1Char('&'));
    caption.replace(marca, QLatin1Char('&'));
    return caption;
}

Controls::Controls(QWidget* form, ControlTable table) : form_(form), table_(table) {
    for (const ControlSpec& c : table_) {
        if (onToolBar(c.kind) || !c.name) continue;
        // A parent row must come earlier in the table; a parent name not created yet puts the
        // control on the form.
        QWidget* parent = c.parent ? widgets_.value(QLatin1String(c.parent), form_) : form_;
        QWidget* w = create(c.kind, parent);
        w->setObjectName(QLatin1String(c.name));
        // Converted at 15 twips a pixel, rounded, so 1500 twips make 100 pixels.
        setTwipsGeometry(w, c.left, c.top, c.width, c.height);
        if (c.hidden) {
            // holds a value only: neither the keyboard nor a screen reader reaches it
            w->hide();
            w->setFocusPolicy(Qt::NoFocus);
        }
        widgets_.insert(w->objectName(), w);
    }
    // Done after every widget exists, because a buddy may come after its label; an unknown buddy
    // name gives a null buddy.
    for (const ControlSpec& c : table_)
        if (c.kind == ControlKind::Label && c.name && c.buddy)
            if (auto* label = get<QLabel>(QLatin1String(c.name)))
                label->setBuddy(widgets_.value(QLatin1String(c.buddy)));
}

void Controls::loadCaptions(const CaptionSource& text) const {
    for (const ControlSpec& c : table_) {
        // Rows without a caption number or name are skipped, and so are rows with no widget, such
        // as tool-bar items.
        if (c.caption == 0 || !c.name) continue;
        QWidget* w = widgets_.value(QLatin1String(c.name));
        if (!w) continue;
        const QString caption = text(c.caption);
        // Only Label rows get their caption as text. Other widgets that show no caption of their
        // own (text boxes, combos, pictures) get it, without its & marks, as their accessible
        // name.
        if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == ControlKind::Label) label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(caption);
        else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(caption);
        else if (auto* bar = qobject_cast<TitleBar*>(w)) bar->setTitulo(caption);
        else w->setAccessibleName(plainCaption(caption));
        // For example, a text box after the label "&Name:" gets the accessible name "Name:"; a
        // buddy button with a caption keeps its own name.
        if (c.kind == ControlKind::Label && c.buddy)
            if (const ControlSpec* buddy = row(QLatin1String(c.buddy)); buddy && !showsCaption(*buddy))
                if (QWidget* named = widgets_.value(QLatin1String(c.buddy)))
                    named->setAccessibleName(plainCaption(caption));
    }
}

// Linear search in table order; answers the first row of that name, or null.
const ControlSpec* Controls::row(const QString& name) const {
    for (const ControlSpec& c : table_)
        if (c.name && name == QLatin1String(c.name)) return &c;
    return nullptr;
}

}  // namespace ui
