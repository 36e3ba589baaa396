// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/job/export_job.h"

#include "core/console_options.h"

#include <QCommandLineOption>

#include <optional>
#include <vector>

// What the command line asks for: one export or playing, or several melody
// files exported into a folder.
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
    std::optional<ExportFormat> chosenFormat(QString *error) const;
    std::optional<Arrangement> chosenArrangement(const Instrument *instrument, QString *error) const;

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
    // The harmony: sevenths, the harmonic minor's dominant, the bass's line.
    QCommandLineOption m_sevenths;
    QCommandLineOption m_harmonicMinor;
    QCommandLineOption m_bassStyle;
};
