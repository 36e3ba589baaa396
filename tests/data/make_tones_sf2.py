#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tones.sf2, the sound font of the audio tests: one looped sine
sample with an instant attack and release, so that every note starts and
stops exactly where it is played. Program 1 plays it on every key; program 44
only on keys 0 to 59, so it is silent at a melody's pitches (from middle C
up) and heard an octave lower, as the contrabass of FluidR3_GM is.

With --pads it writes pads.sf2 instead: the same sine as two pads that fade
out slowly when a note ends, program 90 over 3 seconds, program 95 over 60
(a fade to silence; -60 dBFS comes after some three fifths of it).

    tests/data/make_tones_sf2.py tests/data/tones.sf2
    tests/data/make_tones_sf2.py --pads tests/data/pads.sf2
"""
import math
import struct
import sys

RATE = 44100
PERIOD = 100  # samples: a tone of 441 Hz
LENGTH = 2000
LOOP = (500, 1500)


def chunk(name, data):
    pad = b"\0" if len(data) % 2 else b""
    return name + struct.pack("<I", len(data)) + data + pad


def listchunk(kind, chunks):
    return chunk(b"LIST", kind + b"".join(chunks))


def name20(text):
    return text.encode("ascii").ljust(20, b"\0")


def zone_gens(low, high, release):
    # keyRange first, sampleID last, as the format asks; loop the sample;
    # the release in timecents, when there is one.
    gens = [(43, low | high << 8), (54, 1)]
    if release:
        gens.append((38, round(1200 * math.log2(release)) & 0xFFFF))
    return gens + [(53, 0)]


# Name, General MIDI program counted from 0, lowest and highest key, and the
# release in seconds (0 for none).
TONES = [("Tone", 0, 0, 127, 0), ("Low tone", 43, 0, 59, 0)]
PADS = [("Warm pad", 89, 0, 127, 3), ("Halo pad", 94, 0, 127, 60)]


def main(path, presets):
    samples = [round(16000 * math.sin(2 * math.pi * i / PERIOD)) for i in range(LENGTH)]
    smpl = struct.pack("<%dh" % (LENGTH + 46), *(samples + [0] * 46))

    info = listchunk(b"INFO", [chunk(b"ifil", struct.pack("<HH", 2, 1)),
                               chunk(b"isng", b"EMU8000\0"),
                               chunk(b"INAM", b"Tunovo test tones\0")])
    sdta = listchunk(b"sdta", [chunk(b"smpl", smpl)])

    phdr = b"".join(name20(n) + struct.pack("<HHHIII", program, 0, i, 0, 0, 0)
                    for i, (n, program, _, _, _) in enumerate(presets))
    phdr += name20("EOP") + struct.pack("<HHHIII", 0, 0, len(presets), 0, 0, 0)
    pbag = b"".join(struct.pack("<HH", i, 0) for i in range(len(presets) + 1))
    pgen = b"".join(struct.pack("<HH", 41, i) for i in range(len(presets))) + struct.pack("<HH", 0, 0)

    zones = [zone_gens(low, high, release) for _, _, low, high, release in presets]
    inst = b"".join(name20(n) + struct.pack("<H", i) for i, (n, _, _, _, _) in enumerate(presets))
    inst += name20("EOI") + struct.pack("<H", len(presets))
    starts = [sum(len(zone) for zone in zones[:i]) for i in range(len(zones) + 1)]
    ibag = b"".join(struct.pack("<HH", start, 0) for start in starts)
    igen = b"".join(struct.pack("<HH", op, amount) for zone in zones for op, amount in zone)
    igen += struct.pack("<HH", 0, 0)
    shdr = name20("Sine") + struct.pack("<IIIIIBbHH", 0, LENGTH, LOOP[0], LOOP[1], RATE, 69, -4, 0, 1)
    shdr += name20("EOS") + struct.pack("<IIIIIBbHH", 0, 0, 0, 0, 0, 0, 0, 0, 0)
    nomod = b"\0" * 10
    pdta = listchunk(b"pdta", [chunk(b"phdr", phdr), chunk(b"pbag", pbag), chunk(b"pmod", nomod),
                               chunk(b"pgen", pgen), chunk(b"inst", inst), chunk(b"ibag", ibag),
                               chunk(b"imod", nomod), chunk(b"igen", igen), chunk(b"shdr", shdr)])
    body = b"sfbk" + info + sdta + pdta
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    if sys.argv[1] == "--pads":
        main(sys.argv[2], PADS)
    else:
        main(sys.argv[1], TONES)
