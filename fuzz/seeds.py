#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpora: levels into fuzz/corpus/,
WAV effects into fuzz/corpus-wav/, PCX images into fuzz/corpus-pcx/ and
demos into fuzz/corpus-demo/ (beside valid_shipped1.dem, the first shipped
level's demo, which scripts/record_demos.sh copies there).

Each seed is one kind of file a player may meet: good levels, the empty one,
damaged, cut short, hand-edited with impossible values; sounds and images
with every header shape that the sound library or the image loader would
trust. Bytes after the last record are ignored by the level readers; the
play target takes them as key states. Run it again after changing a seed;
findings are kept beside the seeds under their own names and are not
touched here.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The level files are made by the tests' writer of the format.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from levbytes import header, level, record  # noqa: E402

OUT = os.path.join(HERE, "corpus")
OUT_WAV = os.path.join(HERE, "corpus-wav")
OUT_PCX = os.path.join(HERE, "corpus-pcx")
OUT_DEMO = os.path.join(HERE, "corpus-demo")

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


def chunk(cid, body, size=None):
    return cid + struct.pack("<I", len(body) if size is None else size) + body


def fmt(tag=1, channels=1, rate=22050, bits=16, align=None, extra=b""):
    align = channels * bits // 8 if align is None else align
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra


def wave(*chunks, riff_size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


# A short 16-bit mono tone, as the game's own effects are made.
TONE = b"".join(struct.pack("<h", (i * 2000 % 16000) - 8000) for i in range(200))
GOOD_WAV = wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE))

