// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-export on a 64-note melody. MIDI and MusicXML: the whole process,
// spawn to exit, against a bare Qt Core program (goal: at most 1.5 times).
// Audio: rendering alone, with the sound font loaded once and timed apart
// (goal: at least 100 times faster than real time). A WAV export with the
// 148 MB FluidR3 General MIDI font, whole process, against FluidSynth's own
// program rendering the same MIDI file (goal: at most 0.6 times). The same
// goals hold with chords, bass and count-in, and for a 16-note loop
// practised 99 times at 300 a minute with chords, bass, count-in and click.
// Interruption: the time from SIGINT to the program's end, while a sound font
// loads and while a long melody is read (goal: under half a second).
#include "bench/child_process.h"
#include "export/writers/audio.h"
#include "export/model/chords.h"
#include "export/model/melody_source.h"
#include "export/model/score.h"
#include "files/file_menu.h"
#include "state/main_state.h"
#include "testsupport/big_sound_font.h"
#include "testsupport/open_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Debian's fluid-soundfont-gm and fluidsynth.
const char *const kFullSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char *const kFluidSynthProgram = "/usr/bin/fluidsynth";

// 64 notes up and down the scale, of one, two and four quarter notes.
QString listing64()
{
    const QStringList names = {"C", "D", "E", "F", "G", "A", "B", "^C"};
    const int durations[] = {1, 2, 1, 4};
    QString listing = QStringLiteral("Note\tDuration");
    for (int i = 0; i < 64; ++i)
        listing += QStringLiteral("\r\n%1\t%2").arg(names[i % 8]).arg(durations[i % 4]);
    return listing;
}

// A loop of 16 quarter notes up and down the scale: four 4/4 measures.
QString listing16()
{
    const QStringList names = {"C", "D", "E", "F", "G", "A", "B", "^C"};
    QString listing = QStringLiteral("Note\tDuration");
    for (int i = 0; i < 16; ++i)
        listing += QStringLiteral("\r\n%1\t1").arg(names[i < 8 ? i : 15 - i]);
    return listing;
}

struct Fixture {
    QTemporaryDir dir;
    std::string melodyPath;
    std::string loopPath;

