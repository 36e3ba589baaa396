// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/export_options.h"

#include "export/model/general_midi.h"
#include "export/model/instruments.h"

#include <array>
#include <utility>

namespace {

// A number from the command line within [low, high], or nothing.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    // QString::toInt fails on empty or non-integer text such as "abc" or "3.5", so those are
    // refused just like out-of-range values; for example numberIn("12", 1, 10) gives nothing.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// An option that takes a whole number, "n" in the help. The description's
// %1 and %2 become the range, %3 the default.
QCommandLineOption numberOption(const char *name, const QString &description, int low, int high, int byDefault)
{
    // Each arg call fills the lowest-numbered remaining placeholder, so low, high and byDefault
    // must be chained in this order to land on %1, %2 and %3. The default also becomes the
    // option's default value, so value() returns it when the option is not given.
    return QCommandLineOption(QLatin1String(name), description.arg(low).arg(high).arg(byDefault),
                              QStringLiteral("n"), QString::number(byDefault));
}

// An option that takes a General MIDI program.
QCommandLineOption programOption(const char *name, const QString &description, int byDefault)
{
    // The range is always the General MIDI program range, so a program option's help and its later
    // check by numberIn agree.
    return numberOption(name, description, generalmidi::kFirstProgram, generalmidi::kLastProgram, byDefault);
}

// Builds the shared tail of the three program error messages, so they quote the same bounds that
// numberIn enforces.
QString programRange()
{
    return QStringLiteral("from %1 to %2").arg(generalmidi::kFirstProgram).arg(generalmidi::kLastProgram);
}

// The bass styles by their names on the command line, the default first.
constexpr std::array<std::pair<const char *, BassStyle>, 2> kBassStyleNames = {{
    {"root", BassStyle::Root},
    {"root-fifth", BassStyle::RootFifth},
}};

// The comparison is exact and case-sensitive, so "Root" matches nothing and gives nothing, which
// chosenArrangement reports as a usage error.
std::optional<BassStyle> bassStyleNamed(const QString &name)
{
    for (const auto &[styleName, style] : kBassStyleNames) {
        if (name == QLatin1String(styleName))
            return style;
    }
    return std::nullopt;
}

}  // namespace

