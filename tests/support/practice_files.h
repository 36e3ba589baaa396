// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/export_cases.h"
#include "support/midi_reading.h"
#include "support/program_run.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

// Loops to practise with and their MIDI files read back by read_midi.py,
// shared by the practice tests.
namespace practicefiles {

inline QByteArray melody(const char *time, const QStringList &entries, const char *mode = "Major",
                         const char *key = "C")
{
    return exportcases::melodyFile(QLatin1String(time), QLatin1String(mode), QLatin1String(key), entries);
}

using midireading::readMidi;

// Notes read back as "key@onset:length" in ticks, in order of onset, then
// key; each shifted by the ticks given.
inline QStringList notesText(const QJsonArray &notes, int shift = 0)
{
    QList<QJsonArray> list;
    for (const QJsonValue &note : notes)
        list.append(note.toArray());
    std::sort(list.begin(), list.end(), [](const QJsonArray &a, const QJsonArray &b) {
        return std::make_pair(a[1].toInt(), a[0].toInt()) < std::make_pair(b[1].toInt(), b[0].toInt());
    });
    QStringList text;
    for (const QJsonArray &note : list)
        text.append(QStringLiteral("%1@%2:%3").arg(note[0].toInt()).arg(note[1].toInt() + shift).arg(note[2].toInt()));
    return text;
}

// The melody's track: the first after the tempo's.
inline QJsonArray melodyNotes(const QJsonObject &midi)
{
    return midi["parts"].toArray().first().toObject()["notes"].toArray();
}

inline QJsonObject part(const QJsonObject &midi, const QString &name)
{
    for (const QJsonValue &value : midi["parts"].toArray()) {
        if (value.toObject()["name"].toString() == name)
            return value.toObject();
    }
    return {};
}

inline QStringList texts(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

}  // namespace practicefiles