    Fixture() : melodyPath(write("melody64.tnf", listing64())), loopPath(write("loop16.tnf", listing16())) {}
    std::string write(const char *name, const QString &listing) const
    {
        MainState state;
        state.timeSignatureText = QStringLiteral("4/4");
        state.modeText = QStringLiteral("Major");
        state.keyText = QStringLiteral("C");
        state.melodyListing.setText(listing);
        QFile file(dir.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(melodyRecord(state));
        return file.fileName().toStdString();
    }
    std::string output(const char *name) const { return dir.filePath(QLatin1String(name)).toStdString(); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

std::vector<std::string> bare() { return {BARE_CORE_PROGRAM}; }
// Chords, bass and count-in, as a player asks for them.
const std::vector<std::string> kPlayAlong = {"--chords", "--bass", "--count-in"};
// The 16-note loop practised as long and as fast as the options allow.
const std::vector<std::string> kPractice = {"--chords", "--bass", "--count-in", "--click",
                                            "--repeat", "99", "--tempo", "300"};

std::vector<std::string> exportTo(const char *output, std::vector<std::string> options = {})
{
    const bool practice = options == kPractice;
    options.insert(options.begin(), TUNOVO_EXPORT_PROGRAM);
    options.push_back(practice ? fixture().loopPath : fixture().melodyPath);
    options.push_back(fixture().output(output));
    return options;
}

// Counters of the reference and the measured program's wall times, and the
// ratio of their medians.
void reportRatio(benchmark::State &run, const bench::Alternated<bench::ChildRun> &times, const char *reference)
{
    const double referenceTime = bench::median(times.reference, &bench::ChildRun::seconds);
    const double exportTime = bench::median(times.measured, &bench::ChildRun::seconds);
    run.counters[reference] = 1000 * referenceTime;
    run.counters["export_ms"] = 1000 * exportTime;
    run.counters["ratio"] = exportTime / referenceTime;
    run.counters["memory_ratio"] = bench::median(times.measured, &bench::ChildRun::peakKiB)
        / bench::median(times.reference, &bench::ChildRun::peakKiB);
}

// The export and the bare program alternating; the ratio is of the medians.
void exportRatio(benchmark::State &run, const char *output, const std::vector<std::string> &options = {})
{
    const auto times = bench::alternate(
        run, [] { return bench::runChild(bare()); },
        [&] { return bench::runChild(exportTo(output, options)); });
    if (times)
        reportRatio(run, *times, "bare_ms");
}

void BM_ExportMidiRatio(benchmark::State &run) { exportRatio(run, "out.mid"); }

// The WAV export with the full font and FluidSynth's program on the MIDI file
// that tunovo-export writes, alternating; the ratio is of the medians. The
// export loads only the samples of its one instrument.
void BM_ExportWavAgainstFluidSynth(benchmark::State &run)
{
    if (!QFile::exists(QLatin1String(kFullSoundFont)) || !QFile::exists(QLatin1String(kFluidSynthProgram))) {
        run.SkipWithError("needs fluid-soundfont-gm and fluidsynth (scripts/install-deps bench)");
        return;
    }
    const std::string midiFile = fixture().output("full.mid");
    if (!bench::runChild({TUNOVO_EXPORT_PROGRAM, fixture().melodyPath, midiFile})) {
        run.SkipWithError("the MIDI export failed");
        return;
    }
    const auto times = bench::alternate(
        run,
        [&] {
            return bench::runChild({kFluidSynthProgram, "-ni", "-q", "-F", fixture().output("fluidsynth.wav"),
                                    kFullSoundFont, midiFile});
        },
        [] {
            return bench::runChild({TUNOVO_EXPORT_PROGRAM, "--soundfont", kFullSoundFont, fixture().melodyPath,
                                    fixture().output("full.wav")});
        });
    if (times)
        reportRatio(run, *times, "fluidsynth_ms");
}
void BM_ExportMusicXmlRatio(benchmark::State &run) { exportRatio(run, "out.musicxml"); }
void BM_ExportMidiPlayAlongRatio(benchmark::State &run) { exportRatio(run, "along.mid", kPlayAlong); }
void BM_ExportMusicXmlPlayAlongRatio(benchmark::State &run) { exportRatio(run, "along.musicxml", kPlayAlong); }
void BM_ExportMidiPracticeRatio(benchmark::State &run) { exportRatio(run, "practice.mid", kPractice); }
void BM_ExportMusicXmlPracticeRatio(benchmark::State &run) { exportRatio(run, "practice.musicxml", kPractice); }

void BM_LoadSoundFont(benchmark::State &run)
{
    for (auto _ : run) {
        QString error;
        if (!audio::Synthesizer::create(QString::fromLatin1(kSoundFont), &error)) {
            run.SkipWithError(qPrintable(error));
            return;
        }
    }
}

void renderAudio(benchmark::State &run, audio::FileType type, const char *output, bool playAlong = false,
                 bool practice = false)
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer =
        audio::Synthesizer::create(QString::fromLatin1(kSoundFont), &error);
    if (!synthesizer) {
        run.SkipWithError(qPrintable(error));
        return;
    }
    MelodySource source;
    source.timeSignature = QStringLiteral("4/4");
    source.mode = QStringLiteral("Major");
    source.key = QStringLiteral("C");
    source.listing = practice ? listing16() : listing64();
    QStringList warnings;
    const Score score = buildScore(source, &warnings);
    Performance performance;
    Arrangement arrangement;
    if (playAlong) {
        arrangement.chordSymbols = arrangement.bass = arrangement.countIn = true;
        arrangement.chords = chords::chooseChords(score, {});
    }
    if (practice) {
        performance.tempo = kFastestTempo;
        arrangement.practice.repeat = kMostRepeats;
        arrangement.practice.click = playAlong;
    }
    const QString path = QString::fromStdString(fixture().output(output));
    for (auto _ : run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !synthesizer->render(score, performance, file.handle(), type, &warnings, &error, arrangement)) {
            run.SkipWithError(qPrintable(error));
            return;
        }
    }
    // Seconds of audio made per second: the factor over real time.
    run.counters["x_real_time"] = benchmark::Counter(
        audio::seconds(score, performance, arrangement) * double(run.iterations()), benchmark::Counter::kIsRate);
    run.counters["audio_s"] = audio::seconds(score, performance, arrangement);
}

void BM_RenderWav(benchmark::State &run) { renderAudio(run, audio::FileType::Wav, "out.wav"); }
void BM_RenderFlac(benchmark::State &run) { renderAudio(run, audio::FileType::Flac, "out.flac"); }
void BM_RenderWavPlayAlong(benchmark::State &run) { renderAudio(run, audio::FileType::Wav, "along.wav", true); }
void BM_RenderWavPracticeLoop(benchmark::State &run)
{
    renderAudio(run, audio::FileType::Wav, "practice-loop.wav", false, true);
}
void BM_RenderWavPractice(benchmark::State &run) { renderAudio(run, audio::FileType::Wav, "practice.wav", true, true); }

// Says, from the process and the time since its start, when it is busy at
// the stage to interrupt.
using Busy = std::function<bool(pid_t, std::chrono::steady_clock::duration)>;

// Starts the export, waits until it is busy, sends SIGINT and times the
// wait for its end. Seconds, or -1 when it ended before.
double timeToInterrupt(std::vector<std::string> arguments, const Busy &busy)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    while (!busy(pid, std::chrono::steady_clock::now() - started)) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid, SIGINT);
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
}

