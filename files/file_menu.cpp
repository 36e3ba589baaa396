// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_menu.h"

#include "files/open_memory.h"
#include "record/melody_file_bounds.h"
#include "record/melody_record.h"
#include "record/text_file.h"
#include "state/main_state.h"
#include "state/platform.h"

#include <QFileInfo>

#include <new>
#include <tuple>
#include <utility>

namespace {

// A file too big for the memory left fails its command like any other.
QString outOfMemory()
{
    return QStringLiteral("not enough memory");
}

// The display fields that the record's texts above the listing fill, in the
// record's order.
template <typename State>
auto shownTexts(State &state)
{
    return std::tie(state.loopLengthText, state.timeSignatureText, state.modeText, state.keyText,
                    state.keyHeadText, state.degreeNames);
}

}  // namespace

MelodyRecord shownRecord(const MainState &state)
{
    MelodyRecord record;
    record.textsAbove() = shownTexts(state);
    record.listing = state.melodyListing.text();
    return record;
}

QByteArray melodyRecord(const MainState &state)
{
    return writeMelodyRecord(shownRecord(state));
}

bool writeMelodyFile(MainState &state, QString *error)
{
    if (!state.melodyFileInUse.isOpen())
        return false;
    try {
        return textfile::writeWholeFile(state.melodyFileInUse.path, melodyRecord(state), error);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = outOfMemory();
        return false;
    }
}

namespace {

bool saveRecord(MainState &state, Platform &platform)
{
    QString reason;
    const bool saved = writeMelodyFile(state, &reason);
    if (!saved)
        platform.showFailure(state.melodyFileInUse.path, reason);
    return saved;
}

}  // namespace

void saveMelodyAs(MainState &state, Platform &platform)
{
    const std::optional<QString> chosen = platform.saveFileName(state.fileDialog);
    if (!chosen)
        return;
    const OpenTextFile earlier = state.melodyFileInUse;
    state.saveAsPath = QFileInfo(*chosen).absoluteFilePath();
    state.printsMelodyFile = true;
    QString reason;
    bool saved = false;
    if (textfile::canCreate(state.saveAsPath, &reason)) {
        state.melodyFileInUse.path = state.saveAsPath;
        saved = saveRecord(state, platform);
    } else {
        platform.showFailure(state.saveAsPath, reason);
    }
    // A file that could not be created or written (a full disk, say) is not
    // the one Save writes to without asking, and neither is the earlier file
    // under the name that just failed; another earlier file stays current.
    if (!saved)
        state.melodyFileInUse = earlier.path == state.saveAsPath ? OpenTextFile() : earlier;
}

bool saveAsFileInUse(const MainState &state)
{
    return state.printsMelodyFile && state.melodyFileInUse.isOpen()
        && state.melodyFileInUse.path == state.saveAsPath;
}

void saveMelody(MainState &state, Platform &platform)
{
    // Save writes only the file that the last Save As named and wrote. After
    // a Save As that failed, it asks for a name again rather than overwrite
    // an earlier melody or retry the failed name unasked.
    if (saveAsFileInUse(state))
        saveRecord(state, platform);
    else
        saveMelodyAs(state, platform);
}

namespace {

void readMelodyFile(MainState &state, Platform &platform, const QString &chosen)
{
    try {
        QString reason;
        const std::optional<QByteArray> bytes = textfile::readWholeFile(chosen, &reason);
        if (!bytes) {
            platform.showFailure(chosen, reason);
            return;
        }
        if (const std::optional<QString> tooLong = openbounds::tooLongToShow(*bytes)) {
            platform.showFailure(chosen, *tooLong);
            return;
        }
        // Within the bounds, the memory left may still be too little.
        if (!openmemory::fits(*bytes)) {
            platform.showFailure(chosen, outOfMemory());
            return;
        }
        openRecord(state, *bytes);
    } catch (const std::bad_alloc &) {
        platform.showFailure(chosen, outOfMemory());
    }
}

}  // namespace

void openMelody(MainState &state, Platform &platform)
{
    const std::optional<QString> chosen = platform.openFileName(state.fileDialog);
    if (chosen)
        readMelodyFile(state, platform, *chosen);
}

void openNamedMelody(MainState &state, Platform &platform, const QString &path)
{
    state.fileDialog.fileName = QFileInfo(path).absoluteFilePath();
    readMelodyFile(state, platform, state.fileDialog.fileName);
}

void openRecord(MainState &state, QByteArrayView bytes)
{
    // What a short file does not reach stays as the window shows it.
    MelodyRecord shown;
    shown.textsAbove() = shownTexts(std::as_const(state));
    OpenedRecord opened = readMelodyRecord(bytes, std::move(shown));
    state.openedLines = std::move(opened.lines);
    shownTexts(state) = opened.record.textsAbove();
    if (opened.holdsListing)
        state.melodyListing.setText(opened.record.listing);
}
