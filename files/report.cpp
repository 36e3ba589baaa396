// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/report.h"

#include "files/file_menu.h"
#include "record/code_page.h"
#include "record/melody_record.h"
#include "record/record_text.h"
#include "record/text_file.h"
#include "state/main_state.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

using listing::kCrLf;

// Nine characters each, so that every value starts in column 10. "Octive"
// is the report's own spelling, kept as saved reports and printouts have it.
const std::array<QString, recordlayout::kKeyNotesTexts> kKeyLabels = {
    QStringLiteral("Head   - "), QStringLiteral("Root   - "), QStringLiteral("2ND    - "),
    QStringLiteral("3RD    - "), QStringLiteral("4TH    - "), QStringLiteral("5TH    - "),
    QStringLiteral("6TH    - "), QStringLiteral("7TH    - "), QStringLiteral("Octive - "),
};

}  // namespace

QByteArray report(const MainState &state)
{
    const MelodyRecord shown = shownRecord(state);
    recordtext::TextsAbove texts = textsInFileOrder(shown);
    // The Key Notes are the last texts, each behind its label.
    for (std::size_t i = 0; i < kKeyLabels.size(); ++i)
        texts[texts.size() - kKeyLabels.size() + i].prepend(kKeyLabels[i]);
    return codepage::encode(recordtext::linesAbove(texts) + shown.listing + kCrLf);
}

void createScratchFile(MainState &state, const QString &folder)
{
    state.reportFileName = QStringLiteral("tn.Dat");
    state.reportFile.path.clear();
    // Resolved once, so that later file dialogs in other folders do not move it.
    const QString path = QDir::cleanPath(QFileInfo(QDir(folder), state.reportFileName).absoluteFilePath());
    // A new file takes the entry's place: whatever someone planted under that
    // name (a link to another file, a pipe) is never written through.
    if (textfile::replaceEntry(path, QByteArray()))
        state.reportFile.path = path;
}

QString scratchFileName(const MainState &state)
{
    return state.reportFile.isOpen() ? state.reportFile.path : state.reportFileName;
}

bool writeScratchFile(const MainState &state, const QByteArray &written)
{
    return !state.reportFile.isOpen() || textfile::replaceEntry(state.reportFile.path, written);
}

