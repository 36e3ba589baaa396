// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/export_job.h"

#include <QFileInfo>

#include <array>

namespace {

// Each format by its extension, and the other name -f takes for it, if any.
struct FormatName {
    ExportFormat format;
    const char *extension;
    const char *otherName;
};
// Lookups run in array order, and extensionOf always returns the first string, so Midi gives
// "mid", never "midi".
constexpr std::array<FormatName, 8> kFormatNames = {{
    {ExportFormat::Midi, "mid", "midi"},
    {ExportFormat::MusicXml, "musicxml", "xml"},
    {ExportFormat::Wav, "wav", nullptr},
    {ExportFormat::Flac, "flac", nullptr},
    {ExportFormat::Ly, "ly", nullptr},
    {ExportFormat::Pdf, "pdf", nullptr},
    {ExportFormat::Svg, "svg", nullptr},
    {ExportFormat::Png, "png", nullptr},
}};

}  // namespace

std::optional<ExportFormat> formatFromName(const QString &name)
{
    const QString lower = name.toLower();
    for (const FormatName &known : kFormatNames) {
        // The name is lowercased first, so "MIDI" and "Mid" both give Midi. A null otherName is
        // skipped before it would be compared.
        if (lower == QLatin1String(known.extension) || (known.otherName && lower == QLatin1String(known.otherName)))
            return known.format;
    }
    return std::nullopt;
}

std::optional<ExportFormat> formatFromExtension(const QString &path)
{
    // The suffix is what follows the last dot, so "tune.MusicXML" gives MusicXml and a name
    // without a dot gives nothing.
    return formatFromName(QFileInfo(path).suffix());
}

QString extensionOf(ExportFormat format)
{
    for (const FormatName &known : kFormatNames) {
        if (known.format == format)
            return QLatin1String(known.extension);
    }
    // A format missing from the table gets an empty extension.
    return {};
}
