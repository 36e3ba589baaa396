// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_layout.h"

#include "ui/artwork.h"
#include "ui/design_font.h"
#include "ui/frame_box.h"
#include "ui/twips.h"

#include "core/version.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace main_layout {

namespace {

using K = Kind;
using C = MainControls;

// Narrow enough that "Note", a TAB and "Duration" share one line.
constexpr int kTabStopPixels = 32;

// The object names are the window design's own, misspellings included
// ("cmbBottem", "lblBottemNum", and "mnucrap" in the menu table): they are
// kept on purpose, since tests and the design find the controls by them.
// clang-format off
constexpr std::array kRows = std::to_array<Row>({
    {"optManual",    K::OptionButton,  "main",    "Manual",              480,  120,  855,  255, true,  true,  &C::manualSettings},
    {"optAutomatic", K::OptionButton,  "main",    "Automatic",          1920,  120, 1095,  255, true,  false, &C::automaticSettings},
    {"manMel",       K::Frame,         "main",    "Manual Melody",       120,  480, 3735, 3735, true,  false, &C::manualMelodyFrame},
    {"nInLoop",      K::Frame,         "manMel",  "Notes in the Loop",   480,  240, 2775,  855, true,  false, &C::loopLengthFrame},
    {"cmbTop",       K::ComboBox,      "nInLoop", "# of Notes",          240,  360, 1095,  315, true,  false, &C::loopLengthList},
    {"optMLoop",     K::OptionButton,  "nInLoop", "Manual",             1560,  240,  975,  255, true,  true,  &C::manualLoopLength},
    {"optRLoop",     K::OptionButton,  "nInLoop", "Random",             1560,  480,  975,  255, true,  false, &C::randomLoopLength},
    {"timSig",       K::Frame,         "manMel",  "Time Signature",      480, 1080, 2775,  855, true,  false, &C::timeSignatureFrame},
    {"cmbBottem",    K::ComboBox,      "timSig",  "Time Signature",      120,  360, 1455,  315, true,  false, &C::timeSignatureList},
    {"optMan",       K::OptionButton,  "timSig",  "Manual",             1680,  240,  975,  255, true,  true,  &C::manualTimeSignature},
    {"optRan",       K::OptionButton,  "timSig",  "Random",             1680,  480,  975,  255, true,  false, &C::randomTimeSignature},
    {"mode",         K::Frame,         "manMel",  "Mode",                480, 1920, 2775,  855, true,  false, &C::modeFrame},
    {"cmbMode",      K::ComboBox,      "mode",    "Mode",                240,  360, 1095,  315, true,  false, &C::modeList},
    {"optMM",        K::OptionButton,  "mode",    "Manual",             1560,  240, 1095,  255, true,  true,  &C::manualMode},
    {"optMR",        K::OptionButton,  "mode",    "Random",             1560,  480,  975,  255, true,  false, &C::randomMode},
    {"key",          K::Frame,         "manMel",  "Key",                 480, 2760, 2775,  855, true,  false, &C::keyFrame},
    {"cmbKey",       K::ComboBox,      "key",     "Key",                 240,  360,  975,  315, true,  false, &C::keyList},
    {"optMK",        K::OptionButton,  "key",     "Manual",             1560,  240, 1095,  255, true,  true,  &C::manualKey},
    {"optRK",        K::OptionButton,  "key",     "Random",             1560,  480, 1095,  255, true,  false, &C::randomKey},
    {"Frame5",       K::Frame,         "main",    "Melody Storage",      120, 4320, 3735,  615, true,  false, &C::melodyStorageFrame},
    {"lblTopNum",    K::Label,         "Frame5",  "",                    240,  240,  495,  255, true,  false, &C::loopLengthText},
    {"lblBottemNum", K::Label,         "Frame5",  "",                    960,  240,  495,  255, true,  false, &C::timeSignatureText},
    {"lblModeVal",   K::Label,         "Frame5",  "",                   1680,  240,  855,  255, true,  false, &C::modeText},
    {"lblKeyVal",    K::Label,         "Frame5",  "",                   2760,  240,  615,  255, true,  false, &C::keyText},
    {"Label1",       K::TitleLabel,    "main",    TUNOVO_CAPTION,        120, 5040, 3735,  375, true,  false, &C::title},
    {"Frame1",       K::Frame,         "main",    "Play Controls",       120, 5520, 3735,  735, true,  false, &C::playControlsFrame},
    {"Line1",        K::Line,          "Frame1",  "",                    120,  240,  960,    0, true,  false, &C::lineBeforePlay},
    {"cmdPlay",      K::PictureButton, "Frame1",  "",                   1200,  240,  375,  375, true,  false, &C::play},
    {"Line2",        K::Line,          "Frame1",  "",                   1800,  240,    0,  360, true,  false, &C::lineBeforePause},
    {"Command1",     K::PictureButton, "Frame1",  "",                   2040,  240,  375,  375, true,  false, &C::pause},
    {"Line3",        K::Line,          "Frame1",  "",                   2640,  240,    0,  360, true,  false, &C::lineBeforeStop},
    {"Command5",     K::PictureButton, "Frame1",  "",                   2880,  240,  375,  375, false, false, &C::stop},
    {"Frame6",       K::Frame,         "main",    "Key Notes",          3960,  120, 1695, 4575, true,  false, &C::keyNotesFrame},
    {"lblKeyHead",   K::CentredLabel,  "Frame6",  "",                    600,  240,  615,  255, true,  false, &C::keyHead},
    {"cmdRoot",      K::CommandButton, "Frame6",  "Root",                120,  720,  735,  255, true,  false, &C::rootCommand},
    {"lblnote0",     K::Label,         "Frame6",  "",                    960,  720,  615,  255, true,  false, &C::rootName},
    {"cmd2nd",       K::CommandButton, "Frame6",  "2nd",                 120, 1200,  735,  255, true,  false, &C::secondCommand},
    {"lblnote1",     K::Label,         "Frame6",  "",                    960, 1200,  615,  255, true,  false, &C::secondName},
    {"cmd3rd",       K::CommandButton, "Frame6",  "3rd",                 120, 1680,  735,  255, true,  false, &C::thirdCommand},
    {"lblnote2",     K::Label,         "Frame6",  "",                    960, 1680,  615,  255, true,  false, &C::thirdName},
    {"cmd4th",       K::CommandButton, "Frame6",  "4th",                 120, 2160,  735,  255, true,  false, &C::fourthCommand},
    {"lblnote3",     K::Label,         "Frame6",  "",                    960, 2160,  615,  255, true,  false, &C::fourthName},
    {"cmd5th",       K::CommandButton, "Frame6",  "5th",                 120, 2640,  735,  255, true,  false, &C::fifthCommand},
    {"lblnote4",     K::Label,         "Frame6",  "",                    960, 2640,  615,  255, true,  false, &C::fifthName},
    {"cmd6th",       K::CommandButton, "Frame6",  "6th",                 120, 3120,  735,  255, true,  false, &C::sixthCommand},
    {"lblnote5",     K::Label,         "Frame6",  "",                    960, 3120,  615,  255, true,  false, &C::sixthName},
    {"cmd7th",       K::CommandButton, "Frame6",  "7th",                 120, 3600,  735,  255, true,  false, &C::seventhCommand},
    {"lblnote6",     K::Label,         "Frame6",  "",                    960, 3600,  615,  255, true,  false, &C::seventhName},
    {"cmdOctave",    K::CommandButton, "Frame6",  "Octave",              120, 4080,  735,  255, true,  false, &C::octaveCommand},
    {"lblnote7",     K::Label,         "Frame6",  "",                    960, 4080,  615,  255, true,  false, &C::octaveName},
    {"Frame7",       K::Frame,         "main",    "Display Options",    3960, 4800, 1695, 1455, true,  false, &C::displayOptionsFrame},
    {"optQurtNo",    K::OptionButton,  "Frame7",  "Quarter Notes",       120,  360, 1455,  255, true,  false, &C::quarterNotesOption},
    {"optHalfNo",    K::OptionButton,  "Frame7",  "Half Notes",          120,  720, 1335,  255, true,  false, &C::halfNotesOption},
    {"optWholeNo",   K::OptionButton,  "Frame7",  "Whole Notes",         120, 1080, 1455,  195, true,  false, &C::wholeNotesOption},
    {"Text1",        K::TextBox,       "main",    "Note\tDuration\r\n", 5760,  240, 1695, 6075, true,  false, &C::melodyListing},
});
// clang-format on

// Names for assistive tools where the caption alone does not say what a
// control is: the settings' Manual/Random pairs all read alike, and the
// picture buttons and the listing have no caption.
struct AccessibleName {
    // A pointer to the MainControls field of the control that is named. namesAControl below
    // requires it to equal some row's member.
    Member control;
    // Read with fromLatin1, so it must hold Latin-1 text.
    const char *name;
    // When this is null, build leaves the control's tool tip as it was.
    const char *toolTip;  // for controls that show only a picture
};

// Applied once in build, after every row's widget has been made, so the order here has no effect.
// Controls not listed get no accessible name from this table.
constexpr auto kAccessibleNames = std::to_array<AccessibleName>({
    {&C::manualSettings, "Settings: Manual", nullptr},
    {&C::automaticSettings, "Settings: Automatic", nullptr},
    {&C::loopLengthList, "Loop length", nullptr},
    {&C::manualLoopLength, "Loop length: Manual", nullptr},
    {&C::randomLoopLength, "Loop length: Random", nullptr},
    {&C::timeSignatureList, "Time signature", nullptr},
    {&C::manualTimeSignature, "Time signature: Manual", nullptr},
    {&C::randomTimeSignature, "Time signature: Random", nullptr},
    {&C::modeList, "Mode", nullptr},
    {&C::manualMode, "Mode: Manual", nullptr},
    {&C::randomMode, "Mode: Random", nullptr},
    {&C::keyList, "Key", nullptr},
    {&C::manualKey, "Key: Manual", nullptr},
    {&C::randomKey, "Key: Random", nullptr},
    {&C::play, "Play", "Play"},
    {&C::pause, "Pause", "Pause"},
    {&C::stop, "Stop", "Stop"},
    {&C::melodyListing, "Melody listing", nullptr},
    {&C::loopLengthText, "Stored loop length", nullptr},
    {&C::timeSignatureText, "Stored time signature", nullptr},
    {&C::modeText, "Stored mode", nullptr},
    {&C::keyText, "Stored key", nullptr},
    {&C::keyHead, "Key head", nullptr},
    {&C::rootName, "Root name", nullptr},
    {&C::secondName, "2nd name", nullptr},
    {&C::thirdName, "3rd name", nullptr},
    {&C::fourthName, "4th name", nullptr},
    {&C::fifthName, "5th name", nullptr},
    {&C::sixthName, "6th name", nullptr},
    {&C::seventhName, "7th name", nullptr},
    {&C::octaveName, "Octave name", nullptr},
});

// --- What the compiler checks of the tables -------------------------------

template <class Widget>
constexpr bool keeps(const Member &member)
{
    // Member is a variant of pointers to MainControls fields of differing widget classes. The
    // match is on the exact alternative, so a QRadioButton field does not count as a QWidget
    // field.
    return std::holds_alternative<Widget *MainControls::*>(member);
}

// A row's widget is kept in a member of the class that its kind makes.
constexpr bool memberFitsKind(const Row &row)
{
    // A kind outside the listed values reaches the final return false, so a row with such a kind
    // fails the static_assert below.
    switch (row.kind) {
    case Kind::OptionButton: return keeps<QRadioButton>(row.member);
    case Kind::Frame: return keeps<QGroupBox>(row.member);
    case Kind::ComboBox: return keeps<QComboBox>(row.member);
    case Kind::Label:
    case Kind::CentredLabel:
    case Kind::TitleLabel: return keeps<QLabel>(row.member);
    // Line rows need a plain QWidget field, because makeLine hands back its DesignLine only as a
    // QWidget.
    case Kind::Line: return keeps<QWidget>(row.member);
    case Kind::PictureButton:
    case Kind::CommandButton: return keeps<QPushButton>(row.member);
    case Kind::TextBox: return keeps<QPlainTextEdit>(row.member);
    }
    return false;
}
// Checked while compiling. A row whose kind and field disagree stops the build, instead of letting
// the static_cast in keep produce a pointer of the wrong class at run time.
static_assert(std::ranges::all_of(kRows, memberFitsKind), "a row's member has another class than its kind makes");

// Runs only at compile time, so comparing each pair of rows costs nothing when the program runs.
constexpr bool everyMemberFilledOnce()
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Two rows with the same member would both write that field in build, and the first
            // widget would be lost from MainControls.
            if (kRows[j].member == kRows[i].member)
                return false;
        }
    }
    // The struct holds nothing but widget pointers, so its size counts them.
    return kRows.size() * sizeof(QWidget *) == sizeof(MainControls);
}
// With no repeated member and one row per field, build sets every field of MainControls, and none
// keeps the null it starts with.
static_assert(everyMemberFilledOnce(), "each member of MainControls is the widget of exactly one row");

