// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_layout.h"

#include "ui/artwork.h"
#include "ui/design_font.h"
#include "ui/frame_box.h"
#include "ui/twips.h"

#include "core/version.h"

#include <QComboBox>
#include <QCompleter>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <array>

namespace main_layout {

namespace {

using K = Kind;

// Narrow enough that "Note", a TAB and "Duration" share one line.
constexpr int kTabStopPixels = 32;

// clang-format off
constexpr std::array kRows = std::to_array<Row>({
    {"optManual",    K::OptionButton,  "main",    "Manual",              480,  120,  855,  255, true,  true},
    {"optAutomatic", K::OptionButton,  "main",    "Automatic",          1920,  120, 1095,  255, true,  false},
    {"manMel",       K::Frame,         "main",    "Manual Melody",       120,  480, 3735, 3735, true,  false},
    {"nInLoop",      K::Frame,         "manMel",  "Notes in the Loop",   480,  240, 2775,  855, true,  false},
    {"cmbTop",       K::ComboBox,      "nInLoop", "# of Notes",          240,  360, 1095,  315, true,  false},
    {"optMLoop",     K::OptionButton,  "nInLoop", "Manual",             1560,  240,  975,  255, true,  true},
    {"optRLoop",     K::OptionButton,  "nInLoop", "Random",             1560,  480,  975,  255, true,  false},
    {"timSig",       K::Frame,         "manMel",  "Time Signature",      480, 1080, 2775,  855, true,  false},
    {"cmbBottem",    K::ComboBox,      "timSig",  "Time Signature",      120,  360, 1455,  315, true,  false},
    {"optMan",       K::OptionButton,  "timSig",  "Manual",             1680,  240,  975,  255, true,  true},
    {"optRan",       K::OptionButton,  "timSig",  "Random",             1680,  480,  975,  255, true,  false},
    {"mode",         K::Frame,         "manMel",  "Mode",                480, 1920, 2775,  855, true,  false},
    {"cmbMode",      K::ComboBox,      "mode",    "Mode",                240,  360, 1095,  315, true,  false},
    {"optMM",        K::OptionButton,  "mode",    "Manual",             1560,  240, 1095,  255, true,  true},
    {"optMR",        K::OptionButton,  "mode",    "Random",             1560,  480,  975,  255, true,  false},
    {"key",          K::Frame,         "manMel",  "Key",                 480, 2760, 2775,  855, true,  false},
    {"cmbKey",       K::ComboBox,      "key",     "Key",                 240,  360,  975,  315, true,  false},
    {"optMK",        K::OptionButton,  "key",     "Manual",             1560,  240, 1095,  255, true,  true},
    {"optRK",        K::OptionButton,  "key",     "Random",             1560,  480, 1095,  255, true,  false},
    {"Frame5",       K::Frame,         "main",    "Melody Storage",      120, 4320, 3735,  615, true,  false},
    {"lblTopNum",    K::Label,         "Frame5",  "",                    240,  240,  495,  255, true,  false},
    {"lblBottemNum", K::Label,         "Frame5",  "",                    960,  240,  495,  255, true,  false},
    {"lblModeVal",   K::Label,         "Frame5",  "",                   1680,  240,  855,  255, true,  false},
    {"lblKeyVal",    K::Label,         "Frame5",  "",                   2760,  240,  615,  255, true,  false},
    {"Label1",       K::TitleLabel,    "main",    TUNOVO_CAPTION,           120, 5040, 3735,  375, true,  false},
    {"Frame1",       K::Frame,         "main",    "Play Controls",       120, 5520, 3735,  735, true,  false},
    {"Line1",        K::Line,          "Frame1",  "",                    120,  240,  960,    0, true,  false},
    {"cmdPlay",      K::PictureButton, "Frame1",  "",                   1200,  240,  375,  375, true,  false},
    {"Line2",        K::Line,          "Frame1",  "",                   1800,  240,    0,  360, true,  false},
    {"Command1",     K::PictureButton, "Frame1",  "",                   2040,  240,  375,  375, true,  false},
    {"Line3",        K::Line,          "Frame1",  "",                   2640,  240,    0,  360, true,  false},
    {"Command5",     K::PictureButton, "Frame1",  "",                   2880,  240,  375,  375, false, false},
    {"Frame6",       K::Frame,         "main",    "Key Notes",          3960,  120, 1695, 4575, true,  false},
    {"lblKeyHead",   K::CentredLabel,  "Frame6",  "",                    600,  240,  615,  255, true,  false},
    {"cmdRoot",      K::CommandButton, "Frame6",  "Root",                120,  720,  735,  255, true,  false},
    {"lblnote0",     K::Label,         "Frame6",  "",                    960,  720,  615,  255, true,  false},
    {"cmd2nd",       K::CommandButton, "Frame6",  "2nd",                 120, 1200,  735,  255, true,  false},
    {"lblnote1",     K::Label,         "Frame6",  "",                    960, 1200,  615,  255, true,  false},
    {"cmd3rd",       K::CommandButton, "Frame6",  "3rd",                 120, 1680,  735,  255, true,  false},
    {"lblnote2",     K::Label,         "Frame6",  "",                    960, 1680,  615,  255, true,  false},
    {"cmd4th",       K::CommandButton, "Frame6",  "4th",                 120, 2160,  735,  255, true,  false},
    {"lblnote3",     K::Label,         "Frame6",  "",                    960, 2160,  615,  255, true,  false},
    {"cmd5th",       K::CommandButton, "Frame6",  "5th",                 120, 2640,  735,  255, true,  false},
    {"lblnote4",     K::Label,         "Frame6",  "",                    960, 2640,  615,  255, true,  false},
    {"cmd6th",       K::CommandButton, "Frame6",  "6th",                 120, 3120,  735,  255, true,  false},
    {"lblnote5",     K::Label,         "Frame6",  "",                    960, 3120,  615,  255, true,  false},
    {"cmd7th",       K::CommandButton, "Frame6",  "7th",                 120, 3600,  735,  255, true,  false},
    {"lblnote6",     K::Label,         "Frame6",  "",                    960, 3600,  615,  255, true,  false},
    {"cmdOctave",    K::CommandButton, "Frame6",  "Octave",              120, 4080,  735,  255, true,  false},
    {"lblnote7",     K::Label,         "Frame6",  "",                    960, 4080,  615,  255, true,  false},
    {"Frame7",       K::Frame,         "main",    "Display Options",    3960, 4800, 1695, 1455, true,  false},
    {"optQurtNo",    K::OptionButton,  "Frame7",  "Quarter Notes",       120,  360, 1455,  255, true,  false},
    {"optHalfNo",    K::OptionButton,  "Frame7",  "Half Notes",          120,  720, 1335,  255, true,  false},
    {"optWholeNo",   K::OptionButton,  "Frame7",  "Whole Notes",         120, 1080, 1455,  195, true,  false},
    {"Text1",        K::TextBox,       "main",    "Note\tDuration\r\n", 5760,  240, 1695, 6075, true,  false},
});
// clang-format on

// Names for assistive tools where the caption alone does not say what a
// control is: the settings' Manual/Random pairs all read alike, and the
// picture buttons and the listing have no caption.
struct AccessibleName {
    const char *control;
    const char *name;
    const char *toolTip;  // for controls that show only a picture
};

constexpr auto kAccessibleNames = std::to_array<AccessibleName>({
    {"optManual", "Settings: Manual", nullptr},
    {"optAutomatic", "Settings: Automatic", nullptr},
    {"cmbTop", "Loop length", nullptr},
    {"optMLoop", "Loop length: Manual", nullptr},
    {"optRLoop", "Loop length: Random", nullptr},
    {"cmbBottem", "Time signature", nullptr},
    {"optMan", "Time signature: Manual", nullptr},
    {"optRan", "Time signature: Random", nullptr},
    {"cmbMode", "Mode", nullptr},
    {"optMM", "Mode: Manual", nullptr},
    {"optMR", "Mode: Random", nullptr},
    {"cmbKey", "Key", nullptr},
    {"optMK", "Key: Manual", nullptr},
    {"optRK", "Key: Random", nullptr},
    {"cmdPlay", "Play", "Play"},
    {"Command1", "Pause", "Pause"},
    {"Command5", "Stop", "Stop"},
    {"Text1", "Melody listing", nullptr},
    {"lblTopNum", "Stored loop length", nullptr},
    {"lblBottemNum", "Stored time signature", nullptr},
    {"lblModeVal", "Stored mode", nullptr},
    {"lblKeyVal", "Stored key", nullptr},
    {"lblKeyHead", "Key head", nullptr},
    {"lblnote0", "Root name", nullptr},
    {"lblnote1", "2nd name", nullptr},
    {"lblnote2", "3rd name", nullptr},
    {"lblnote3", "4th name", nullptr},
    {"lblnote4", "5th name", nullptr},
    {"lblnote5", "6th name", nullptr},
    {"lblnote6", "7th name", nullptr},
    {"lblnote7", "Octave name", nullptr},
});

QPixmap pictureOf(const QString &name)
{
    if (name == QLatin1String("cmdPlay"))
        return artwork::playPicture();
    if (name == QLatin1String("Command1"))
        return artwork::pausePicture();
    return artwork::stopPicture();
}

QLabel *makeLabel(QWidget *parent, const Row &row)
{
    auto *label = new QLabel(QString::fromUtf8(row.caption), parent);
    // Labels show texts from the user's files: never as markup.
    label->setTextFormat(Qt::PlainText);
    if (row.kind == Kind::TitleLabel) {
        label->setFont(designFont(QStringLiteral("MS Sans Serif"), 18));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAlignment((row.kind == Kind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignVCenter);
    return label;
}

// Typed text is only ever in progress: the list then never takes it as a
// choice of the entry it matches, on Enter or when the focus leaves.
class TypedTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &, int &) const override { return Intermediate; }
};

QComboBox *makeComboBox(QWidget *parent, const Row &row)
{
    auto *combo = new QComboBox(parent);
    // Made editable through an edit area of our own, which already has a
    // completer: setEditable(true) would build a default one for it, only
    // for it to be dropped below, and the drop-down list at once rather than
    // when it is first opened.
    auto *edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    edit->setCompleter(new QCompleter(edit));
    combo->setLineEdit(edit);
    // Typed text is only shown: it neither adds entries nor completes to one.
    combo->setInsertPolicy(QComboBox::NoInsert);
    delete edit->completer();
    combo->setValidator(new TypedTextValidator(combo));
    combo->setEditText(QString::fromUtf8(row.caption));
    edit->setCursorPosition(0);
    return combo;
}

// A straight line in the text colour that fills its widget, one pixel thick.
// Filling the whole pixel, rather than stroking a pen along its middle,
// keeps it on screen at every ratio of device pixels: at 1.5 a widget can
// start half-way into a device row, and a pen's stroke there was clipped away.
class DesignLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::WindowText));
    }
};

