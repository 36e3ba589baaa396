// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/sheet_output.h"

#include "export/writers/engraving.h"

#include <QFileInfo>

bool isSheetFormat(ExportFormat format)
{
    return format == ExportFormat::Ly || format == ExportFormat::Pdf || format == ExportFormat::Svg
        || format == ExportFormat::Png;
}

std::optional<QByteArray> sheetBytes(const std::vector<lilypond::Sheet> &sheets, const ExportRequest &request,
                                     QString *error)
{
    lilypond::Document document;
    document.performance = request.performance;
    document.sheets = sheets;
    document.worksheet = !request.sheetMelodies.isEmpty();
    document.title = !request.title.isEmpty() || request.outputPath == kStandardStream
        ? request.title
        : QFileInfo(request.outputPath).completeBaseName();
    document.answerKey = request.answerKey;
    const Lyrics asked = request.arrangement.lyrics;
    document.keyLyrics = asked == Lyrics::None ? Lyrics::Degrees : asked;
    // A picture is one page as long as the music; a PDF, and the source
    // that a reader engraves, have A4 pages.
    const bool picture = request.format == ExportFormat::Svg || request.format == ExportFormat::Png;
    document.pages = picture ? lilypond::Pages::One : lilypond::Pages::A4;
    const QByteArray source = lilypond::documentSource(document);
    switch (request.format) {
    case ExportFormat::Pdf:
        return engraving::engrave(source, engraving::Picture::Pdf, request.verbose, error);
    case ExportFormat::Svg:
        return engraving::engrave(source, engraving::Picture::Svg, request.verbose, error);
    case ExportFormat::Png:
        return engraving::engrave(source, engraving::Picture::Png, request.verbose, error);
    default:
        break;
    }
    return source;
}