// An entry must hold the same alternative and field as some row, or widgetOf in build would return
// a field no row fills.
constexpr bool namesAControl(const AccessibleName &a)
{
    // Variant equality compares first which alternative is held, then the pointer, so the same
    // field seen through another widget class would not match.
    return std::ranges::any_of(kRows, [&](const Row &row) { return row.member == a.control; });
}
static_assert(std::ranges::all_of(kAccessibleNames, namesAControl));

// Where each row's widget goes: the row of its frame, or kInMain.
constexpr int kInMain = -1;
// Marks a row whose container names no earlier frame. The static_assert below rejects any such
// row, so build never uses it as an index into made.
constexpr int kNoContainer = -2;
// Evaluated at compile time. Only rows above the current one are searched, so a frame must come
// before the widgets it holds. That way the frame's widget already exists when build needs it as a
// parent. For example, cmbTop names "nInLoop", which is row 3, so its entry is 3. nInLoop itself
// names "manMel", which gives row 2.
constexpr auto kContainerRows = [] {
    std::array<int, kRows.size()> container{};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const std::string_view name = kRows[i].container;
        container[i] = name == "main" ? kInMain : kNoContainer;
        for (std::size_t j = 0; j < i; ++j) {
            // Only Frame rows can contain. A container that names a label or a button stays
            // unresolved. When two earlier frames share a name, the later one wins, because the
            // loop keeps the last match.
            if (kRows[j].kind == Kind::Frame && name == kRows[j].name)
                container[i] = int(j);
        }
    }
    return container;
}();
static_assert(std::ranges::none_of(kContainerRows, [](int row) { return row == kNoContainer; }),
              "a row's container is main or a frame above it");

