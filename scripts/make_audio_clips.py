#!/usr/bin/env python3
"""Writes the game's placeholder sound clips to content/audio/ as tiny 8 kHz 8-bit mono WAVs.

Each clip is a short tone sweep with a fade-out; run again to regenerate them all.
"""
import math
import os
import struct
import sys

RATE = 8000

# name: (seconds, start Hz, end Hz)
CLIPS = {
    "background": (1.0, 220, 220),
    "click": (0.05, 1200, 900),
    "complete": (0.4, 523, 1046),
    "gameOver": (0.5, 400, 150),
    "counterTick": (0.03, 2000, 2000),
    "coinSound": (0.2, 1500, 2500),
    "star": (0.25, 880, 1760),
    "mission": (0.35, 660, 990),
    "time_up": (0.4, 700, 300),
    "engineStart": (0.5, 60, 140),
    "gearSound": (0.08, 300, 200),
    "carPark": (0.3, 500, 800),
    "carHit": (0.15, 120, 60),
    "carUnlock": (0.35, 600, 1200),
    "honk": (0.3, 420, 420),
    "turnSignal": (0.1, 1000, 1000),
    "checkpoint": (0.2, 900, 1300),
    "noti": (0.15, 1100, 1400),
    "spin": (0.3, 300, 900),
    "success": (0.4, 700, 1400),
    "humanHurt": (0.2, 350, 200),
    "skid": (0.5, 240, 200),
}


def wav_bytes(seconds, start, end):
    count = int(RATE * seconds)
    samples = bytearray()
    phase = 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (start + (end - start) * t) / RATE
        value = math.sin(phase) * 0.6 * (1 - t) ** 0.5
        samples.append(max(0, min(255, int(128 + value * 127))))
    data = bytes(samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
    os.makedirs(root, exist_ok=True)
    for name, (seconds, start, end) in CLIPS.items():
        with open(os.path.join(root, name + ".wav"), "wb") as out:
            out.write(wav_bytes(seconds, start, end))
    print(f"wrote {len(CLIPS)} clips to {os.path.normpath(root)}", file=sys.stderr)


if __name__ == "__main__":
    main()