void reportInterruption(benchmark::State &run, std::vector<std::string> arguments, const Busy &busy)
{
    std::vector<double> times;
    for (auto _ : run) {
        const double seconds = timeToInterrupt(arguments, busy);
        if (seconds < 0) {
            run.SkipWithError("the export ended before the signal");
            return;
        }
        run.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    run.counters["median_ms"] = 1000 * bench::median(times);
    run.counters["max_ms"] = 1000 * *std::max_element(times.begin(), times.end());
}

// A sound font of 400 MB of samples, which FluidSynth takes seconds to load.
void BM_InterruptWhileSoundFontLoads(benchmark::State &run)
{
    const QString font = fixture().dir.filePath(QStringLiteral("big.sf2"));
    if (!QFileInfo::exists(font) && !bigsoundfont::write(font, 400u * 1000 * 1000)) {
        run.SkipWithError("cannot write the sound font");
        return;
    }
    reportInterruption(run, {TUNOVO_EXPORT_PROGRAM, "--soundfont", font.toStdString(), fixture().melodyPath,
                             fixture().output("interrupted.wav")},
                       [font](pid_t pid, auto) { return openfiles::holds(pid, font); });
}

// The longest melody allowed with 800,000 empty lines after it, interrupted
// 300 ms after its start, while it is being read.
void BM_InterruptWhileMelodyIsRead(benchmark::State &run)
{
    const QString melody = fixture().dir.filePath(QStringLiteral("long.tnf"));
    if (!QFileInfo::exists(melody)) {
        MainState state;
        QString listing = QStringLiteral("Note\tDuration");
        listing += QString(QStringLiteral("\r\nC\t1")).repeated(100000);
        listing += QString(QStringLiteral("\r\n")).repeated(800000);
        state.melodyListing.setText(listing);
        QFile file(melody);
        if (!file.open(QIODevice::WriteOnly) || file.write(melodyRecord(state)) < 0) {
            run.SkipWithError("cannot write the melody");
            return;
        }
    }
    reportInterruption(run, {TUNOVO_EXPORT_PROGRAM, melody.toStdString(), fixture().output("interrupted.musicxml")},
                       [](pid_t, auto running) { return running > std::chrono::milliseconds(300); });
}

}  // namespace

BENCHMARK(BM_ExportMidiRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ExportMusicXmlRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ExportMidiPlayAlongRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ExportMusicXmlPlayAlongRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ExportWavAgainstFluidSynth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadSoundFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFlac)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InterruptWhileSoundFontLoads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_InterruptWhileMelodyIsRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_RenderWavPlayAlong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportMidiPracticeRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ExportMusicXmlPracticeRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RenderWavPracticeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderWavPractice)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
