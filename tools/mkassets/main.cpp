// mkassets: writes every image, the font sheet, the sound effects and the music
// of the game folder from the readable sources in assets/, and the program's
// icons.
//
//   mkassets ASSETS_DIR GAME_DIR FONT_SHEET [ICON_DIR SIZE...]
//
// FONT_SHEET is where the font's glyph sheet goes; the build turns it into
// pfont.dat with the datafile tool. ICON_DIR receives vkgame_SIZE.png for
// each SIZE, and GAME_DIR the window's icon in every SIZE, vkgame.icons.
#include "backdrop.h"
#include "fontsheet.h"
#include "icon.h"
#include "image.h"
#include "music.h"
#include "sounds.h"
#include "sprites.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

// The image files the game loads, besides the backdrop.
std::vector<std::string> wanted_images()
{
    std::vector<std::string> names = {"Block1.pcx", "Block2.pcx", "Block3.pcx", "Block4.pcx",
                                      "Block5.pcx", "Block6.pcx", "Topp1.pcx",  "Pipe1.pcx",
                                      "Block7.pcx", "Block8.pcx", "Block9.pcx", "Block10.pcx",
                                      "Block11.pcx"};
    for (int i = 1; i <= 6; i++) names.push_back("Player" + std::to_string(i) + ".pcx");
    for (int k = 1; k <= 7; k++)
        for (int f = 1; f <= 2; f++)
            names.push_back("Enemy" + std::to_string(k) + "_" + std::to_string(f) + ".pcx");
    for (int k = 1; k <= 3; k++)
        for (int f = 1; f <= 2; f++)
            names.push_back("Item" + std::to_string(k) + "_" + std::to_string(f) + ".pcx");
    return names;
}

// Reads every sprite sheet of the folder, in name order.
SpriteSet load_all_sprites(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> sheets;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    SpriteSet sprites;
    for (const auto &sheet : sheets) load_sprite_sheet(sheet.string(), sprites);
    return sprites;
}

// Writes every wanted image; throws if a sheet does not define one of them.
void write_images(const std::filesystem::path &assets, const std::filesystem::path &game,
                  const Palette &palette)
{
    SpriteSet sprites = load_all_sprites(assets / "sprites");
    for (const std::string &name : wanted_images()) {
        auto sprite = sprites.find(name);
        if (sprite == sprites.end()) throw std::runtime_error("no sprite sheet defines " + name);
        write_pcx((game / name).string(), sprite->second, palette);
    }
    Image backdrop = draw_backdrop((assets / "backdrop.txt").string());
    if (std::count(backdrop.pixels.begin(), backdrop.pixels.end(), 0))
        throw std::runtime_error("the backdrop uses colour 0, which is transparent");
    write_pcx((game / "Backgr1.pcx").string(), backdrop, palette);
}

// Reads the icon sizes; each must be a whole number from 1 to 1024.
std::vector<int> icon_sizes(int count, char **words)
{
    std::vector<int> sizes;
    for (int i = 0; i < count; i++) {
        char *end = nullptr;
        long size = std::strtol(words[i], &end, 10);
        if (*end || size < 1 || size > 1024)
            throw std::runtime_error(std::string("bad icon size ") + words[i]);
        sizes.push_back(int(size));
    }
    return sizes;
}

} // namespace

// Builds every asset; prints the reason and returns 1 on any error in a source.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::cerr << "usage: mkassets ASSETS_DIR GAME_DIR FONT_SHEET [ICON_DIR SIZE...]\n";
        return 2;
    }
    try {
        std::filesystem::path assets = argv[1], game = argv[2];
        std::filesystem::create_directories(game);
        Palette palette = load_palette((assets / "palette.txt").string());
        write_images(assets, game, palette);
        write_pcx(argv[3], draw_font_sheet((assets / "font.txt").string()), palette);
        write_sound_effects((assets / "sounds" / "effects.txt").string(), game.string());
        write_module((assets / "music" / "testmod.score").string(),
                     (game / "testmod.mod").string());
        if (argc > 4)
            write_icons(assets, argv[4], icon_sizes(argc - 5, argv + 5), palette,
                        game / "vkgame.icons");
    } catch (const std::exception &error) {
        std::cerr << "mkassets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
