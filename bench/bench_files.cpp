// SPDX-License-Identifier: GPL-3.0-or-later
// Melody files and the report, each beside its reference: the same bytes
// written and read with a plain QFile, which is the least any file command
// must cost.
#include "files/file_menu.h"
#include "files/report.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"
#include "testsupport/scratch_report.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The worked example's melody: a loop of 16 in C Major.
MainState sixteenNoteMelody()
{
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("16");
    state.timeSignatureText = QStringLiteral("4/4");
    state.melodyListing.reset();
    for (int i = 0; i < 16; ++i)
        state.melodyListing.append(listing::entry(state.degreeNames[i % 8], Duration::Quarter));
    return state;
}

MainState longListing(int lines)
{
    MainState state = sixteenNoteMelody();
    state.melodyListing.reset();
    for (int i = 0; i < lines; ++i)
        state.melodyListing.append(listing::entry(state.degreeNames[i % 8], kDurations[i % 3]));
    return state;
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray readRaw(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_Reference_WriteThenRead(benchmark::State &run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.tnf");
    const QByteArray bytes = melodyRecord(sixteenNoteMelody());
    for (auto _ : run) {
        writeRaw(path, bytes);
        benchmark::DoNotOptimize(readRaw(path));
    }
}

void BM_SaveThenOpen(benchmark::State &run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("melody.tnf");
    FakePlatform platform;
    MainState state = sixteenNoteMelody();
    platform.saveAnswers.push_back(path);
    saveMelodyAs(state, platform);
    for (auto _ : run) {
        saveMelody(state, platform);
        platform.openAnswers.push_back(path);
        openMelody(state, platform);
        // Keep the listing from growing by one line per round.
        state.melodyListing.setText(sixteenNoteMelody().melodyListing.text());
    }
}

void BM_Reference_WriteReport(benchmark::State &run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.Dat");
    const QByteArray bytes = report(sixteenNoteMelody());
    for (auto _ : run)
        writeRaw(path, bytes);
}

void BM_WriteReport(benchmark::State &run)
{
    QTemporaryDir dir;
    MainState state = sixteenNoteMelody();
    createScratchFile(state, dir.path());
    for (auto _ : run)
        writeReport(state);
}

void BM_Reference_ReadLongFile(benchmark::State &run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.tnf");
    writeRaw(path, melodyRecord(longListing(100000)));
    qsizetype size = 0;
    for (auto _ : run) {
        const QByteArray bytes = readRaw(path);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    run.counters["bytes"] = double(size);
}

void BM_OpenLongFile(benchmark::State &run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.tnf");
    writeRaw(path, melodyRecord(longListing(100000)));
    FakePlatform platform;
    MainState state;
    for (auto _ : run) {
        platform.openAnswers.push_back(path);
        openMelody(state, platform);
    }
    run.counters["lines"] = double(state.openedLines.size());
}

}  // namespace

BENCHMARK(BM_Reference_WriteThenRead);
BENCHMARK(BM_SaveThenOpen);
BENCHMARK(BM_Reference_WriteReport);
BENCHMARK(BM_WriteReport);
BENCHMARK(BM_Reference_ReadLongFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLongFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
