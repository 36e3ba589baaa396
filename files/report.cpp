#include "report.h"

#include "code_page.h"
#include "line_reader.h"
#include "main_state.h"
#include "platform.h"
#include "record_text.h"
#include "text_file.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <optional>

namespace {

using listing::kCrLf;

constexpr int kPrintPointSize = 12;

// Nine characters each, so that every value starts in column 10.
const std::array<QString, 9> kKeyLabels = {
    QStringLiteral("Head   - "), QStringLiteral("Root   - "), QStringLiteral("2ND    - "),
    QStringLiteral("3RD    - "), QStringLiteral("4TH    - "), QStringLiteral("5TH    - "),
    QStringLiteral("6TH    - "), QStringLiteral("7TH    - "), QStringLiteral("Octive - "),
};

// What Print and Print Preview read back: the current melody file while a
// Save As file is current, otherwise the report just written. The scratch
// file is not read back: another copy of the program working in the same
// folder may have written its own report there in the meantime.
std::optional<QByteArray> readSource(const MainState &state)
{
    if (state.saveStat == -1)
        return textfile::readWholeFile(state.filNam2);
    return state.lastReport;
}

}  // namespace

QByteArray report(const MainState &state)
{
    QString text = recordtext::settingsLines(state);
    text += kKeyLabels[0] + state.lblKeyHead + kCrLf;
    for (int i = 0; i < 8; ++i)
        text += kKeyLabels[i + 1] + state.lblnote[i] + kCrLf;
    text += recordtext::melodyHeading();
    text += state.Text1.text() + kCrLf;
    return codepage::encode(text);
}

void createScratchFile(MainState &state, const QString &folder)
{
    state.filnam = QStringLiteral("tn.Dat");
    state.scratchStream.path.clear();
    state.lastReport.clear();
    // Resolved once, so that later file dialogs in other folders do not move it.
    const QString path = QDir::cleanPath(QFileInfo(QDir(folder), state.filnam).absoluteFilePath());
    // A new file takes the entry's place: whatever someone planted under that
    // name (a link to another file, a pipe) is never written through.
    if (textfile::replaceEntry(path, QByteArray()))
        state.scratchStream.path = path;
}

bool savestuff(MainState &state)
{
    state.lastReport = report(state);
    if (!state.scratchStream.isOpen())
        return true;
    return textfile::replaceEntry(state.scratchStream.path, state.lastReport);
}

void print(MainState &state, Platform &platform)
{
    const std::unique_ptr<Printer> printer = platform.choosePrinter();
    if (!printer)
        return;
    // A scratch file that can no longer be written (its folder renamed, a
    // folder in its place) loses only the copy on disk: the report is printed
    // from memory.
    savestuff(state);
    if (!printer->setFontPointSize(kPrintPointSize))
        return;
    const std::optional<QByteArray> source = readSource(state);
    if (!source)
        return;
    LineReader reader(*source);
    QByteArrayView line;
    while (reader.next(line)) {
        if (!printer->printLine(codepage::decode(line)))
            return;
    }
    if (!printer->endDocument())
        return;
    state.saveStat = 0;
}

QString printPreviewText(MainState &state)
{
    savestuff(state);
    const std::optional<QByteArray> source = readSource(state);
    if (!source)
        return {};

    QString text;
    text.reserve(source->size() + 2);
    LineReader reader(*source);
    QByteArrayView line;
    while (reader.next(line)) {
        text += codepage::decode(line);
        text += kCrLf;
    }
    return text;
}
