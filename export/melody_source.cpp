// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/melody_source.h"

#include "core/main_state.h"
#include "files/melody_file.h"
#include "files/record_text.h"
#include "files/text_file.h"

#include <QFileInfo>


std::optional<MelodySource> loadMelodyFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return std::nullopt;
    }
    QString reason;
    const std::optional<QByteArray> bytes = textfile::readWholeFile(path, &reason);
    if (!bytes) {
        *error = QStringLiteral("%1: cannot read the file: %2").arg(path, reason);
        return std::nullopt;
    }

    MainState state;
    openRecord(state, *bytes);
    // Open itself takes any text; a file without the record's headings was
    // not written by Save and is refused rather than exported as an empty
    // or made-up melody.
    if (!recordtext::hasHeadings(state.fileLines)) {
        *error = QStringLiteral("%1: not a Tunovo melody file").arg(path);
        return std::nullopt;
    }

    MelodySource source;
    source.fileName = path;
    source.title = info.completeBaseName();
    source.timeSignature = state.lblBottemNum;
    source.mode = state.lblModeVal;
    source.key = state.lblKeyVal;
    source.listing = state.Text1.text();
    return source;
}
