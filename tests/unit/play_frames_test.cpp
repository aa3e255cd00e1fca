// Every frame's picture of the shipped levels' recorded runs (tests/frames/:
// each crossing, and a run with Right and the jump key held) is the one
// recorded, byte for byte as its checksum says: the work that makes a frame
// cheaper changes no pixel of any frame.
#include <gtest/gtest.h>

#include "frame_sums.h"

namespace {

const char *const ShippedLevels[] = {"level1.lev", "level2.lev", "level3.lev", "level4.lev",
                                     "level5.lev", "level6.lev", "level7.lev", "level8.lev"};

TEST(FramePictures, EveryFrameOfTheShippedRunsAsRecorded)
{
    for (const char *level : ShippedLevels) {
        FrameRecord record;
        ASSERT_TRUE(read_frame_record(frame_record_path(level), record))
            << frame_record_path(level) << " is missing or malformed";
        ASSERT_EQ(file_hash(level), record.level_hash)
            << level << " is not the level its frames were recorded on: record them again "
            << "(RecordFramePictures in play_level_test.cpp)";
        for (const FrameRun &run : record.runs) {
            load_play_world(level);
            const std::vector<uint32_t> sums =
                play_run(run.keys, static_cast<int>(run.sums.size()));
            release_play_world();
            size_t first = 0;
            while (first < sums.size() && sums[first] == run.sums[first]) first++;
            EXPECT_EQ(first, sums.size())
                << level << ", " << run.name << ": frame " << first << " of " << sums.size()
                << " differs from the recorded picture";
        }
    }
}

} // namespace
