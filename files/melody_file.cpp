// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/melody_file.h"

#include "core/main_state.h"
#include "core/platform.h"
#include "files/code_page.h"
#include "files/line_reader.h"
#include "files/melody_file_bounds.h"
#include "files/record_text.h"
#include "files/text_file.h"

#include <QFileInfo>

#include <array>
#include <new>
#include <utility>

namespace {

using listing::kCrLf;

const QString kEnd = QStringLiteral("end");

// A file too big for the memory left fails its command like any other.
QString outOfMemory()
{
    return QStringLiteral("not enough memory");
}


QStringList trimmedLines(QByteArrayView bytes)
{
    QStringList lines;
    LineReader reader(bytes);
    QByteArrayView line;
    while (reader.next(line))
        lines.append(codepage::decode(trimBlanks(line)));
    return lines;
}

}  // namespace

QByteArray melodyRecord(const MainState &state)
{
    QString text = recordtext::settingsLines(state);
    text += state.keyHeadText + kCrLf;
    for (const QString &name : state.degreeNames)
        text += name + kCrLf;
    text += recordtext::melodyHeading();
    text += state.melodyListing.text() + kCrLf + kEnd + kCrLf;
    return codepage::encode(text);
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

void saveAs(MainState &state, Platform &platform)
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

void save(MainState &state, Platform &platform)
{
    // Save writes only the file that the last Save As named and wrote. After
    // a Save As that failed, it asks for a name again rather than overwrite
    // an earlier melody or retry the failed name unasked.
    if (saveAsFileInUse(state))
        saveRecord(state, platform);
    else
        saveAs(state, platform);
}

void open(MainState &state, Platform &platform)
{
    const std::optional<QString> chosen = platform.openFileName(state.fileDialog);
    if (!chosen)
        return;
    try {
        QString reason;
        const std::optional<QByteArray> bytes = textfile::readWholeFile(*chosen, &reason);
        if (!bytes) {
            platform.showFailure(*chosen, reason);
            return;
        }
        if (const std::optional<QString> tooLong = openbounds::tooLongToShow(*bytes)) {
            platform.showFailure(*chosen, *tooLong);
            return;
        }
        openRecord(state, *bytes);
    } catch (const std::bad_alloc &) {
        platform.showFailure(*chosen, outOfMemory());
    }
}

void openRecord(MainState &state, QByteArrayView bytes)
{
    state.openedLines = trimmedLines(bytes);
    const QStringList &lines = state.openedLines;

    // A short file fills the fields in this order up to its last line.
    const std::array<std::pair<QString *, int>, 13> fields = {{
        {&state.loopLengthText, 4},
        {&state.timeSignatureText, 8},
        {&state.modeText, 12},
        {&state.keyText, 16},
        {&state.keyHeadText, 20},
        {&state.degreeNames[0], 21},
        {&state.degreeNames[1], 22},
        {&state.degreeNames[2], 23},
        {&state.degreeNames[3], 24},
        {&state.degreeNames[4], 25},
        {&state.degreeNames[5], 26},
        {&state.degreeNames[6], 27},
        {&state.degreeNames[7], 28},
    }};
    for (const auto &[field, line] : fields) {
        if (line >= lines.size())
            return;
        *field = lines.at(line);
    }

    QString listing = QStringLiteral(" ");
    for (qsizetype k = recordtext::kFirstListingLine; k < lines.size() && lines.at(k) != kEnd; ++k) {
        listing += lines.at(k);
        listing += kCrLf;
    }
    state.melodyListing.setText(listing);
}
