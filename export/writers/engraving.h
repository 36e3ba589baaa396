// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// LilyPond source engraved by the lilypond program into a PDF, an SVG or a
// PNG picture.
namespace engraving {

enum class Picture { Pdf, Svg, Png };

// The oldest LilyPond that reads the source the writer makes.
inline constexpr int kLeastMajor = 2;
inline constexpr int kLeastMinor = 24;

// How long lilypond may take before it is stopped.
inline constexpr int kTimeoutSeconds = 300;

// The engraved file's bytes, or nothing with the reason in error. lilypond
// is looked for on the PATH and its version checked; it runs in a private
// temporary folder, which is removed with everything in it but the
// result, read first. Its messages go to standard error with verbose only.
// Ctrl+C stops it.
std::optional<QByteArray> engrave(const QByteArray &source, Picture picture, bool verbose, QString *error);

// The version that `lilypond --version` states ("GNU LilyPond 2.24.1"), as
// major and minor numbers; nothing when the text names none.
std::optional<std::pair<int, int>> versionOf(const QString &versionText);

}  // namespace engraving