// Defaults in the help texts come from default-constructed Performance, Arrangement and Practice
// values, so the help shows the same defaults that an unset option yields when it is parsed.
ExportOptions::ExportOptions()
    : ConsoleOptions("tunovo-export", QStringLiteral(
          "Exports a Tunovo melody file as MIDI, MusicXML, WAV, FLAC, LilyPond source, or a PDF, "
          "SVG or PNG engraved by LilyPond, or plays it. Several melody files are exported into "
          "the folder named last, each under its own name, or make one worksheet in a pdf, svg, "
          "png or ly file named last."))
    , m_format({QStringLiteral("f"), QStringLiteral("format")},
               QStringLiteral("Output format: midi (or mid), musicxml (or xml), wav, flac, ly "
                              "(LilyPond source), pdf, svg or png (engraved by LilyPond), in any case "
                              "(default: from OUTPUT's extension). Needed when OUTPUT is - or a "
                              "folder."),
               QStringLiteral("format"))
    , m_tempo(QStringLiteral("tempo"),
              QStringLiteral("Quarter notes a minute, %1 to %2 (default %3).")
                  .arg(kSlowestTempo).arg(kFastestTempo).arg(Performance().tempo),
              QStringLiteral("bpm"), QString::number(Performance().tempo))
    , m_instrument(QStringLiteral("instrument"),
                   QStringLiteral("The melody's instrument: a name from --instruments, which also "
                                  "chooses the part's clef, transposition and octave, or a General MIDI "
                                  "program, %1 to %2 (default %3, piano).")
                       .arg(generalmidi::kFirstProgram).arg(generalmidi::kLastProgram).arg(Performance().program),
                   QStringLiteral("name|n"), QString::number(Performance().program))
    , m_instruments(QStringLiteral("instruments"),
                    QStringLiteral("Lists the instruments that --instrument knows by name."))
    , m_soundFont(QStringLiteral("soundfont"),
                  QStringLiteral("Sound font for audio and playing (default: the system's General "
                                 "MIDI sound font)."),
                  QStringLiteral("file"))
    , m_play(QStringLiteral("play"),
             QStringLiteral("Play the melody on the sound device instead of writing OUTPUT; "
                            "Ctrl+C stops it."))
    , m_verbose(QStringLiteral("verbose"),
                QStringLiteral("Show the sound library's and LilyPond's own messages too."))
    , m_chords(QStringLiteral("chords"),
               QStringLiteral("Chord symbols over the melody, a chord for each half of a 4/4 measure "
                              "(3+2 quarters in 5/4, 4+3 in 7/4, else the measure) from the triads of its "
                              "scale, and a chord track (channel 2) in MIDI and audio."))
    , m_chordInstrument(programOption("chord-instrument",
                                      QStringLiteral("General MIDI program of the chords, %1 to %2 (default "
                                                     "%3, piano)."),
                                      Arrangement().chordProgram))
    , m_bass(QStringLiteral("bass"),
             QStringLiteral("A bass part striking each chord's root: a bass clef staff in MusicXML, a "
                            "bass track (channel 3) in MIDI and audio."))
    , m_bassInstrument(programOption("bass-instrument",
                                     QStringLiteral("General MIDI program of the bass, %1 to %2 (default %3, "
                                                    "acoustic bass)."),
                                     Arrangement().bassProgram))
    , m_countIn(QStringLiteral("count-in"),
                QStringLiteral("One measure of clicks before the melody in MIDI, audio and playing."))
    , m_octave(numberOption("octave",
                            QStringLiteral("Octaves the melody sounds higher (negative: lower), %1 to %2 "
                                           "(default %3; with a named --instrument, the octave that "
                                           "fits its range best)."),
                            kLowestOctave, kHighestOctave, Arrangement().octave))
    , m_clef(QStringLiteral("clef"),
             QStringLiteral("The melody's clef in MusicXML: %1 (default: the named --instrument's, "
                            "else treble, bass for a negative --octave).").arg(clefNames()),
             QStringLiteral("clef"))
    , m_transpose(numberOption("transpose",
                               QStringLiteral("Semitones the MusicXML part is written above its sound, for a "
                                              "transposing instrument, %1 to %2 (default %3, or the named "
                                              "--instrument's: 2 for a B-flat clarinet)."),
                               -kMostTransposition, kMostTransposition, Arrangement().transpose))
    , m_repeat(numberOption("repeat",
                            QStringLiteral("Times the loop is played in MIDI, audio and playing, accompaniment "
                                           "included, %1 to %2 (default %3); the count-in comes once. The "
                                           "score writes it once, between repeat signs."),
                            1, kMostRepeats, Practice().repeat))
    , m_click(QStringLiteral("click"),
              QStringLiteral("A click on every beat from the first measure to the end, after the count-in "
                             "if there is one, in MIDI, audio and playing."))
    , m_speedUp(QStringLiteral("speed-up"),
                QStringLiteral("Each time round of the loop, BPM quarter notes a minute faster, %1 to %2, "
                               "never above %3; needs a --repeat of 2 or more.")
                    .arg(1).arg(kMostSpeedUp).arg(kFastestTempo),
                QStringLiteral("bpm"))
    , m_minusOne(QStringLiteral("minus-one"),
                 QStringLiteral("Leave the melody out of MIDI, audio and playing (its MIDI track stays, "
                                "empty), for the player to play it; the score keeps it. Needs --chords, "
                                "--bass, --click or --count-in."))
    , m_title(QStringLiteral("title"),
              QStringLiteral("The title instead of the melody file's name (in MusicXML, LilyPond, the MIDI "
                             "track name and the audio's tag); a worksheet's title instead of its "
                             "file's name."),
              QStringLiteral("text"))
    , m_lyrics(QStringLiteral("lyrics"),
               QStringLiteral("A syllable under each note of the score (musicxml, ly, pdf, svg, png): "
                              "degrees (1 to 7, with flats and sharps against the major scale), solfege "
                              "(movable do) or names (the notes' names)."),
               QStringLiteral("kind"))
    , m_answerKey(QStringLiteral("answer-key"),
                  QStringLiteral("After the melodies of a pdf, svg, png or ly worksheet, each again with its "
                                 "lyrics: degrees, or the kind --lyrics names."))
    , m_sevenths(QStringLiteral("sevenths"),
                 QStringLiteral("The seventh chords of the scale instead of its triads (maj7, m7, 7, "
                                "m7b5); needs --chords or --bass."))
    , m_harmonicMinor(QStringLiteral("harmonic-minor"),
                      QStringLiteral("In a Minor melody, the minor chord on the fifth degree becomes major "
                                     "where the melody lacks the scale's seventh; needs --chords or --bass."))
    , m_bassStyle(QStringLiteral("bass-style"),
                  QStringLiteral("What the bass plays: root (the chord's root, the default) or root-fifth "
                                 "(the root, then its fifth from the middle beat on); needs --bass."),
                  QStringLiteral("style"), QString::fromLatin1(kBassStyleNames.front().first))
{
    // Only options registered here are known to the parser; any other option on the command line
    // is rejected as unknown.
    m_parser.addOptions({m_format, m_tempo, m_instrument, m_instruments, m_soundFont,
                         m_play, m_verbose, m_chords, m_chordInstrument, m_bass, m_bassInstrument,
                         m_countIn, m_octave, m_clef, m_transpose, m_sevenths, m_harmonicMinor, m_bassStyle,
                         m_repeat, m_click, m_speedUp, m_minusOne, m_title, m_lyrics, m_answerKey});
    // The "MELODY..." syntax only shapes the help text; positionalArguments() returns every
    // non-option argument, melodies and output alike.
    m_parser.addPositionalArgument(QStringLiteral("MELODY"),
                                   QStringLiteral("The melody file (.tnf); - reads standard input."),
                                   QStringLiteral("MELODY..."));
    // OUTPUT is not split off by the parser; plan and addOutputRequests tell it apart from the
    // melodies among the positional arguments.
    m_parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                   QStringLiteral("The file to write, - for standard output, or an "
                                                  "existing folder; none with --play. A pdf, svg, png "
                                                  "or ly file after several melodies is a worksheet."),
                                   QStringLiteral("[OUTPUT]"));
}

