#!/usr/bin/env python3
"""Writes or reads level files: the tests' one Python writer of the format.

write OUT W H PX PY [name=TEXT] [ident=N] [magic=TEXT] [b|e|i:KIND:X:Y[:S1X:S1Y:S2X:S2Y]]...
                                                    writes a level
dump FILE                                           prints it as text

Imported, it gives the pieces: word, header, record and level, which the
fuzz corpus's seeds and the tests' odd files are made of.
"""
import struct
import sys


def word(v):
    """A value's low 16 bits, high byte first."""
    return struct.pack(">H", v & 0xFFFF)


def header(w, h, nb, ne, ni, px, py, name=b"Test Level 6", ident=172, magic=b"VKL100"):
    """The 41-byte header: magic, the name field of 20 bytes, ident, seven words."""
    return (magic + name.ljust(20, b"\0")[:20] + bytes([ident]) +
            b"".join(word(v) for v in (w, h, nb, ne, ni, px, py)))


def record(kind, x, y, s1x=0, s1y=0, s2x=0, s2y=0):
    """One 13-byte object record."""
    return bytes([kind & 0xFF]) + b"".join(word(v) for v in (x, y, s1x, s1y, s2x, s2y))


def level(w, h, px, py, blocks=(), enemies=(), items=(), **kw):
    """A whole level file; blocks, enemies and items are tuples of record()."""
    data = header(w, h, len(blocks), len(enemies), len(items), px, py, **kw)
    for section in (blocks, enemies, items):
        data += b"".join(record(*r) for r in section)
    return data


def write(out, w, h, px, py, args):
    sections = {"b": [], "e": [], "i": []}
    options = {}
    for a in args:
        if "=" in a:
            key, value = a.split("=", 1)
            options[key] = int(value) if key == "ident" else value.encode("latin-1")
            continue
        kind, *vals = a.split(":")
        sections[kind].append([int(v) for v in vals])
    data = level(w, h, px, py, sections["b"], sections["e"], sections["i"], **options)
    open(out, "wb").write(data)


def dump(path):
    """The level as text lines: header, one line a record, the file's size."""
    d = open(path, "rb").read()
    w = lambda o: d[o] * 256 + d[o + 1]
    lines = ["magic %s name %s ident %d" % (d[0:6].decode("latin-1"),
                                            d[6:26].split(b"\0")[0].decode("latin-1"), d[26])]
    counts = [w(31), w(33), w(35)]
    lines.append("size %d %d counts %d %d %d player %d %d" % (w(27), w(29), *counts, w(37), w(39)))
    o = 41
    for name, n in zip(("block", "enemy", "item"), counts):
        for _ in range(n):
            lines.append(" ".join(str(v) for v in [name, d[o]] + [w(o + 1 + 2 * k) for k in range(6)]))
            o += 13
    lines.append("bytes %d" % len(d))
    return "".join(line + "\n" for line in lines)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        a = sys.argv[2:]
        write(a[0], int(a[1]), int(a[2]), int(a[3]), int(a[4]), a[5:])
    else:
        # Written at once; a reader that has what it looked for and left
        # (grep -q) is no failure.
        try:
            sys.stdout.write(dump(sys.argv[2]))
            sys.stdout.flush()
        except BrokenPipeError:
            sys.stdout = None
