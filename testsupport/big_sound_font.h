// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// A valid sound font of one preset, one instrument and one sample, whose
// sample data holds sampleBytes of silence. The data is left as a hole in a
// sparse file, so it takes no room on disk, but FluidSynth reads all of it
// while it loads the font: a way to make loading slow on purpose.
namespace bigsoundfont {

namespace detail {

inline QByteArray u16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char *id, const QByteArray &body)
{
    return QByteArray(id, 4) + u32(quint32(body.size())) + body;
}

inline QByteArray name(const char *text)
{
    QByteArray field(text);
    field.resize(20, '\0');
    return field;
}

// A preset or instrument header, its zone and its one generator: each list
// closed by its terminal record.
inline QByteArray presetData(quint32 sampleFrames)
{
    const QByteArray phdr = name("Preset") + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) + u32(0)
        + name("EOP") + u16(0) + u16(0) + u16(1) + u32(0) + u32(0) + u32(0);
    const QByteArray bags = u16(0) + u16(0) + u16(1) + u16(0);
    const QByteArray noModulator(10, '\0');
    const QByteArray instrumentGenerator = u16(41) + u16(0) + u32(0);
    const QByteArray inst = name("Instrument") + u16(0) + name("EOI") + u16(1);
    const QByteArray sampleGenerator = u16(53) + u16(0) + u32(0);
    const QByteArray shdr = name("Sample") + u32(0) + u32(sampleFrames - 100) + u32(8)
        + u32(sampleFrames - 200) + u32(44100) + QByteArray(1, char(60)) + QByteArray(1, '\0')
        + u16(0) + u16(1) + name("EOS") + QByteArray(26, '\0');
    return QByteArray("pdta") + chunk("phdr", phdr) + chunk("pbag", bags) + chunk("pmod", noModulator)
        + chunk("pgen", instrumentGenerator) + chunk("inst", inst) + chunk("ibag", bags)
        + chunk("imod", noModulator) + chunk("igen", sampleGenerator) + chunk("shdr", shdr);
}

}  // namespace detail

inline bool write(const QString &path, quint32 sampleBytes)
{
    using namespace detail;
    sampleBytes &= ~quint32(1);
    const QByteArray info = QByteArray("INFO") + chunk("ifil", u16(2) + u16(1))
        + chunk("isng", QByteArray("EMU8000", 8)) + chunk("INAM", QByteArray("Big", 4));
    const QByteArray pdta = presetData(sampleBytes / 2);
    const quint32 sdtaSize = 4 + 8 + sampleBytes;
    const quint32 riffSize = 4 + (8 + info.size()) + (8 + sdtaSize) + (8 + pdta.size());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray head = QByteArray("RIFF") + u32(riffSize) + "sfbk" + chunk("LIST", info)
        + "LIST" + u32(sdtaSize) + "sdta" + "smpl" + u32(sampleBytes);
    return file.write(head) == head.size() && file.seek(file.pos() + sampleBytes)
        && file.write(chunk("LIST", pdta)) == pdta.size() + 8;
}

}  // namespace bigsoundfont
