// SPDX-License-Identifier: GPL-3.0-or-later
// Generation and Reduce for a loop of 16, each beside its reference: the
// bare cost of building a listing of the same size by string appends.
#include "compose/generate.h"
#include "compose/kestrian.h"
#include "compose/reduce.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"

#include <benchmark/benchmark.h>

namespace {

MainState sixteenNoteState()
{
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("16");
    return state;
}

void appendEntries(benchmark::State &run, int count)
{
    for (auto _ : run) {
        QString text = listing::kHeader;
        for (int i = 0; i < count; ++i)
            text += listing::entry(QStringLiteral("C#/Db"), Duration::Quarter);
        benchmark::DoNotOptimize(text);
    }
}

void BM_Reference_Append16(benchmark::State &run) { appendEntries(run, 16); }
void BM_Reference_Append64(benchmark::State &run) { appendEntries(run, 64); }

void BM_GenerateNormal16(benchmark::State &run)
{
    FakePlatform platform;
    platform.clockStep = 0.001;
    MainState state = sixteenNoteState();
    for (auto _ : run)
        generateNormal(state, platform);
}

void BM_GenerateKestrian16(benchmark::State &run)
{
    FakePlatform platform;
    platform.clockStep = 0.001;
    MainState state = sixteenNoteState();
    chooseKestrianStyle(state);
    for (auto _ : run)
        generateKestrian(state, platform);
}

void BM_ReduceMelody16(benchmark::State &run)
{
    FakePlatform platform;
    MainState state = sixteenNoteState();
    generateNormal(state, platform);
    for (auto _ : run)
        reduceMelody(state);
}

}  // namespace

BENCHMARK(BM_Reference_Append16);
BENCHMARK(BM_GenerateNormal16);
BENCHMARK(BM_ReduceMelody16);
BENCHMARK(BM_Reference_Append64);
BENCHMARK(BM_GenerateKestrian16);

BENCHMARK_MAIN();
