// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/job/export_job.h"
#include "export/writers/lilypond_document.h"

#include <QByteArray>

#include <optional>
#include <vector>

// Whether the format is LilyPond source or engraved by LilyPond: ly, pdf,
// svg or png.
bool isSheetFormat(ExportFormat format);

// The melodies as the request's output holds them: LilyPond source, or the
// PDF, SVG or PNG that LilyPond engraves of it. One melody makes a score
// under its title and key; a worksheet numbers its melodies under the
// title asked for, or the output's name. Nothing, with the reason in error,
// when LilyPond fails or is missing.
std::optional<QByteArray> sheetBytes(const std::vector<lilypond::Sheet> &sheets, const ExportRequest &request,
                                     QString *error);