// --- Making the widgets -----------------------------------------------------

QPixmap pictureOf(const Member &member)
{
    // The picture comes from the field: each comparison wraps the field pointer in a Member, so it
    // uses variant equality. Any picture button other than play and pause gets the stop picture.
    if (member == Member(&C::play))
        return artwork::playPicture();
    if (member == Member(&C::pause))
        return artwork::pausePicture();
    return artwork::stopPicture();
}

QLabel *makeLabel(QWidget *parent, const Row &row)
{
    // Captions are stored as UTF-8 bytes. Most label rows have an empty caption.
    auto *label = new QLabel(QString::fromUtf8(row.caption), parent);
    // Labels show texts from the user's files: never as markup.
    label->setTextFormat(Qt::PlainText);
    if (row.kind == Kind::TitleLabel) {
        // designFont turns the 18 points into qRound(18 * 96 / 72) = 24 pixels, so the title keeps
        // its size against the twip layout on any screen.
        label->setFont(designFont(QStringLiteral("MS Sans Serif"), 18));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    // Every label but the title gets a sunken panel border one pixel wide. The title returned
    // above has none.
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    // All framed labels are centred vertically. Only CentredLabel rows, such as the key head, are
    // also centred across.
    label->setAlignment((row.kind == Kind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignVCenter);
    return label;
}

// Typed text is only ever in progress: the list then never takes it as a
// choice of the entry it matches, on Enter or when the focus leaves.
class TypedTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Neither argument is changed, so the text and cursor stay as typed, with no fix-up.
    State validate(QString &, int &) const override { return Intermediate; }
};

// The row's caption goes in only as edit text. No list entry is added here.
QComboBox *makeComboBox(QWidget *parent, const Row &row)
{
    auto *combo = new QComboBox(parent);
    // Made editable through an edit area of our own, which already has a
    // completer: setEditable(true) would build a default one for it, only
    // for it to be dropped below, and the drop-down list at once rather than
    // when it is first opened.
    auto *edit = new QLineEdit(combo);
    // The edit area is given the combo's palette before it is attached, so its colours match the
    // combo's.
    edit->setPalette(combo->palette());
    edit->setCompleter(new QCompleter(edit));
    combo->setLineEdit(edit);
    // Typed text is only shown: it neither adds entries nor completes to one.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Deleted only after setLineEdit has run with a completer present. Deleting it earlier would
    // let the combo build its own default one, which this avoids.
    delete edit->completer();
    // The combo passes the validator on to its line edit. The combo is the validator's parent, so
    // the validator lives as long as the combo.
    combo->setValidator(new TypedTextValidator(combo));
    combo->setEditText(QString::fromUtf8(row.caption));
    // Setting the text leaves the cursor at its end. Moving it to 0 shows the start of a caption
    // that is wider than the field.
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
        // A vertical line's row is 0 twips wide, and pixelGeometry adds a pixel, so rect() is
        // exactly one pixel across.
        painter.fillRect(rect(), palette().brush(QPalette::WindowText));
    }
};

