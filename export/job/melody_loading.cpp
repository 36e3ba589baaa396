// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/melody_loading.h"

#include "export/model/listing_notes.h"
#include "record/line_reader.h"
#include "record/melody_file_bounds.h"
#include "record/melody_record.h"
#include "record/record_lines.h"
#include "record/record_text.h"
#include "record/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Open keeps every line of the file as a text of its own, which costs many
// times the file's size; a melody too long to export is counted on the bytes
// alone and refused before that, with the rule that reads its notes.
qsizetype countNotes(QByteArrayView bytes)
{
    RecordLines walk(bytes);
    RecordLine line;
    qsizetype notes = 0;
    while (walk.next(line) && !walk.pastListing()) {
        if (line.inListing && isEntry(line.trimmed))
            ++notes;
    }
    return notes;
}

qsizetype countLines(QByteArrayView bytes)
{
    LineReader reader(bytes);
    QByteArrayView line;
    qsizetype lines = 0;
    while (reader.next(line))
        ++lines;
    return lines;
}

// Why bytes that Open takes are still no melody record: the record's
// headings are missing, most often because something rewrote its line ends.
QString whyNoMelody(QByteArrayView bytes)
{
    if (bytes.contains('\n') && !bytes.contains('\r'))
        return QStringLiteral("its lines end in LF alone, and a melody file's end in CR LF");
    return QStringLiteral("the headings of a melody record are missing");
}

// Stops the reading at the first of Open's bounds that the bytes pass, and
// keeps the reason.
class BoundsCheck {
public:
    bool operator()(QByteArrayView soFar)
    {
        switch (m_watch.passed(soFar)) {
        case openbounds::ReadingBound::None:
            return true;
        case openbounds::ReadingBound::FileBytes:
            m_reason = QStringLiteral("more than the %1 bytes a melody file can have")
                           .arg(openbounds::kMaxFileBytes);
            return false;
        case openbounds::ReadingBound::LineBytes:
            m_reason = QStringLiteral("a line longer than the %1 bytes a line of a melody file can have")
                           .arg(openbounds::kMaxLineBytes);
            return false;
        }
        return false;
    }
    const QString &reason() const { return m_reason; }

private:
    openbounds::ReadingWatch m_watch;
    QString m_reason;
};

std::optional<MelodySource> melodyFromBytes(QByteArrayView bytes, const QString &name, const QString &title,
                                            QString *error)
{
    const qsizetype notes = countNotes(bytes);
    if (notes > kMaxNotes) {
        *error = QStringLiteral("%1: the melody holds %2 notes, more than the %3 that can be exported")
                     .arg(name).arg(notes).arg(kMaxNotes);
        return std::nullopt;
    }
    // Open keeps every line as a text of its own; the window's bound on the
    // number of lines keeps that cost bounded here too.
    const qsizetype lines = countLines(bytes);
    if (lines > openbounds::kMaxFileLines) {
        *error = QStringLiteral("%1: the file has %2 lines, more than the %3 a melody file can have")
                     .arg(name).arg(lines).arg(openbounds::kMaxFileLines);
        return std::nullopt;
    }

    const OpenedRecord opened = readMelodyRecord(bytes);
    // Open itself takes any text; a file without the record's headings was
    // not written by Save and is refused rather than exported as an empty
    // or made-up melody.
    if (!recordtext::hasHeadings(opened.lines)) {
        *error = QStringLiteral("%1: not a Tunovo melody file: %2").arg(name, whyNoMelody(bytes));
        return std::nullopt;
    }

    MelodySource source;
    source.fileName = name;
    source.title = title;
    source.timeSignature = opened.record.timeSignature;
    source.mode = opened.record.mode;
    source.key = opened.record.key;
    source.listing = opened.record.listing;
    return source;
}

}  // namespace

std::optional<MelodySource> loadMelodyFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return std::nullopt;
    }
    QString reason;
    BoundsCheck bounds;
    const std::optional<QByteArray> bytes =
        textfile::readWholeFile(path, &reason, [&bounds](QByteArrayView soFar) { return bounds(soFar); });
    if (!bytes) {
        *error = bounds.reason().isEmpty() ? QStringLiteral("%1: cannot read the file: %2").arg(path, reason)
                                           : QStringLiteral("%1: %2").arg(path, bounds.reason());
        return std::nullopt;
    }
    return melodyFromBytes(*bytes, path, info.completeBaseName(), error);
}

std::optional<MelodySource> loadStandardInput(QString *error)
{
    const QString name = QStringLiteral("standard input");
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(name, input.errorString());
        return std::nullopt;
    }
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray bytes;
    BoundsCheck bounds;
    for (QByteArray chunk; !(chunk = input.read(kChunk)).isEmpty();) {
        bytes += chunk;
        if (!bounds(bytes)) {
            *error = QStringLiteral("%1: %2").arg(name, bounds.reason());
            return std::nullopt;
        }
    }
    return melodyFromBytes(bytes, name, QStringLiteral("Melody"), error);
}
