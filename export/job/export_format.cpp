// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/export_job.h"

#include <QFileInfo>

std::optional<ExportFormat> formatFromName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("midi") || lower == QLatin1String("mid"))
        return ExportFormat::Midi;
    if (lower == QLatin1String("musicxml") || lower == QLatin1String("xml"))
        return ExportFormat::MusicXml;
    if (lower == QLatin1String("wav"))
        return ExportFormat::Wav;
    if (lower == QLatin1String("flac"))
        return ExportFormat::Flac;
    if (lower == QLatin1String("ly"))
        return ExportFormat::Ly;
    if (lower == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (lower == QLatin1String("svg"))
        return ExportFormat::Svg;
    if (lower == QLatin1String("png"))
        return ExportFormat::Png;
    return std::nullopt;
}

std::optional<ExportFormat> formatFromExtension(const QString &path)
{
    return formatFromName(QFileInfo(path).suffix());
}

QString extensionOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Midi:
        return QStringLiteral("mid");
    case ExportFormat::MusicXml:
        return QStringLiteral("musicxml");
    case ExportFormat::Wav:
        return QStringLiteral("wav");
    case ExportFormat::Flac:
        return QStringLiteral("flac");
    case ExportFormat::Ly:
        return QStringLiteral("ly");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Svg:
        return QStringLiteral("svg");
    case ExportFormat::Png:
        return QStringLiteral("png");
    }
    return {};
}
