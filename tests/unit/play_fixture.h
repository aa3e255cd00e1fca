// A small in-memory play world for the play logic tests: a level of a given
// size with solid rectangles, plain sprites of the game's sizes, Vir1 and a
// memory screen. Sound handles stay 0, so every effect fails quietly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "level/globals.h"

struct SolidRect {
    int x, y, w, h; // level pixels
};

class PlayWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds a Length x Height level whose mask is solid in the given
    // rectangles, its picture colour 9 there and colour 3 elsewhere, with room for the given
    // numbers of enemies and items.
    void make_level(unsigned length, unsigned height, const std::vector<SolidRect> &solids,
                    unsigned enemies = 0, unsigned items = 0);
    // Places the player so that its box's top-left is at level (lx, ly).
    void put_player(long lx, long ly);
    // Places enemy i of kind k with its box's top-left at level (lx, ly).
    void put_enemy(unsigned i, int kind, long lx, long ly, long stop1 = -100, long stop2 = -100);
    // Places item i of kind k with its box's top-left at level (lx, ly).
    void put_item(unsigned i, int kind, long lx, long ly);
    // What the jump key does between frames: starts a jump from the ground.
    static void press_jump();
    // One play frame, as the frame loop runs it.
    void frame();
    // Runs play_loop as the program does, a thread standing in for the
    // display's refresh: each pass reads the next key of `script` (0: none
    // that pass), and Escape once the script is over; `each`, when given,
    // is called with the pass's number before its key is read.
    static void run_loop(const std::vector<int> &script,
                         std::function<void(size_t)> each = nullptr);
    // Player's level column and row.
    long player_lx() const;
    long player_ly() const;

    std::vector<TItemPos> enemies, items;
};
