#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a MIDI file with mido, a reader independent of the exporter, and
prints what the export tests compare as JSON: the file type and resolution,
the tempo (and in "tempos" every tempo change as [tick, BPM]), time signature (and its MIDI clocks a metronome click), key signature, the melody track's name and program, and
every note as [key, onset, length] in ticks; and in "parts", each track after the
first with its name, channels, program and notes as [key, onset, length,
velocity]."""
import json
import sys

import mido


def main(path):
    midi = mido.MidiFile(path)
    result = {"type": midi.type, "ticks_per_beat": midi.ticks_per_beat,
              "tracks": len(midi.tracks), "notes": [], "channels": set(),
              "velocities": set()}
    sounding = {}
    result["parts"] = []
    for number, track in enumerate(midi.tracks):
        tick = 0
        part = {"name": "", "channels": set(), "program": 0, "notes": []}
        struck = {}
        for message in track:
            tick += message.time
            if message.type == "track_name":
                part["name"] = message.name
            elif message.type == "program_change":
                part["program"] = message.program + 1
            if hasattr(message, "channel"):
                part["channels"].add(message.channel + 1)
            if message.type == "note_on" and message.velocity > 0:
                struck[message.note] = (tick, message.velocity)
            elif message.type in ("note_off", "note_on"):
                start, velocity = struck.pop(message.note)
                part["notes"].append([message.note, start, tick - start, velocity])
            if message.type == "set_tempo":
                result["tempo"] = round(mido.tempo2bpm(message.tempo), 3)
                result.setdefault("tempos", []).append([tick, result["tempo"]])
            elif message.type == "time_signature":
                result["time"] = [message.numerator, message.denominator]
                result["clocks_per_click"] = message.clocks_per_click
            elif message.type == "key_signature":
                result["key"] = message.key
            elif message.type == "track_name" and number == 1:
                result["name"] = message.name
            elif message.type == "program_change":
                result["program"] = message.program + 1
            elif message.type == "note_on" and message.velocity > 0:
                sounding[message.note] = tick
                result["channels"].add(message.channel + 1)
                result["velocities"].add(message.velocity)
            elif message.type in ("note_off", "note_on"):
                start = sounding.pop(message.note)
                result["notes"].append([message.note, start, tick - start])
            elif message.type == "end_of_track":
                result.setdefault("ends", []).append(tick)
        if number > 0:
            part["channels"] = sorted(part["channels"])
            result["parts"].append(part)
    result["channels"] = sorted(result["channels"])
    result["velocities"] = sorted(result["velocities"])
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
