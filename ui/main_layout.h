// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <array>
#include <functional>
#include <span>
#include <variant>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The main window's widgets, as the layout made them: every row of the
// layout table fills one member (checked when the table is compiled).
struct MainControls {
    // Settings panel
    QRadioButton *manualSettings, *automaticSettings;
    QGroupBox *manualMelodyFrame, *loopLengthFrame, *timeSignatureFrame, *modeFrame, *keyFrame;
    QComboBox *loopLengthList, *timeSignatureList, *modeList, *keyList;
    QRadioButton *manualLoopLength, *randomLoopLength;
    QRadioButton *manualTimeSignature, *randomTimeSignature;
    QRadioButton *manualMode, *randomMode;
    QRadioButton *manualKey, *randomKey;
    // Melody Storage
    QGroupBox *melodyStorageFrame;
    QLabel *loopLengthText, *timeSignatureText, *modeText, *keyText;
    QLabel *title;  // the program's name and version
    // Play Controls: the buttons, with lines that lead to and part them
    QGroupBox *playControlsFrame;
    QPushButton *play, *pause, *stop;
    QWidget *lineBeforePlay, *lineBeforePause, *lineBeforeStop;
    // Key Notes: the key, then a command and a name for each degree
    QGroupBox *keyNotesFrame;
    QLabel *keyHead;
    QPushButton *rootCommand, *secondCommand, *thirdCommand, *fourthCommand, *fifthCommand,
        *sixthCommand, *seventhCommand, *octaveCommand;
    QLabel *rootName, *secondName, *thirdName, *fourthName, *fifthName, *sixthName, *seventhName,
        *octaveName;
    // Display Options
    QGroupBox *displayOptionsFrame;
    QRadioButton *quarterNotesOption, *halfNotesOption, *wholeNotesOption;
    QPlainTextEdit *melodyListing;

    // Root to octave.
    std::array<QPushButton *, 8> degreeCommands() const
    {
        return {rootCommand, secondCommand, thirdCommand, fourthCommand,
                fifthCommand, sixthCommand, seventhCommand, octaveCommand};
    }
    std::array<QLabel *, 8> degreeNames() const
    {
        return {rootName, secondName, thirdName, fourthName,
                fifthName, sixthName, seventhName, octaveName};
    }
};

// The main window's controls: what each is, where it sits and how it looks
// when the window is created. Positions and sizes are in twips, measured from
// the top-left corner of the container's inside (see twips.h).
namespace main_layout {

enum class Kind {
    OptionButton,
    Frame,
    ComboBox,
    Label,          // single border
    CentredLabel,   // single border, text centred
    TitleLabel,     // no border, text centred, large font
    Line,
    PictureButton,
    CommandButton,
    TextBox,        // multi-line, vertical scroll bar
};

// The member of MainControls that keeps a row's widget, of the class that
// the row's kind makes (a line is a plain widget).
using Member = std::variant<QRadioButton *MainControls::*, QGroupBox *MainControls::*,
                            QComboBox *MainControls::*, QLabel *MainControls::*,
                            QPushButton *MainControls::*, QPlainTextEdit *MainControls::*,
                            QWidget *MainControls::*>;

struct Row {
    const char *name;
    Kind kind;
    const char *container;
    const char *caption;
    // For a line: left and top are its start, width and height run to its end.
    int left, top, width, height;
    bool enabled;
    bool selected;  // option buttons only
    Member member;
};

inline constexpr int kInsideWidth = 7605;
inline constexpr int kInsideHeight = 6375;
inline constexpr int kScreenLeft = 4080;
inline constexpr int kScreenTop = 3120;

std::span<const Row> rows();

// The widget's geometry in pixels; a line covers its end point as well.
QRect pixelGeometry(const Row &row);

// Creates every control under its container, with central as "main".
MainControls build(QWidget *central);

// Calls visit for every widget of the layout.
void forEachControl(const MainControls &controls, const std::function<void(QWidget *)> &visit);

}  // namespace main_layout
