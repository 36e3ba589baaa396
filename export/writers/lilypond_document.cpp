// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/lilypond_document.h"

#include "export/writers/lilypond_text.h"
#include "export/writers/lilypond_writer.h"

#include "export/model/note_names.h"

namespace lilypond {

namespace {

// The title block of the first page, without LilyPond's own tagline.
QString bookHeader(const QString &title, const QString &subtitle)
{
    QString header = QStringLiteral("\\header {\n");
    if (!title.isEmpty())
        header += QStringLiteral("  title = %1\n").arg(centredLines(title));
    if (!subtitle.isEmpty())
        header += QStringLiteral("  subtitle = %1\n").arg(quoted(subtitle));
    return header + QStringLiteral("  tagline = ##f\n}\n");
}

// An exercise's heading: "1." and its key on the left, the melody's title
// on the right.
QString exerciseHeader(int number, const Sheet &sheet)
{
    return QStringLiteral("piece = \\markup { \\bold %1 %2 } opus = %3")
        .arg(quoted(QStringLiteral("%1.").arg(number)), quoted(notenames::keyTitle(sheet.score.key)),
             quoted(sheet.score.title));
}

QString exercises(const Document &document, bool withKey)
{
    QString source;
    int number = 0;
    for (const Sheet &sheet : document.sheets) {
        Arrangement arrangement = sheet.arrangement;
        // With a key to follow, the exercises leave the answers out.
        if (document.answerKey)
            arrangement.lyrics = withKey ? document.keyLyrics : Lyrics::None;
        source += scoreBlock(sheet.score, document.performance, arrangement, exerciseHeader(++number, sheet));
    }
    return source;
}

// LilyPond's page breaking underestimates tall systems (a bass staff under
// the melody with chord names or lyrics) and squeezes too many onto a
// page; a bound on the systems a page holds keeps the spacing it chose.
int systemsPerPage(const Document &document)
{
    bool bass = false;
    bool more = document.answerKey;
    for (const Sheet &sheet : document.sheets) {
        bass = bass || sheet.arrangement.hasBass();
        more = more || sheet.arrangement.hasChords() || sheet.arrangement.lyrics != Lyrics::None;
    }
    return bass && more ? 5 : 8;
}

}  // namespace

QByteArray documentSource(const Document &document)
{
    QString source = QStringLiteral("\\version \"%1\"\n\\language \"english\"\n").arg(QLatin1String(kVersion));
    if (!document.worksheet && !document.sheets.empty()) {
        const Sheet &sheet = document.sheets.front();
        source += bookHeader(sheet.score.title, notenames::keyTitle(sheet.score.key));
        source += scoreBlock(sheet.score, document.performance, sheet.arrangement);
    } else {
        source += bookHeader(document.title, {});
        source += exercises(document, false);
    }
    // A page break would give LilyPond a second page where it lays out one.
    if (document.pages == Pages::One)
        source += QStringLiteral("\\paper { page-breaking = #ly:one-page-breaking }\n");
    else
        source += QStringLiteral("\\paper { max-systems-per-page = %1 }\n").arg(systemsPerPage(document));
    if (document.answerKey) {
        if (document.pages == Pages::A4)
            source += QStringLiteral("\\pageBreak\n");
        source += QStringLiteral("\\markup \\fill-line { \\bold \\large %1 }\n").arg(quoted(QStringLiteral("Answer key")));
        source += exercises(document, true);
    }
    return source.toUtf8();
}

}  // namespace lilypond
