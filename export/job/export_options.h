// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/job/export_job.h"

#include "core/console_options.h"

#include <QCommandLineOption>

#include <optional>
#include <vector>

// What the command line asks for: one export or playing, several melody
// files exported into a folder, or a worksheet of them.
struct ExportPlan {
    std::vector<ExportRequest> requests;
    bool playing = false;
    bool verbose = false;
};

// tunovo-export's options and how they turn into a plan.
class ExportOptions : public ConsoleOptions {
public:
    ExportOptions();

    // Parses the arguments as they came from the system; the text of the
    // usage error otherwise. A usage error never touches a file.
    std::optional<ExportPlan> parse(const QStringList &arguments, QString *error);

    bool instrumentsAsked() const { return m_parser.isSet(m_instruments); }
    // The table of instruments that --instruments prints.
    static QString instrumentsText();

private:
    std::optional<ExportPlan> plan(QString *error) const;
    std::optional<Arrangement> chosenArrangement(const Instrument *instrument, QString *error) const;
    std::optional<Practice> chosenPractice(const Arrangement &arrangement, QString *error) const;
    // The request once for each output that the positional arguments name,
    // into the plan; false with the usage error otherwise.
    bool addOutputRequests(ExportPlan *plan, ExportRequest request, const QStringList &files, QString *error) const;
    std::optional<ExportFormat> outputFormat(const QString &output, bool intoFolder, QString *error) const;
    std::optional<ExportFormat> chosenFormat(QString *error) const;
    // The title, the lyrics and the answer key into the request, which has
    // its format; the usage error otherwise.
    QString chooseSheetOptions(ExportRequest *request, bool playing) const;

    QCommandLineOption m_format;
    QCommandLineOption m_tempo;
    QCommandLineOption m_instrument;
    QCommandLineOption m_instruments;
    QCommandLineOption m_soundFont;
    QCommandLineOption m_play;
    QCommandLineOption m_verbose;
    // Playing along: chords, bass and count-in; the melody's octave, clef
    // and transposition.
    QCommandLineOption m_chords;
    QCommandLineOption m_chordInstrument;
    QCommandLineOption m_bass;
    QCommandLineOption m_bassInstrument;
    QCommandLineOption m_countIn;
    QCommandLineOption m_octave;
    QCommandLineOption m_clef;
    QCommandLineOption m_transpose;
    // Practising: the loop again and again, a click, faster each time, the
    // melody left to the player.
    QCommandLineOption m_repeat;
    QCommandLineOption m_click;
    QCommandLineOption m_speedUp;
    QCommandLineOption m_minusOne;
    // Sheets: the title, lyrics under the notes, and a worksheet's key.
    QCommandLineOption m_title;
    QCommandLineOption m_lyrics;
    QCommandLineOption m_answerKey;
    // The harmony: sevenths, the harmonic minor's dominant, the bass's line.
    QCommandLineOption m_sevenths;
    QCommandLineOption m_harmonicMinor;
    QCommandLineOption m_bassStyle;
};
