// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/record_layout.h"

#include <QString>
#include <QStringList>

#include <array>

// The lines above the listing that the melody record and the report share,
// laid out as record_layout.h places them. Every line ends with CR LF.
namespace recordtext {

using TextsAbove = std::array<QString, recordlayout::kTextLines.size()>;

// The lines from the record's first to the one before the listing's, with
// texts on their lines.
QString linesAbove(const TextsAbove &texts);

// Whether lines hold every heading of a record, each above its dashes, where
// Save puts them.
bool hasHeadings(const QStringList &lines);

}  // namespace recordtext