QWidget *makeLine(QWidget *parent)
{
    auto *line = new DesignLine(parent);
    // Clicks pass through the line to whatever lies beneath it, so a line drawn over a frame
    // blocks nothing.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// The null at the end is reached only for a kind outside the enum's values. memberFitsKind rejects
// any such row while compiling, so build never receives a null.
QWidget *makeWidget(QWidget *parent, const Row &row)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case Kind::OptionButton: {
        auto *button = new QRadioButton(caption, parent);
        // Each group has at most one row starting selected. The Display Options buttons all start
        // unchecked.
        button->setChecked(row.selected);
        return button;
    }
    case Kind::Frame:
        // FrameBox is a QGroupBox, which is the class memberFitsKind requires of Frame rows.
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
        const QPixmap picture = pictureOf(row.member);
        button->setIcon(QIcon(picture));
        // The icon size is taken in device-independent pixels: a 50 by 50 pixmap with a device
        // pixel ratio of 2 is shown at 25 by 25, not doubled.
        button->setIconSize(picture.deviceIndependentSize().toSize());
        return button;
    }
    case Kind::CommandButton:
        return new QPushButton(caption, parent);
    case Kind::TextBox: {
        auto *text = new QPlainTextEdit(parent);
        // The vertical bar is always there, so the text area's width does not change as the
        // listing grows past the box.
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The box's width is fixed by its row, and its lines are never scrolled sideways.
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab stops every 32 pixels let "Note", a TAB and "Duration" fit on one line.
        text->setTabStopDistance(kTabStopPixels);
        return text;
    }
    }
    return nullptr;
}