WAV_SEEDS = {
    "valid_mono16.wav": GOOD_WAV,
    "bits_8.wav": wave(chunk(b"fmt ", fmt(bits=8)), chunk(b"data", bytes(range(0, 256, 2)))),
    "valid_list_before_data.wav": wave(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOISFT" + bytes(4)),
                                       chunk(b"data", TONE)),
    "valid_fmt_18_bytes.wav": wave(chunk(b"fmt ", fmt(extra=bytes(2))), chunk(b"data", TONE)),
    "data_empty.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", b"")),
    "data_one_byte.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", b"\1"), b"\0"),
    "valid_one_sample.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", b"\1\2")),
    "valid_trailing_chunk.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE),
                                     chunk(b"LIST", bytes(7))),
    "truncated_in_data.wav": GOOD_WAV[:100],
    "truncated_in_fmt.wav": GOOD_WAV[:30],
    "truncated_header.wav": GOOD_WAV[:10],
    "empty.wav": b"",
    "data_size_7fffffff.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE, 0x7FFFFFFF),
                                   riff_size=4 + 24 + 8 + len(TONE)),
    "data_size_ffffffff.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE, 0xFFFFFFFF),
                                   riff_size=4 + 24 + 8 + len(TONE)),
    "riff_size_too_big.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE), riff_size=0x7FFFFFFF),
    "riff_size_too_small.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE), riff_size=20),
    "chunk_size_huge.wav": wave(chunk(b"fmt ", fmt()), chunk(b"LIST", bytes(8), 0xFFFFFFF0),
                                chunk(b"data", TONE), riff_size=4 + 24 + 16 + 8 + len(TONE)),
    "odd_chunk_before_data.wav": wave(chunk(b"fmt ", fmt()), chunk(b"LIST", bytes(3)), b"\0",
                                      chunk(b"data", TONE)),
    "channels_0.wav": wave(chunk(b"fmt ", fmt(channels=0, align=2)), chunk(b"data", TONE)),
    "channels_2.wav": wave(chunk(b"fmt ", fmt(channels=2)), chunk(b"data", TONE)),
    "channels_3.wav": wave(chunk(b"fmt ", fmt(channels=3)), chunk(b"data", TONE[:396])),
    "valid_stereo8.wav": wave(chunk(b"fmt ", fmt(channels=2, bits=8, rate=4143)),
                              chunk(b"data", bytes(range(0, 256, 2)))),
    # A WAV written to a pipe: the RIFF and data sizes are the "unknown" marker.
    "valid_streamed_sizes.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE, 0xFFFFFFFF),
                                     riff_size=0xFFFFFFFF),
    "streamed_riff_size_only.wav": wave(chunk(b"fmt ", fmt()), chunk(b"data", TONE, 0x7FFFFFFF),
                                        riff_size=0xFFFFFFFF),
    "channels_65535.wav": wave(chunk(b"fmt ", fmt(channels=65535, align=2)), chunk(b"data", TONE)),
    "bits_0.wav": wave(chunk(b"fmt ", fmt(bits=0, align=2)), chunk(b"data", TONE)),
    "bits_12.wav": wave(chunk(b"fmt ", fmt(bits=12, align=2)), chunk(b"data", TONE)),
    "bits_24.wav": wave(chunk(b"fmt ", fmt(bits=24)), chunk(b"data", TONE[:399])),
    "block_align_0.wav": wave(chunk(b"fmt ", fmt(align=0)), chunk(b"data", TONE)),
    "rate_0.wav": wave(chunk(b"fmt ", fmt(rate=0)), chunk(b"data", TONE)),
    "rate_huge.wav": wave(chunk(b"fmt ", fmt(rate=0xFFFFFFFF // 2)), chunk(b"data", TONE)),
    "format_float.wav": wave(chunk(b"fmt ", fmt(tag=3, bits=32)), chunk(b"data", TONE)),
    "format_extensible.wav": wave(chunk(b"fmt ", fmt(tag=0xFFFE, extra=bytes(24))),
                                  chunk(b"data", TONE)),
    "fmt_short.wav": wave(chunk(b"fmt ", fmt()[:14]), chunk(b"data", TONE)),
    "fmt_missing.wav": wave(chunk(b"data", TONE)),
    "fmt_after_data.wav": wave(chunk(b"data", TONE), chunk(b"fmt ", fmt())),
    "fmt_twice.wav": wave(chunk(b"fmt ", fmt()), chunk(b"fmt ", fmt(channels=0, align=2)),
                          chunk(b"data", TONE)),
    "data_missing.wav": wave(chunk(b"fmt ", fmt())),
    "not_riff.wav": b"RIFX" + GOOD_WAV[4:],
    "not_wave.wav": GOOD_WAV[:8] + b"AVI " + GOOD_WAV[12:],
}


def pcx(width, height, rows=None, xmin=0, ymin=0, maker=10, version=5, coding=1, bits=8,
        planes=1, line=None, palette=True, xmax=None, ymax=None):
    """A run-length coded PCX of `rows` (lists of pixel values), or of a
    width x height pattern; the header fields can be forged one by one."""
    line = width + (width & 1) if line is None else line
    xmax = xmin + width - 1 if xmax is None else xmax
    ymax = ymin + height - 1 if ymax is None else ymax
    head = struct.pack("<BBBBHHHHHH", maker, version, coding, bits, xmin, ymin, xmax, ymax, 72, 72)
    head += bytes(48) + bytes([0, planes]) + struct.pack("<HH", line, 1)
    head = head.ljust(128, b"\0")
    data = b""
    for y in range(height if rows is None else len(rows)):
        row = rows[y] if rows is not None else [(x + y) % 200 + 1 for x in range(width)]
        row = list(row) + [0] * (line - len(row))
        for v in row:
            data += bytes([v]) if v < 0xC0 else bytes([0xC1, v])
    pal = b"\x0c" + bytes((i * 3 + c) % 256 for i in range(256) for c in range(3))
    return head + data + (pal if palette else b"")


GOOD_PCX = pcx(16, 16)
PCX_SEEDS = {
    "valid_16x16.pcx": GOOD_PCX,
    "valid_odd_width.pcx": pcx(15, 9),
    "valid_line_equals_odd_width.pcx": pcx(15, 9, line=15),
    "valid_1x1.pcx": pcx(1, 1),
    "valid_offset_origin.pcx": pcx(8, 8, xmin=100, ymin=200),
    "valid_long_runs.pcx": pcx(300, 4, rows=[[5] * 300] * 4),
    # A header of 65536 x 65536 over the data of 16 x 16: the loader's crash.
    "size_65536_square.pcx": pcx(16, 16, xmax=65535, ymax=65535),
    "size_4097_wide.pcx": pcx(16, 16, xmax=4096, line=4098),
    "xmin_above_xmax.pcx": pcx(16, 16, xmin=20, xmax=4),
    "ymin_above_ymax.pcx": pcx(16, 16, ymin=20, ymax=4),
    "bits_1.pcx": pcx(16, 16, bits=1),
    "bits_4.pcx": pcx(16, 16, bits=4),
    "planes_0.pcx": pcx(16, 16, planes=0),
    "planes_3.pcx": pcx(16, 16, planes=3),
    "planes_4.pcx": pcx(16, 16, planes=4),
    "line_0.pcx": pcx(16, 16, line=0),
    "line_short.pcx": pcx(16, 16, line=8),
    "line_huge.pcx": pcx(16, 16, line=65534),
    "maker_0.pcx": pcx(16, 16, maker=0),
    "coding_0.pcx": pcx(16, 16, coding=0),
    "data_too_short.pcx": pcx(16, 16, ymax=4000),
    "no_palette.pcx": pcx(16, 16, palette=False),
    "palette_marker_wrong.pcx": GOOD_PCX[:-769] + b"\x0b" + GOOD_PCX[-768:],
    "truncated_header.pcx": GOOD_PCX[:60],
    "truncated_in_data.pcx": GOOD_PCX[:128 + 100],
    "empty.pcx": b"",
    "not_pcx.pcx": b"GIF89a" + bytes(1000),
}


def run(bits, frames, key=0):
    """One run of a demo: its byte, its key, its frames in 7-bit groups."""
    data = bytes([bits]) + (struct.pack(">H", key) if bits & 16 else b"")
    while frames >= 0x80:
        data += bytes([frames & 0x7F | 0x80])
        frames >>= 7
    return data + bytes([frames])


def demo(runs, frames=None, checks=None, level=b"level1.lev", version=1, game=b"1.1.0",
         level_hash=0, crc=True, coded=None):
    """A demo file of (bits, frames, key) runs; the frame count, the state
    checksums (all 0 unless given), the runs' bytes and the file's checksum
    can be forged."""
    coded = b"".join(run(*r) for r in runs) if coded is None else coded
    frames = sum(r[1] for r in runs) if frames is None else frames
    checks = [0] * (frames // 70 + 2) if checks is None else checks
    data = (b"VKDEMO" + struct.pack(">H", version) + bytes([len(game)]) + game +
            bytes([len(level)]) + level + struct.pack(">QI", level_hash, frames) +
            struct.pack(">I", len(coded)) + coded + b"".join(struct.pack(">I", c) for c in checks))
    return data + struct.pack(">I", zlib.crc32(data) if crc else zlib.crc32(data) ^ 1)


# Right held, a jump, b, left, Escape: bits 1 left, 2 right, 4 facing left,
# 8 jump, 16 key.
WALK = [(2, 30), (10, 1), (2, 20), (16 | 2, 1, 0x3062), (5, 40), (8 | 16, 1, 0x011B)]
DEMO_SEEDS = {
    "valid_walk.dem": demo(WALK),
    "valid_keys_every_frame.dem": demo([(16 | (k % 16), 1, 0x3062 if k % 3 else 0x1970 + k)
                                        for k in range(300)]),
    "valid_empty.dem": demo([]),
    "empty.dem": b"",
    "not_a_demo.dem": level(320, 200, 0, 0),
    "truncated_magic.dem": b"VKD",
    "truncated_header.dem": demo(WALK)[:30],
    "truncated_runs.dem": demo(WALK)[:50],
    "truncated_checksums.dem": demo(WALK)[:-6],
    "version_0.dem": demo(WALK, version=0),
    "version_2.dem": demo(WALK, version=2),
    "file_checksum_wrong.dem": demo(WALK, crc=False),
    "flipped_run.dem": demo(WALK)[:42] + bytes([demo(WALK)[42] ^ 0x40]) + demo(WALK)[43:],
    "trailing_byte.dem": demo(WALK) + b"\0",
    "runs_short_of_frames.dem": demo(WALK, frames=100),
    "runs_past_frames.dem": demo(WALK, frames=90),
    "run_of_no_frames.dem": demo([(2, 0), (2, 5)]),
    "run_high_bits.dem": demo([(0x22, 5)]),
    "run_key_zero.dem": demo([(16, 5, 0)]),
    "run_cut_in_key.dem": demo([], frames=5, coded=b"\x12\x30"),
    "run_frames_unended.dem": demo([], frames=5, coded=b"\x02\x85"),
    "frames_huge.dem": demo([(2, 5)], frames=0xFFFFFFFF, checks=[0]),
    "level_name_empty.dem": demo(WALK, level=b""),
    "level_name_with_zero.dem": demo(WALK, level=b"level1\0.lev"),
    "level_name_path.dem": demo(WALK, level=b"../levels/level1.lev"),
}
# A run whose frames take six groups, over the most a count may hold.
DEMO_SEEDS["run_frames_six_groups.dem"] = demo([(2, 1 << 35)], frames=0, checks=[0, 0])
# No frames, and a start and an end of the one state that differ.
DEMO_SEEDS["no_frames_two_ends.dem"] = demo([], checks=[0, 1])


def past_the_goal(shipped, more=200):
    """The shipped crossing with `more` frames of walking right after the
    completing one; the checksums of the frames past it are 0."""
    body = shipped[:-4]
    at = 8
    at += 1 + body[at]
    at += 1 + body[at]
    at += 8
    frames, size = struct.unpack(">II", body[at:at + 8])
    runs = body[at + 8:at + 8 + size] + run(2, more)
    checks = body[at + 8 + size:][:4 * (frames // 70 + 1)]
    checks += bytes(4 * ((frames + more) // 70 + 2) - len(checks))
    data = body[:at] + struct.pack(">II", frames + more, len(runs)) + runs + checks
    return data + struct.pack(">I", zlib.crc32(data))


def write_all(out, seeds):
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def main():
    write_all(OUT, SEEDS)
    write_all(OUT_WAV, WAV_SEEDS)
    write_all(OUT_PCX, PCX_SEEDS)
    write_all(OUT_DEMO, DEMO_SEEDS)
    shipped = os.path.join(OUT_DEMO, "valid_shipped1.dem")
    if os.path.exists(shipped):
        with open(shipped, "rb") as f:
            write_all(OUT_DEMO, {"valid_past_the_goal.dem": past_the_goal(f.read())})


if __name__ == "__main__":
    main()