// The lambda runs after a successful parse. It shares error by reference with plan, which fills it
// on refusal. An --instruments request returns an empty plan with no requests.
std::optional<ExportPlan> ExportOptions::parse(const QStringList &arguments, QString *error)
{
    // --instruments, like --help, asks for no export.
    return parseThen<ExportPlan>(arguments, error,
                                 [&] { return instrumentsAsked() ? std::optional(ExportPlan{}) : plan(error); });
}

// Every value is read first and then checked in a fixed order, so only the first problem is
// reported; a bad --chord-instrument hides a bad --octave, for example. The chosen practice and a
// named instrument's own values are applied only after all these checks pass.
std::optional<Arrangement> ExportOptions::chosenArrangement(const Instrument *instrument, QString *error) const
{
    Arrangement arrangement;
    arrangement.chordSymbols = m_parser.isSet(m_chords);
    arrangement.bass = m_parser.isSet(m_bass);
    arrangement.countIn = m_parser.isSet(m_countIn);
    // These options have defaults, so reading them when they are unset still yields a valid
    // number, and only a value the user gave can fail.
    const std::optional<int> chordProgram = numberIn(m_parser.value(m_chordInstrument), generalmidi::kFirstProgram, generalmidi::kLastProgram);
    const std::optional<int> bassProgram = numberIn(m_parser.value(m_bassInstrument), generalmidi::kFirstProgram, generalmidi::kLastProgram);
    const std::optional<int> octave = numberIn(m_parser.value(m_octave), kLowestOctave, kHighestOctave);
    const std::optional<int> transpose = numberIn(m_parser.value(m_transpose), -kMostTransposition,
                                                  kMostTransposition);
    // --clef has no default, so when it is unset clefNamed gets empty text; the check below
    // therefore counts a missing clef as an error only when --clef was given.
    const std::optional<Clef> clef = clefNamed(m_parser.value(m_clef));
    // The default is the first style name, so an unset --bass-style parses as Root. A bad name is
    // refused even without --bass, because that check comes before the "needs --bass" one.
    const std::optional<BassStyle> bassStyle = bassStyleNamed(m_parser.value(m_bassStyle));
    const bool harmonyAsked = m_parser.isSet(m_sevenths) || m_parser.isSet(m_harmonicMinor);
    // Each branch below sets problem only when every earlier check passed, so the message names
    // the first failing option in this order.
    QString problem;
    if (!chordProgram)
        problem = QStringLiteral("--chord-instrument takes a whole number ") + programRange();
    else if (!bassProgram)
        problem = QStringLiteral("--bass-instrument takes a whole number ") + programRange();
    else if (!octave)
        problem = QStringLiteral("--octave takes a whole number from %1 to %2").arg(kLowestOctave).arg(kHighestOctave);
    else if (!transpose)
        problem = QStringLiteral("--transpose takes a whole number from %1 to %2")
                     .arg(-kMostTransposition)
                     .arg(kMostTransposition);
    else if (m_parser.isSet(m_clef) && !clef)
        problem = QStringLiteral("--clef takes ") + clefNames();
    // An instrument for a part that is not played would be quietly ignored.
    else if (m_parser.isSet(m_chordInstrument) && !arrangement.chordSymbols)
        problem = QStringLiteral("--chord-instrument needs --chords");
    else if (m_parser.isSet(m_bassInstrument) && !arrangement.bass)
        problem = QStringLiteral("--bass-instrument needs --bass");
    else if (!bassStyle)
        problem = QStringLiteral("--bass-style takes root or root-fifth");
    else if (m_parser.isSet(m_bassStyle) && !arrangement.bass)
        problem = QStringLiteral("--bass-style needs --bass");
    else if (harmonyAsked && !arrangement.chordSymbols && !arrangement.bass)
        problem = (m_parser.isSet(m_sevenths) ? QStringLiteral("--sevenths") : QStringLiteral("--harmonic-minor"))
            + QStringLiteral(" needs --chords or --bass");
    // Any empty optional above leads to a problem, so from here on every dereferenced optional
    // holds a value.
    if (!problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    // Values are copied only after all checks pass, so a refused command line leaves no partly
    // filled arrangement.
    arrangement.chordProgram = *chordProgram;
    arrangement.bassProgram = *bassProgram;
    arrangement.octave = *octave;
    arrangement.transpose = *transpose;
    arrangement.harmony = {m_parser.isSet(m_sevenths), m_parser.isSet(m_harmonicMinor)};
    arrangement.bassStyle = *bassStyle;
    // Without --clef the arrangement keeps its default clef, unless a named instrument supplies
    // one below.
    if (m_parser.isSet(m_clef))
        arrangement.clef = clef;
    // Practice is chosen after the arrangement's parts are known, because --minus-one is checked
    // against chords, bass and count-in. chosenPractice writes its own error.
    const std::optional<Practice> practice = chosenPractice(arrangement, error);
    if (!practice)
        return std::nullopt;
    arrangement.practice = *practice;
    // The instrument's own values, where the command line gives none.
    arrangement.instrument = instrument;
    // A number given to --instrument leaves instrument null, so octave, clef and transposition
    // then come only from the command line or the defaults.
    if (instrument) {
        // fitOctave is set only for a named instrument without --octave; the help says the octave
        // that best fits its range is then used instead of the default.
        arrangement.fitOctave = !m_parser.isSet(m_octave);
        if (!m_parser.isSet(m_clef))
            arrangement.clef = instrument->clef;
        if (!m_parser.isSet(m_transpose))
            arrangement.transpose = instrument->written;
    }
    return arrangement;
}

// Returns nothing and sets *error on the first refused value, checking repeat, then the speed-up
// value, then the speed-up's need for repeats, then minus-one.
std::optional<Practice> ExportOptions::chosenPractice(const Arrangement &arrangement, QString *error) const
{
    Practice practice;
    practice.click = m_parser.isSet(m_click);
    practice.minusOne = m_parser.isSet(m_minusOne);
    const std::optional<int> repeat = numberIn(m_parser.value(m_repeat), 1, kMostRepeats);
    // An unset --speed-up means 0, no speed-up; a given one must be at least 1, so "--speed-up 0"
    // is refused rather than read as "off".
    const std::optional<int> speedUp = m_parser.isSet(m_speedUp)
        ? numberIn(m_parser.value(m_speedUp), 1, kMostSpeedUp)
        : std::optional<int>(0);
    // These parts still sound once the melody is left out. Without any of them, --minus-one would
    // leave the output silent.
    const bool heardBeside = arrangement.chordSymbols || arrangement.bass || arrangement.countIn || practice.click;
    // For example, "--speed-up 5 --repeat 1" reads both numbers but is refused by the third check,
    // since one pass gives no second round to speed up.
    if (!repeat)
        *error = QStringLiteral("--repeat takes a whole number from 1 to %1").arg(kMostRepeats);
    else if (!speedUp)
        *error = QStringLiteral("--speed-up takes a whole number from 1 to %1").arg(kMostSpeedUp);
    // Options that would change nothing are refused rather than ignored.
    else if (*speedUp > 0 && *repeat < 2)
        *error = QStringLiteral("--speed-up needs a --repeat of 2 or more");
    else if (practice.minusOne && !heardBeside)
        *error = QStringLiteral("--minus-one needs --chords, --bass, --click or --count-in: nothing else would sound");
    else {
        // Fields are set only when every check passes, so a refused practice is never partly
        // applied.
        practice.repeat = *repeat;
        practice.speedUp = *speedUp;
        return practice;
    }
    return std::nullopt;
}

// Tempo and instrument are checked first, then the arrangement. After that the plan either plays a
// single melody or hands the positional arguments to addOutputRequests.
std::optional<ExportPlan> ExportOptions::plan(QString *error) const
{
    const QStringList files = m_parser.positionalArguments();
    ExportPlan plan;
    plan.playing = m_parser.isSet(m_play);
    plan.verbose = m_parser.isSet(m_verbose);

    const std::optional<int> bpm = numberIn(m_parser.value(m_tempo), kSlowestTempo, kFastestTempo);
    // A known instrument name wins; any other text is read as a General MIDI program number, and
    // if it is neither, program is empty.
    const Instrument *instrument = instruments::named(m_parser.value(m_instrument));
    const std::optional<int> program = instrument
        ? instrument->program
        : numberIn(m_parser.value(m_instrument), generalmidi::kFirstProgram, generalmidi::kLastProgram);
    // If both are bad, only the tempo message is reported.
    if (!bpm || !program) {
        *error = !bpm ? QStringLiteral("--tempo takes a whole number from %1 to %2").arg(kSlowestTempo).arg(kFastestTempo)
                      : QStringLiteral("--instrument takes a name that --instruments lists or a whole number ")
                + programRange();
        return std::nullopt;
    }
    ExportRequest request;
    // The performance takes its tempo and its program in this order, from the named instrument or
    // the number given.
    request.performance = {*bpm, *program};
    request.soundFont = m_parser.value(m_soundFont);
    // chosenArrangement writes its own error message, so this only passes the failure on.
    const std::optional<Arrangement> arrangement = chosenArrangement(instrument, error);
    if (!arrangement)
        return std::nullopt;
    request.arrangement = *arrangement;
    request.verbose = plan.verbose;

    // The sheet options are checked before the argument count, so misusing one of them is reported
    // ahead of giving the wrong number of files. The problem is returned as text, empty when there
    // is none.
    if (plan.playing) {
        if (const QString problem = chooseSheetOptions(&request, true); !problem.isEmpty()) {
            *error = problem;
            return std::nullopt;
        }
        // Exactly one non-empty argument is accepted, which may be "-" for standard input; adding
        // an OUTPUT, or a second melody, makes two and is refused.
        if (files.size() != 1 || files.at(0).isEmpty()) {
            *error = QStringLiteral("--play takes the melody file alone");
            return std::nullopt;
        }
        request.melodyPath = files.at(0);
        // A plan for playing holds this one request; its output path stays empty.
        plan.requests.push_back(request);
        return plan;
    }

    // Outside playing, addOutputRequests turns the files into requests on the plan and writes the
    // error when it refuses them.
    return addOutputRequests(&plan, request, files, error) ? std::optional(plan) : std::nullopt;
}

// A negative field width in QString::arg pads on the right, so the column is left-aligned, and a
// positive width right-aligns; each row uses the header's widths, so the columns line up.
QString ExportOptions::instrumentsText()
{
    // The part name is the last column: its ♭ takes one column but three bytes.
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(QStringLiteral("name"), -16)
                       .arg(QStringLiteral("GM"), 3)
                       .arg(QStringLiteral("written"), 7)
                       .arg(QStringLiteral("clef"), -8)
                       .arg(QStringLiteral("range"), -7)
                       .arg(QStringLiteral("part name"));
    // The instruments appear in the order instruments::all() gives them.
    for (const Instrument &instrument : instruments::all()) {
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(QLatin1String(instrument.name), -16)
                    .arg(instrument.program, 3)
                    .arg(instrument.written > 0 ? QStringLiteral("+%1").arg(instrument.written)
                                                : QString::number(instrument.written), 7)
                    .arg(clefName(instrument.clef), -8)
                    .arg(QStringLiteral("%1-%2").arg(instrument.lowest).arg(instrument.highest), -7)
                    .arg(QString::fromUtf8(instrument.partName));
    }
    // The part name is decoded from UTF-8 so that its ♭ survives. Being last, its unpadded width
    // cannot push any later column out of line.
    return text;
}