// Called through std::visit, which makes one copy of this function for each widget class in
// Member, with Widget taken from the field's own type.
template <class Widget>
void keep(MainControls &controls, Widget *MainControls::*field, QWidget *widget)
{
    // The row's kind made a widget of this class, as the compiler checked.
    controls.*field = static_cast<Widget *>(widget);
}

// Returns whichever field the variant points at, as a QWidget. It is null while build has not yet
// filled that field.
QWidget *widgetOf(const MainControls &controls, const Member &member)
{
    return std::visit([&](auto field) -> QWidget * { return controls.*field; }, member);
}

}  // namespace

std::span<const Row> rows()
{
    // The span covers the constexpr table, which lasts for the whole run, so callers may keep it.
    return kRows;
}

QRect pixelGeometry(const Row &row)
{
    // Twips become pixels through twips::toPixels.
    const QRect pixels = twips::toPixels(row.left, row.top, row.width, row.height);
    // Line rows have a zero width or height. Line2 is 0 by 360 twips, and Line1 is 960 by 0. The
    // added pixel turns each into a strip one pixel thick.
    if (row.kind == Kind::Line)
        return pixels.adjusted(0, 0, 1, 1);
    return pixels;
}

MainControls build(QWidget *central)
{
    // Value-initialised, so every field is null until its row fills it.
    MainControls controls{};
    // made[i] is the widget of row i. A child's container row is always below i, so its entry is
    // already set.
    std::array<QWidget *, kRows.size()> made{};
    // Option buttons that share a container exclude each other.
    std::array<QButtonGroup *, kRows.size()> frameGroups{};
    // The two settings buttons directly in the main window share one group. Each frame's buttons
    // get the group stored at that frame's row. For example, optMLoop and optRLoop both sit in row
    // 3's group, so choosing Random unchecks Manual in that frame only.
    QButtonGroup *mainGroup = nullptr;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row &row = kRows[i];
        const int container = kContainerRows[i];
        // A row's left and top are in its container's coordinates, so each widget is placed inside
        // its parent frame or the central widget.
        QWidget *parent = container == kInMain ? central : made[container];
        // The widget is owned by its Qt parent. Only pointers to it go into MainControls.
        QWidget *widget = makeWidget(parent, row);
        widget->setObjectName(QString::fromUtf8(row.name));
        widget->setGeometry(pixelGeometry(row));
        // Of all the rows, only the stop button starts disabled.
        widget->setEnabled(row.enabled);
        if (row.kind == Kind::OptionButton) {
            QButtonGroup *&group = container == kInMain ? mainGroup : frameGroups[container];
            // A group is made on the first option button of a container. It is parented to that
            // container, so it goes away with it.
            if (!group)
                group = new QButtonGroup(parent);
            // The cast is sound because makeWidget makes a QRadioButton for every OptionButton
            // row.
            group->addButton(static_cast<QRadioButton *>(widget));
        }
        // The visit picks keep's widget class from the field's type, so each widget lands in the
        // field its row names.
        std::visit([&](auto field) { keep(controls, field, widget); }, row.member);
        made[i] = widget;
    }
    // Run after the loop, when every field is filled, because an entry may name any control
    // regardless of its row's order.
    for (const AccessibleName &a : kAccessibleNames) {
        QWidget *widget = widgetOf(controls, a.control);
        // The names and tips are read as Latin-1, matching how the table is declared.
        widget->setAccessibleName(QString::fromLatin1(a.name));
        if (a.toolTip)
            widget->setToolTip(QString::fromLatin1(a.toolTip));
    }
    // Only pointers are returned. The widgets belong to central and its children.
    return controls;
}

void forEachControl(const MainControls &controls, const std::function<void(QWidget *)> &visit)
{
    // Widgets are visited in table order, so every frame comes before the controls it holds.
    for (const Row &row : kRows)
        visit(widgetOf(controls, row.member));
}

}  // namespace main_layout
