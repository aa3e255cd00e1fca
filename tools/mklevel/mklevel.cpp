// mklevel: turns a level's text map into a level file of the game.
//
//   mklevel <source.txt> <out.lev>
//
// The text format is described at the top of assets/levels/level1.txt. The
// level file is the game's own, written by the game's own writer
// (write_level): a 41-byte header ("VKL100", the name field, ident 172,
// then width, height, the three counts and the player start as 16-bit
// values high byte first) and 13-byte records for the blocks, the enemies
// and the items, then the checkpoints' section when the map has any.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "level/checkpoints.h"
#include "level/globals.h"
#include "level/levelfile.h"
#include "shell/regular_file.h"

namespace {

const int Cell = 16;
const int PlayerWidth = 16;
const int PlayerHeight = 24;
const int ItemSize = 12;

struct Record {
    int kind;
    long x, y, stop1x, stop1y, stop2x, stop2y;
};

struct Level {
    std::string name;
    std::vector<std::string> map;
    std::vector<Record> blocks, enemies, items;
    std::vector<TCheckpoint> checkpoints;
    long player_x = -1, player_y = -1;
};

[[noreturn]] void fail(const std::string &why)
{
    std::cerr << "mklevel: " << why << "\n";
    std::exit(1);
}

// Block kind of a map character, or -1.
int block_kind(char c)
{
    const std::string kinds = "#=BSWHTPKLMNO";
    size_t at = kinds.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// 1 where a map cell holds a block or a part of a pipe.
bool solid(const Level &lv, long col, long row)
{
    if (row < 0 || row >= static_cast<long>(lv.map.size())) return true;
    if (col < 0 || col >= static_cast<long>(lv.map[0].size())) return true;
    char c = lv.map[row][col];
    return c == 'p' || block_kind(c) >= 0;
}

// Reads the name and the map rows, padding short rows with blanks.
Level read_source(const char *path)
{
    std::string text;
    int error;
    if (read_whole_file(path, 1 << 20, &text, &error) != FileReadWhole)
        fail(std::string("cannot read ") + path);
    Level lv;
    bool in_map = false;
    for (const std::string &line : text_lines(text)) {
        if (in_map) {
            if (line == "end") {
                in_map = false;
                continue;
            }
            lv.map.push_back(line);
        } else if (line.rfind("name ", 0) == 0) {
            lv.name = line.substr(5);
        } else if (line == "map") {
            in_map = true;
        } else if (!line.empty() && line[0] != ';') {
            fail("unknown line: " + line);
        }
    }
    if (lv.map.empty()) fail("no map");
    if (lv.name.empty() || lv.name.size() > 19) fail("the name must have 1 to 19 characters");
    size_t width = 0;
    for (const std::string &row : lv.map) width = std::max(width, row.size());
    for (std::string &row : lv.map) row.resize(width, ' ');
    return lv;
}

// The first and last column an enemy at (col, row) may stand on.
void patrol(const Level &lv, long col, long row, long &first, long &last)
{
    first = last = col;
    while (!solid(lv, first - 1, row) && solid(lv, first - 1, row + 1)) first--;
    while (!solid(lv, last + 1, row) && solid(lv, last + 1, row + 1)) last++;
}

// Turns every map character into its record.
void collect_records(Level &lv)
{
    const std::string enemies = "abcdefg", items = "o+*";
    for (long row = 0; row < static_cast<long>(lv.map.size()); row++)
        for (long col = 0; col < static_cast<long>(lv.map[row].size()); col++) {
            const char c = lv.map[row][col];
            const long x = col * Cell, y = row * Cell, floor = (row + 1) * Cell;
            if (c == ' ' || c == 'p') continue;
            if (block_kind(c) >= 0) {
                lv.blocks.push_back({block_kind(c), x, y, 0, 0, 0, 0});
            } else if (enemies.find(c) != std::string::npos) {
                if (!solid(lv, col, row + 1))
                    fail(std::string("enemy ") + c + " has no ground below it");
                long first, last;
                patrol(lv, col, row, first, last);
                // With both stops at its own edges an enemy turns both ways
                // at once, steps left past its stop and walks away.
                if (first == last) fail(std::string("enemy ") + c + " has only one cell to patrol");
                // Stored as play reads it: the box's top row plus 10, so the
                // enemy stands on its ground from the first frame.
                const long ey = floor - Cell + 10;
                lv.enemies.push_back({static_cast<int>(enemies.find(c)), x, ey, first * Cell, ey,
                                      (last + 1) * Cell, ey});
            } else if (items.find(c) != std::string::npos) {
                const long pad = (Cell - ItemSize) / 2;
                lv.items.push_back({static_cast<int>(items.find(c)), x + pad, y + pad, 0, 0, 0, 0});
            } else if (c == '!') {
                // A post standing on the cell below, in the middle of its cell.
                if (!solid(lv, col, row + 1)) fail("a checkpoint has no ground below it");
                lv.checkpoints.push_back({static_cast<unsigned>(x + (Cell - CheckpointW) / 2),
                                          static_cast<unsigned>(floor - CheckpointH)});
            } else if (c == '@') {
                if (lv.player_x >= 0) fail("more than one player start");
                // A screen position with the view at the level's top left,
                // 10 rows above the ground: play drops the player onto it.
                lv.player_x = x;
                lv.player_y = floor - PlayerHeight;
            } else {
                fail(std::string("unknown map character '") + c + "'");
            }
        }
    if (lv.player_x < 0) fail("no player start");
    if (lv.player_x > 320 - PlayerWidth || lv.player_y + PlayerHeight > 200)
        fail("the player start must lie within the first screen");
}

// Checks that every pipe's four cells are marked.
void check_pipes(const Level &lv)
{
    for (size_t row = 0; row < lv.map.size(); row++)
        for (size_t col = 0; col < lv.map[row].size(); col++)
            if (lv.map[row][col] == 'P') {
                if (row + 1 >= lv.map.size() || col + 1 >= lv.map[row].size() ||
                    lv.map[row][col + 1] != 'p' || lv.map[row + 1][col] != 'p' ||
                    lv.map[row + 1][col + 1] != 'p')
                    fail("a pipe needs p in its other three cells");
            }
}

// The level record of a map record.
TItemPos record(const Record &r)
{
    TItemPos p{};
    p.ident = r.kind;
    p.x = r.x;
    p.y = r.y;
    p.Stop1x = r.stop1x;
    p.Stop1y = r.stop1y;
    p.Stop2x = r.stop2x;
    p.Stop2y = r.stop2y;
    return p;
}

// Writes the level file through the game's writer: the level put into
// LevelData and the player start, then header, blocks, enemies and items.
void write_level_file(const Level &lv, const char *path)
{
    std::vector<TItemPos> sections[3];
    const std::vector<Record> *records[3] = {&lv.blocks, &lv.enemies, &lv.items};
    for (int k = 0; k < 3; k++)
        for (const Record &r : *records[k]) sections[k].push_back(record(r));
    reset_globals();
    lv.name.copy(LevelData.Name, 19);
    LevelData.ident = 172;
    LevelData.Length = lv.map[0].size() * Cell;
    LevelData.Height = lv.map.size() * Cell;
    LevelData.BlockPos = sections[0].data();
    LevelData.EnemyPos = sections[1].data();
    LevelData.ItemPos = sections[2].data();
    LevelData.BlockCount = sections[0].size();
    LevelData.EnemyCount = sections[1].size();
    LevelData.ItemCount = sections[2].size();
    Player.x = lv.player_x;
    Player.y = lv.player_y;
    FILE *f = std::fopen(path, "wb");
    if (!f) fail(std::string("cannot write ") + path);
    Checkpoints = lv.checkpoints;
    int bad = write_level(f);
    if (std::fclose(f) != 0 || bad) fail(std::string("cannot write ") + path);
    LevelData.BlockPos = LevelData.EnemyPos = LevelData.ItemPos = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) fail("usage: mklevel <source.txt> <out.lev>");
    Level lv = read_source(argv[1]);
    check_pipes(lv);
    collect_records(lv);
    write_level_file(lv, argv[2]);
    std::printf("mklevel: %s: %zu x %zu, %zu blocks, %zu enemies, %zu items\n", argv[2],
                lv.map[0].size() * Cell, lv.map.size() * Cell, lv.blocks.size(), lv.enemies.size(),
                lv.items.size());
    return 0;
}
