#!/usr/bin/env python3
"""Writes the hand-made seed levels of the fuzz corpus into fuzz/corpus/.

Each seed is one kind of file a player may meet: good levels, the empty one,
damaged, cut short, hand-edited with impossible values. Bytes after the last
record are ignored by the readers; the play target takes them as key states.
Run it again after changing a seed; findings are kept beside the seeds under
their own names and are not touched here.
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def word(v):
    return struct.pack(">H", v & 0xFFFF)


def header(w, h, nb, ne, ni, px, py, name=b"Test Level 6", ident=172, magic=b"VKL100"):
    return (magic + name.ljust(20, b"\0")[:20] + bytes([ident]) +
            b"".join(word(v) for v in (w, h, nb, ne, ni, px, py)))


def record(kind, x, y, s1x=0, s1y=0, s2x=0, s2y=0):
    return bytes([kind & 0xFF]) + b"".join(word(v) for v in (x, y, s1x, s1y, s2x, s2y))


def level(w, h, px, py, blocks=(), enemies=(), items=(), **kw):
    data = header(w, h, len(blocks), len(enemies), len(items), px, py, **kw)
    for section in (blocks, enemies, items):
        data += b"".join(record(*r) for r in section)
    return data


# A floor across a 640-wide level, a wall, a step, every kind of each section.
FLOOR = [(k % 13, x, 184) for k, x in zip(range(40), range(0, 640, 16))]
SMALL = level(640, 200, 40, 150,
              blocks=FLOOR + [(6, 300, 168), (7, 300, 152), (12, 620, 168)],
              enemies=[(k, 120 + 60 * k, 168, 100 + 60 * k, 0, 160 + 60 * k, 0) for k in range(7)],
              items=[(k, 200 + 40 * k, 150) for k in range(3)])
# Keys after the records: right, right and jump, left, view down.
KEYS = bytes([2, 2, 6, 2, 2, 6, 1, 5, 1, 16, 16, 0, 2, 6, 2, 2])

SEEDS = {
    "valid_small.lev": SMALL,
    "valid_small_keys.lev": SMALL + KEYS * 8,
    "valid_tall.lev": level(320, 600, 40, 100,
                            blocks=[(0, x, 580) for x in range(0, 320, 16)] + [(3, 100, 300)],
                            enemies=[(2, 200, 560, 150, 0, 280, 0)], items=[(1, 60, 560)]),
    # The player stands between two enemies that walk into him: hits, blinking, death.
    "valid_crowded.lev": level(320, 200, 150, 150,
                               blocks=[(0, x, 176) for x in range(0, 320, 16)],
                               enemies=[(0, 120, 160), (1, 175, 160), (3, 100, 160), (4, 200, 160)],
                               items=[(0, 150, 140), (2, 170, 164)]) + bytes(64),
    # The player stands still while three enemies walk into his right side
    # one after the other, each once the blinking of the last hit is over:
    # the third hit runs the death sequence and the restart.
    "valid_three_hits.lev": level(320, 200, 100, 162,
                                  blocks=[(0, x, 176) for x in range(0, 320, 16)],
                                  enemies=[(0, 117, 170), (1, 186, 170), (2, 256, 170)]) + bytes(8),
    "empty_41.lev": level(320, 200, 0, 0),
    "empty_other_name.lev": level(320, 200, 0, 0, name=b"Hill Country\0\0\0\0\0\0\0X", ident=1),
    "truncated_magic.lev": b"VKL1",
    "truncated_name.lev": SMALL[:20],
    "truncated_header.lev": SMALL[:33],
    "truncated_before_counts.lev": SMALL[:27],
    "truncated_record.lev": SMALL[:41 + 13 * 5 + 7],
    "truncated_last_record.lev": SMALL[:-1],
    "wrong_magic.lev": b"VKL101" + SMALL[6:],
    "wrong_magic_lower.lev": b"vkl100" + SMALL[6:],
    "magic_newline.lev": b"VKL\n00" + SMALL[6:],
    "magic_then_newline.lev": b"VKL100\n" + SMALL[7:],
    "empty_file.lev": b"",
    # A line feed inside the name ends the name early and shifts every field.
    "name_newline.lev": SMALL[:9] + b"\n" + SMALL[10:],
    "name_full_no_zero.lev": level(320, 200, 10, 10, name=b"ABCDEFGHIJKLMNOPQRST",
                                   blocks=[(1, 0, 0)]),
    "kinds_out_of_range.lev": level(320, 200, 40, 100,
                                    blocks=[(13, 10, 10), (255, 20, 20), (12, 30, 30), (0, 0, 184)],
                                    enemies=[(7, 50, 50), (6, 60, 168), (200, 1, 1)],
                                    items=[(3, 5, 5), (2, 70, 150), (128, 9, 9)]),
    "counts_too_big.lev": header(320, 200, 65535, 0, 0, 0, 0) + record(0, 0, 0),
    "counts_sum_too_big.lev": header(320, 200, 1, 1, 2, 0, 0) + record(0, 0, 0) * 3,
    "counts_all_max.lev": header(320, 200, 65535, 65535, 65535, 0, 0),
    "size_0x0.lev": level(0, 0, 0, 0),
    "size_0_wide.lev": level(0, 200, 0, 0, blocks=[(0, 0, 0)]),
    "size_0_high.lev": level(320, 0, 0, 0, blocks=[(0, 0, 0)]),
    "size_1x1.lev": level(1, 1, 0, 0, blocks=[(0, 0, 0)], enemies=[(0, 0, 0)], items=[(0, 0, 0)]),
    "size_65535_wide.lev": level(65535, 200, 65500, 150,
                                 blocks=[(0, 65520, 184), (1, 65535, 0)],
                                 enemies=[(1, 65530, 168, 65500, 0, 65535, 0)],
                                 items=[(0, 65534, 150)]) + KEYS,
    "size_65535_high.lev": level(16, 65535, 0, 65500, blocks=[(0, 0, 65519)],
                                 enemies=[(0, 0, 65500)], items=[(0, 0, 65530)]),
    "size_65535_square.lev": level(65535, 65535, 0, 0, blocks=[(0, 0, 0)]),
    # 41 bytes that ask for 6 GB in play and 2 GB in the editor.
    "size_65535_by_32767.lev": level(65535, 32767, 0, 0),
    "size_65535_by_1.lev": level(65535, 1, 0, 0, blocks=[(0, 65535, 65535)]),
    "positions_65535.lev": level(320, 200, 65535, 65535,
                                 blocks=[(0, 65535, 65535), (1, 65535, 0), (2, 0, 65535)],
                                 enemies=[(3, 65535, 65535, 65535, 65535, 65535, 65535)],
                                 items=[(1, 65535, 65535)]) + bytes([1, 2, 4]) * 20,
    "trailing_garbage.lev": level(320, 200, 40, 100, blocks=[(0, 0, 184)]) + bytes(range(256)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
