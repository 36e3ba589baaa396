// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/listing.h"
#include "core/platform.h"
#include "core/random.h"

#include <QString>
#include <QStringList>

#include <array>

// A text file that a command keeps as its current output. Writing goes through
// a save file each time, so "open" only means that a file has been chosen.
struct OpenTextFile {
    QString path;  // absolute path, empty for none
    bool isOpen() const { return !path.isEmpty(); }
};

// The whole working state of the main window. Widgets show it; commands read
// and change it directly. Display fields carry the names of their controls.
struct MainState {
    // --- The window's own variables ---------------------------------------
    qint16 rVal = 0;         // last draw of drawRandom
    qint16 npVal = 0;        // slot that the next degree command writes
    qint16 dur = 0;          // current duration: 1, 2 or 4; 0 until first chosen
    qint16 saveStat = 0;     // -1 while a Save As file is the current melody file
    QString filnam;          // scratch report file name
    QString filNam2;         // file name taken by the last Save As
    qint16 degreeIndex = 0;  // degree name, 1 to 7, that printnote writes
    std::array<QString, 65> melNotes;
    std::array<QString, 17> loopEntries;  // Kestrian loop, positions 1 to N
    std::array<qint16, 65> slotDurs{};
    std::array<QString, 65> slotEntries;
    std::array<qint16, 7> modeSteps{};
    std::array<QString, 12> noteNames;
    QStringList fileLines;  // lines of the file read by the last Open
    OpenTextFile scratchStream;
    OpenTextFile melodyStream;

    RandomGenerator random;
    FileDialogSettings CommonDialog1;

    // --- Display fields: texts --------------------------------------------
    QString lblTopNum;     // loop length
    QString lblBottemNum;  // time signature
    QString lblModeVal;
    QString lblKeyVal;
    QString lblKeyHead;
    std::array<QString, 8> lblnote;  // lblnote0 (root) to lblnote7 (octave)
    Listing Text1;

    // --- Settings panel ---------------------------------------------------
    OptionButton optManual{true};
    OptionButton optAutomatic;
    ComboBox cmbTop{{}, -1, QStringLiteral("# of Notes")};
    ComboBox cmbBottem{{}, -1, QStringLiteral("Time Signature")};
    ComboBox cmbMode{{}, -1, QStringLiteral("Mode")};
    ComboBox cmbKey{{}, -1, QStringLiteral("Key")};
    OptionButton optMLoop{true}, optRLoop;
    OptionButton optMan{true}, optRan;
    OptionButton optMM{true}, optMR;
    OptionButton optMK{true}, optRK;
    Control manMel, nInLoop, timSig, mode, key;  // frames

    // --- Key Notes and Display Options ------------------------------------
    Control cmdRoot, cmd2nd, cmd3rd, cmd4th, cmd5th, cmd6th, cmd7th, cmdOctave;
    OptionButton optQurtNo, optHalfNo, optWholeNo;

    // --- Menu items whose check mark or enabled flag commands change -------
    MenuItem mnuQurtNo{true}, mnuHalfNo, mnuWholeNo, mnuRanPic, mnuManual;
    MenuItem mnunormal{true}, mnukestrian;
    MenuItem mnuReduc;

    // The eight degree commands, root to octave.
    std::array<Control *, 8> degreeCommands()
    {
        return {&cmdRoot, &cmd2nd, &cmd3rd, &cmd4th, &cmd5th, &cmd6th, &cmd7th, &cmdOctave};
    }
    std::array<const Control *, 8> degreeCommands() const
    {
        return {&cmdRoot, &cmd2nd, &cmd3rd, &cmd4th, &cmd5th, &cmd6th, &cmd7th, &cmdOctave};
    }
};
