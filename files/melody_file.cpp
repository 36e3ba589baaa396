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
    text += state.lblKeyHead + kCrLf;
    for (const QString &name : state.lblnote)
        text += name + kCrLf;
    text += recordtext::melodyHeading();
    text += state.Text1.text() + kCrLf + kEnd + kCrLf;
    return codepage::encode(text);
}

bool savestuff1(MainState &state, QString *error)
{
    if (!state.melodyStream.isOpen())
        return false;
    try {
        return textfile::writeWholeFile(state.melodyStream.path, melodyRecord(state), error);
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
    const bool saved = savestuff1(state, &reason);
    if (!saved)
        platform.showFailure(state.melodyStream.path, reason);
    return saved;
}

}  // namespace

void saveAs(MainState &state, Platform &platform)
{
    const std::optional<QString> chosen = platform.saveFileName(state.CommonDialog1);
    if (!chosen)
        return;
    const OpenTextFile earlier = state.melodyStream;
    state.filNam2 = QFileInfo(*chosen).absoluteFilePath();
    state.saveStat = -1;
    QString reason;
    bool saved = false;
    if (textfile::canCreate(state.filNam2, &reason)) {
        state.melodyStream.path = state.filNam2;
        saved = saveRecord(state, platform);
    } else {
        platform.showFailure(state.filNam2, reason);
    }
    // A file that could not be created or written (a full disk, say) is not
    // the one Save writes to without asking, and neither is the earlier file
    // under the name that just failed; another earlier file stays current.
    if (!saved)
        state.melodyStream = earlier.path == state.filNam2 ? OpenTextFile() : earlier;
}

bool saveAsFileInUse(const MainState &state)
{
    return state.saveStat == -1 && state.melodyStream.isOpen()
        && state.melodyStream.path == state.filNam2;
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
    const std::optional<QString> chosen = platform.openFileName(state.CommonDialog1);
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
    state.fileLines = trimmedLines(bytes);
    const QStringList &lines = state.fileLines;

    // A short file fills the fields in this order up to its last line.
    const std::array<std::pair<QString *, int>, 13> fields = {{
        {&state.lblTopNum, 4},
        {&state.lblBottemNum, 8},
        {&state.lblModeVal, 12},
        {&state.lblKeyVal, 16},
        {&state.lblKeyHead, 20},
        {&state.lblnote[0], 21},
        {&state.lblnote[1], 22},
        {&state.lblnote[2], 23},
        {&state.lblnote[3], 24},
        {&state.lblnote[4], 25},
        {&state.lblnote[5], 26},
        {&state.lblnote[6], 27},
        {&state.lblnote[7], 28},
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
    state.Text1.setText(listing);
}
