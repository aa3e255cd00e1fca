#!/usr/bin/env python3
"""Writes or reads level files for the end-to-end tests.

write OUT W H PX PY [b|e|i:KIND:X:Y[:S1X:S1Y:S2X:S2Y]]...   writes a level
dump FILE                                                   prints it as text
"""
import struct
import sys


def word(v):
    return struct.pack(">H", v & 0xFFFF)


def write(out, w, h, px, py, objs):
    sections = {"b": [], "e": [], "i": []}
    for o in objs:
        kind, *vals = o.split(":")
        vals = [int(v) for v in vals] + [0] * (7 - len(vals))
        sections[kind].append(vals)
    data = b"VKL100" + b"Test Level 6".ljust(20, b"\0") + bytes([172])
    data += b"".join(word(v) for v in (w, h, len(sections["b"]), len(sections["e"]),
                                       len(sections["i"]), px, py))
    for k in "bei":
        for v in sections[k]:
            data += bytes([v[0]]) + b"".join(word(x) for x in v[1:7])
    open(out, "wb").write(data)


def dump(path):
    d = open(path, "rb").read()
    w = lambda o: d[o] * 256 + d[o + 1]
    print("magic", d[0:6].decode("latin-1"), "name", d[6:26].split(b"\0")[0].decode("latin-1"),
          "ident", d[26])
    counts = [w(31), w(33), w(35)]
    print("size", w(27), w(29), "counts", *counts, "player", w(37), w(39))
    o = 41
    for name, n in zip(("block", "enemy", "item"), counts):
        for _ in range(n):
            print(name, d[o], *(w(o + 1 + 2 * k) for k in range(6)))
            o += 13
    print("bytes", len(d))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        a = sys.argv[2:]
        write(a[0], int(a[1]), int(a[2]), int(a[3]), int(a[4]), a[5:])
    else:
        dump(sys.argv[2])
