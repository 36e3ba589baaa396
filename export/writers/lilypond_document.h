// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace lilypond {

// A melody as it sounds and how it is arranged, its chords chosen.
struct Sheet {
    Score score;
    Arrangement arrangement;
};

// How the music is laid out: on A4 pages, or on one page as tall as the
// music, for a single picture.
enum class Pages { A4, One };

struct Document {
    QString title;  // of the whole worksheet; empty for none
    Performance performance;
    std::vector<Sheet> sheets;
    // One melody under its own title and key, or a worksheet: the melodies
    // numbered, each with its key.
    bool worksheet = false;
    // A second copy of each melody after them, with lyrics of this kind.
    bool answerKey = false;
    Lyrics keyLyrics = Lyrics::Degrees;
    Pages pages = Pages::A4;
};

// The whole LilyPond source, in UTF-8.
QByteArray documentSource(const Document &document);

}  // namespace lilypond
