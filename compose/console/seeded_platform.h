// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/random.h"
#include "state/platform.h"

// The platform of the composer without a window: its clock readings follow
// from a seed, so the same seed makes the same draws and so the same
// melodies. It has no dialogs and no printer; the commands it serves never
// ask for them.
class SeededPlatform : public Platform {
public:
    explicit SeededPlatform(quint64 seed);

    // The next reading of the seed's clock, in [0, 86400).
    double secondsSinceMidnight() override;

    std::optional<QString> saveFileName(FileDialogSettings &) override { return std::nullopt; }
    std::optional<QString> openFileName(FileDialogSettings &) override { return std::nullopt; }
    std::unique_ptr<Printer> choosePrinter() override { return nullptr; }
    void showFailure(const QString &, const QString &) override {}

private:
    RandomGenerator m_clock;
};