QWidget *makeLine(QWidget *parent)
{
    auto *line = new DesignLine(parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

QWidget *makeWidget(QWidget *parent, const Row &row)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case Kind::OptionButton: {
        auto *button = new QRadioButton(caption, parent);
        button->setChecked(row.selected);
        return button;
    }
    case Kind::Frame:
        return new FrameBox(caption, parent);
    case Kind::ComboBox:
        return makeComboBox(parent, row);
    case Kind::Label:
    case Kind::CentredLabel:
    case Kind::TitleLabel:
        return makeLabel(parent, row);
    case Kind::Line:
        return makeLine(parent);
    case Kind::PictureButton: {
        auto *button = new QPushButton(parent);
        const QPixmap picture = pictureOf(QString::fromUtf8(row.name));
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.deviceIndependentSize().toSize());
        return button;
    }
    case Kind::CommandButton:
        return new QPushButton(caption, parent);
    case Kind::TextBox: {
        auto *text = new QPlainTextEdit(parent);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setTabStopDistance(kTabStopPixels);
        return text;
    }
    }
    return nullptr;
}

}  // namespace

std::span<const Row> rows()
{
    return kRows;
}

QRect pixelGeometry(const Row &row)
{
    const QRect pixels = twips::toPixels(row.left, row.top, row.width, row.height);
    if (row.kind == Kind::Line)
        return pixels.adjusted(0, 0, 1, 1);
    return pixels;
}

