// SPDX-License-Identifier: GPL-3.0-or-later
// Where the plan's exports go: the format, one output file, a folder that
// takes each melody under its own name, or one worksheet of them all.
#include "export/job/export_options.h"

#include "export/job/folder_batch.h"
#include "export/job/sheet_output.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isCompressedMusicXml(const QString &name)
{
    return name.compare(QLatin1String("mxl"), Qt::CaseInsensitive) == 0;
}

const QString kNoMxl = QStringLiteral(
    "compressed MusicXML (mxl) is not written; use -f musicxml for a plain MusicXML file");

bool isExistingFolder(const QString &path)
{
    return path != kStandardStream && QFileInfo(path).isDir();
}

}  // namespace

std::optional<ExportFormat> ExportOptions::chosenFormat(QString *error) const
{
    const QString name = m_parser.value(m_format);
    if (isCompressedMusicXml(name)) {
        *error = kNoMxl;
        return std::nullopt;
    }
    const std::optional<ExportFormat> format = formatFromName(name);
    if (!format)
        *error = QStringLiteral("unknown format \"%1\"").arg(name);
    return format;
}

std::optional<ExportFormat> ExportOptions::outputFormat(const QString &output, bool intoFolder, QString *error) const
{
    const std::optional<ExportFormat> named = formatFromExtension(output);
    if (m_parser.isSet(m_format)) {
        const std::optional<ExportFormat> format = chosenFormat(error);
        // An output named .mid but written as WAV would mislead every program
        // that opens it.
        if (format && !intoFolder && output != kStandardStream && named && *named != *format) {
            *error = QStringLiteral("-f %1 disagrees with the extension of \"%2\"")
                         .arg(m_parser.value(m_format), output);
            return std::nullopt;
        }
        return format;
    }
    if (intoFolder)
        *error = QStringLiteral("\"%1\" is a folder: name the format with -f to export into it").arg(output);
    else if (output == kStandardStream)
        *error = QStringLiteral("standard output has no extension: name the format with -f");
    else if (isCompressedMusicXml(QFileInfo(output).suffix()))
        *error = kNoMxl;
    else if (!named)
        *error = QStringLiteral("cannot tell the format from \"%1\"; name it with --format").arg(output);
    else
        return named;
    return std::nullopt;
}

bool ExportOptions::addOutputRequests(ExportPlan *plan, ExportRequest request, const QStringList &files,
                                      QString *error) const
{
    const auto refuse = [error](const QString &problem) {
        *error = problem;
        return false;
    };
    if (files.size() < 2)
        return refuse(QStringLiteral("a melody file and an output file are needed"));
    const QStringList melodies = files.mid(0, files.size() - 1);
    const QString output = files.last();
    if (output.isEmpty())
        return refuse(QStringLiteral("the output file name is empty"));
    if (melodies.contains(QString()))
        return refuse(QStringLiteral("a melody file name is empty"));
    const bool intoFolder = isExistingFolder(output);

    const std::optional<ExportFormat> format = outputFormat(output, intoFolder, error);
    if (!format)
        return false;
    request.format = *format;
    if (melodies.size() > 1 && !intoFolder && !isSheetFormat(request.format))
        return refuse(QStringLiteral("several melody files are exported into an existing folder, named last, "
                                     "or make one worksheet in a pdf, svg, png or ly file; \"%1\" is neither")
                          .arg(output));
    if (const QString problem = chooseSheetOptions(&request, false); !problem.isEmpty())
        return refuse(problem);

    if (!intoFolder && (melodies.size() > 1 || request.answerKey)) {
        if (melodies.count(kStandardStream) > 1)
            return refuse(QStringLiteral("standard input can be read once"));
        request.melodyPath = melodies.first();
        request.outputPath = output;
        request.sheetMelodies = melodies;
        plan->requests.push_back(request);
        return true;
    }

    for (const QString &melody : melodies) {
        if (intoFolder && melody == kStandardStream)
            return refuse(QStringLiteral("standard input has no name to export into a folder"));
        const QString name = QFileInfo(melody).completeBaseName();
        // ".tnf" would become a hidden ".mid".
        if (intoFolder && name.isEmpty())
            return refuse(QStringLiteral("\"%1\" has no name before its extension to give its output in a folder")
                              .arg(melody));
        request.melodyPath = melody;
        request.outputPath = intoFolder ? QDir(output).filePath(name + QLatin1Char('.') + extensionOf(request.format))
                                        : output;
        request.intoFolder = intoFolder;
        // With its answer key, each melody is a worksheet of its own.
        if (request.answerKey)
            request.sheetMelodies = QStringList{melody};
        plan->requests.push_back(request);
    }
    if (const QString conflict = intoFolder ? folderBatchConflict(plan->requests) : QString(); !conflict.isEmpty())
        return refuse(conflict);
    return true;
}

QString ExportOptions::chooseSheetOptions(ExportRequest *request, bool playing) const
{
    // A title is one line of text.
    for (const QChar c : m_parser.value(m_title))
        request->title += c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(u' ') : c;
    request->answerKey = m_parser.isSet(m_answerKey);
    const bool sheet = !playing && isSheetFormat(request->format);
    if (m_parser.isSet(m_lyrics)) {
        const std::optional<Lyrics> lyrics = lyrics::named(m_parser.value(m_lyrics));
        if (!lyrics)
            return QStringLiteral("--lyrics takes degrees, solfege or names");
        if (!sheet && (playing || request->format != ExportFormat::MusicXml))
            return QStringLiteral("--lyrics is written in a score: -f musicxml, ly, pdf, svg or png");
        request->arrangement.lyrics = *lyrics;
    }
    if (request->answerKey && !sheet)
        return QStringLiteral("--answer-key is written in a worksheet: -f pdf, svg, png or ly");
    return {};
}
