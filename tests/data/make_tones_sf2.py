#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tones.sf2, the sound font of the audio tests: one looped sine
sample with an instant attack and release, so that every note starts and
stops exactly where it is played. Program 1 plays it on every key; program 44
only on keys 0 to 59, so it is silent at a melody's pitches (from middle C
up) and heard an octave lower, as the contrabass of FluidR3_GM is.

    tests/data/make_tones_sf2.py tests/data/tones.sf2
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


def zone_gens(low, high):
    # keyRange first, sampleID last, as the format asks; loop the sample.
    return [(43, low | high << 8), (54, 1), (53, 0)]


def main(path):
    samples = [round(16000 * math.sin(2 * math.pi * i / PERIOD)) for i in range(LENGTH)]
    smpl = struct.pack("<%dh" % (LENGTH + 46), *(samples + [0] * 46))

    info = listchunk(b"INFO", [chunk(b"ifil", struct.pack("<HH", 2, 1)),
                               chunk(b"isng", b"EMU8000\0"),
                               chunk(b"INAM", b"Tunovo test tones\0")])
    sdta = listchunk(b"sdta", [chunk(b"smpl", smpl)])

    presets = [("Tone", 0), ("Low tone", 43)]
    phdr = b"".join(name20(n) + struct.pack("<HHHIII", program, 0, i, 0, 0, 0)
                    for i, (n, program) in enumerate(presets))
    phdr += name20("EOP") + struct.pack("<HHHIII", 0, 0, len(presets), 0, 0, 0)
    pbag = b"".join(struct.pack("<HH", i, 0) for i in range(len(presets) + 1))
    pgen = b"".join(struct.pack("<HH", 41, i) for i in range(len(presets))) + struct.pack("<HH", 0, 0)

    instruments = [("Tone", 0, 127), ("Low tone", 0, 59)]
    inst = b"".join(name20(n) + struct.pack("<H", i) for i, (n, _, _) in enumerate(instruments))
    inst += name20("EOI") + struct.pack("<H", len(instruments))
    ibag = b"".join(struct.pack("<HH", 3 * i, 0) for i in range(len(instruments) + 1))
    igen = b"".join(struct.pack("<HH", op, amount)
                    for _, low, high in instruments for op, amount in zone_gens(low, high))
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
    main(sys.argv[1])