QHash<QByteArray, QObject *> build(QWidget *central)
{
    QHash<QByteArray, QObject *> controls;
    QHash<QByteArray, QWidget *> containers{{QByteArrayLiteral("main"), central}};
    for (const Row &row : kRows) {
        QWidget *parent = containers.value(QByteArray(row.container));
        if (!parent)
            qFatal("The layout places \"%s\" in \"%s\", which comes later or not at all",
                   row.name, row.container);
        QWidget *widget = makeWidget(parent, row);
        widget->setObjectName(QString::fromUtf8(row.name));
        widget->setGeometry(pixelGeometry(row));
        widget->setEnabled(row.enabled);
        controls.insert(QByteArray(row.name), widget);
        if (row.kind == Kind::Frame)
            containers.insert(QByteArray(row.name), widget);
    }
    for (const AccessibleName &a : kAccessibleNames) {
        auto *widget = qobject_cast<QWidget *>(controls.value(QByteArray(a.control)));
        if (!widget)
            qFatal("An accessible name is given to \"%s\", which the layout lacks", a.control);
        widget->setAccessibleName(QString::fromLatin1(a.name));
        if (a.toolTip)
            widget->setToolTip(QString::fromLatin1(a.toolTip));
    }
    return controls;
}

}  // namespace main_layout
