#include "files/report.h"

#include "core/main_state.h"
#include "core/platform.h"
#include "files/code_page.h"
#include "files/line_reader.h"
#include "files/record_text.h"
#include "files/text_file.h"

#include <QCoreApplication>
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

// The current melody file, while a Save As has named the file in use and it
// can be read. After a Save As that failed, or when the file has gone, Print
// and Print Preview show the report instead.
std::optional<QByteArray> currentMelodyFile(const MainState &state)
{
    if (state.saveStat != -1 || !state.melodyStream.isOpen()
        || state.melodyStream.path != state.filNam2)
        return std::nullopt;
    return textfile::readWholeFile(state.filNam2);
}

QString scratchName(const MainState &state)
{
    return state.scratchStream.isOpen() ? state.scratchStream.path : state.filnam;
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

bool savestuff(MainState &state, QString *error)
{
    state.lastReport = report(state);
    if (!state.scratchStream.isOpen())
        return true;
    return textfile::replaceEntry(state.scratchStream.path, state.lastReport, error);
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
    // The report just written, not what the scratch file holds a moment
    // later: another copy of the program in the same folder may write there.
    std::optional<QByteArray> source = currentMelodyFile(state);
    const QString sourceName = source ? state.filNam2 : scratchName(state);
    if (!source)
        source = state.lastReport;
    const auto printerFailed = [&] {
        platform.showFailure(sourceName, QCoreApplication::translate(
                                             "report", "The printer did not take the document"));
    };
    if (!printer->setFontPointSize(kPrintPointSize))
        return printerFailed();
    LineReader reader(*source);
    QByteArrayView line;
    while (reader.next(line)) {
        if (!printer->printLine(codepage::decode(line)))
            return printerFailed();
    }
    if (!printer->endDocument())
        return printerFailed();
    state.saveStat = 0;
}

QString printPreviewText(MainState &state)
{
    savestuff(state);
    // The report just written, not what the scratch file holds a moment
    // later: another copy of the program in the same folder may write there.
    std::optional<QByteArray> source = currentMelodyFile(state);
    if (!source)
        source = state.lastReport;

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
