// The mask probes that read eight cells a byte or a row a word agree with
// the plain rule, cell by cell through mask_solid, on random masks of odd
// and even widths, at every place a box can take, the level's borders and
// beyond them included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "level/globals.h"
#include "level/levelbuild.h"
#include "play/probe.h"

namespace {

// 1 if any of the n cells from (col, row) on, stepping (dc, dr), is solid.
int any_solid(long long col, long long row, unsigned n, int dc, int dr)
{
    for (unsigned i = 0; i < n; i++)
        if (mask_solid(col + i * dc, row + i * dr)) return 1;
    return 0;
}

TEST(MaskProbes, WordReadsAgreeWithTheCellRule)
{
    std::mt19937 rng(7);
    for (unsigned length : {37u, 64u, 203u}) {
        reset_globals();
        LevelData.Length = length;
        LevelData.Height = 41;
        ASSERT_EQ(allocate_mask(), 1);
        for (unsigned long long i = 0; i < 41ull * length; i++)
            if (rng() % 7 == 0) set_mask_cell(i);
        int wrong = 0;
        for (long long row = -3; row < 44; row++)
            for (long long col = -3; col < length + 3; col++)
                for (unsigned w : {1u, 12u, 16u, 30u})
                    for (unsigned h : {1u, 16u, 24u}) {
                        int left = -1, right = -1;
                        probe_sides(col, row, w, h, &left, &right);
                        wrong += left != any_solid(col - 1, row, h, 0, 1);
                        wrong += right != any_solid(col + w, row, h, 0, 1);
                        wrong += probe_column(col, row, h) != any_solid(col, row, h, 0, 1);
                        wrong += probe_row(col, row, w) != any_solid(col, row, w, 1, 0);
                    }
        EXPECT_EQ(wrong, 0) << "level " << length << " wide";
        free(LevelData.LevelMask);
    }
    reset_globals();
}

} // namespace
