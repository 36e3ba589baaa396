// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/program_run.h"

#include <QJsonDocument>
#include <QJsonObject>

// A MIDI file as read_midi.py, a reader independent of the exporter, sees
// it; tests that use it define TUNOVO_TEST_DIR.
namespace midireading {

inline QJsonObject readMidi(const QString &path)
{
    const programrun::Run read = programrun::run(QStringLiteral("/usr/bin/python3"),
                                                 {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    if (read.exitCode != 0)
        qWarning("%s", qPrintable(read.err));
    return QJsonDocument::fromJson(read.out.toUtf8()).object();
}

}  // namespace midireading
