// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/duration.h"
#include "core/listing.h"
#include "core/loop_length.h"
#include "core/modes.h"
#include "core/random.h"
#include "state/controls.h"
#include "state/platform.h"

#include <QString>
#include <QStringList>

#include <array>

// A text file that a command keeps as its current output. Writing goes through
// a save file each time, so "open" only means that a file has been chosen.
struct OpenTextFile {
    QString path;  // absolute path, empty for none
    bool isOpen() const { return !path.isEmpty(); }
};

// Slot positions 0 to 4 times the longest loop; a Normal melody of N notes
// writes the first N.
inline constexpr int kSlotCount = 4 * kMaxLoopLength + 1;

// The whole working state of the main window. Widgets show it; commands read
// and change it directly.
struct MainState {
    // --- The commands' working values --------------------------------------
    qint16 nextSlot = 0;          // the slot that the next degree command writes
    Duration currentDuration = Duration::None;
    // Set by Save As, cleared by Print: Print and Print Preview show the
    // melody file that Save As wrote rather than the report.
    bool printsMelodyFile = false;
    QString reportFileName;       // the report's scratch file, "tn.Dat"
    QString saveAsPath;           // the file name taken by the last Save As
    // The last Normal melody, slot by slot, for Reduce: note texts, durations
    // and listing entries.
    std::array<QString, kSlotCount> slotNotes;
    std::array<Duration, kSlotCount> slotDurations{};
    std::array<QString, kSlotCount> slotEntries;
    // Listing entries of the loop, positions 1 to N.
    std::array<QString, kMaxLoopLength + 1> kestrianLoop;
    modes::Steps modeSteps{};  // semitones from each degree to the next
    std::array<QString, 12> chromaticNames;
    QStringList openedLines;  // lines of the file read by the last Open
    OpenTextFile reportFile;
    OpenTextFile melodyFileInUse;  // the file Save writes, once Save As has named it

    RandomGenerator random;
    FileDialogSettings fileDialog;

    // --- What the Melody Storage and Key Notes frames show -----------------
    QString loopLengthText;
    QString timeSignatureText;
    QString modeText;
    QString keyText;
    QString keyHeadText;                 // the key, above the degree names
    std::array<QString, 8> degreeNames;  // root to octave
    Listing melodyListing;

    // --- Settings panel ---------------------------------------------------
    OptionButton manualSettings{true};
    OptionButton automaticSettings;
    ComboBox loopLengthList{{}, -1, QStringLiteral("# of Notes")};
    ComboBox timeSignatureList{{}, -1, QStringLiteral("Time Signature")};
    ComboBox modeList{{}, -1, QStringLiteral("Mode")};
    ComboBox keyList{{}, -1, QStringLiteral("Key")};
    OptionButton manualLoopLength{true}, randomLoopLength;
    OptionButton manualTimeSignature{true}, randomTimeSignature;
    OptionButton manualMode{true}, randomMode;
    OptionButton manualKey{true}, randomKey;
    Control manualMelodyFrame, loopLengthFrame, timeSignatureFrame, modeFrame, keyFrame;

    // --- Key Notes and Display Options ------------------------------------
    std::array<Control, 8> degreeCommands;  // root to octave
    OptionButton quarterNotesOption, halfNotesOption, wholeNotesOption;

    // --- Menu items whose check mark or enabled flag commands change -------
    MenuItem quarterNotesItem{true}, halfNotesItem, wholeNotesItem, randomDurationsItem,
        manualDurationsItem;
    MenuItem normalStyleItem{true}, kestrianStyleItem;
    MenuItem reduceItem;
};
