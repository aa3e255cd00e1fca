// The icon: one 32 x 32 picture from the game's art, scaled to every size.
#include "icon.h"

#include "backdrop.h"
#include "png.h"
#include "sprites.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// The icon's picture is this many pixels square before scaling.
constexpr int Base = 32;
// The corner of the backdrop that the picture shows: sky above the hills.
constexpr int BackdropX = 180, BackdropY = 118;
// The row of the picture where the grass block's top row lies.
constexpr int GrassTop = 22;

// Returns the named sprite; throws if no sheet defines it.
const Image &sprite(const SpriteSet &sprites, const std::string &name)
{
    auto found = sprites.find(name);
    if (found == sprites.end()) throw std::runtime_error("no sprite sheet defines " + name);
    return found->second;
}

// Draws src into dst with its top left at (x, y), skipping colour 0.
void draw_masked(Image &dst, const Image &src, int x, int y)
{
    for (int sy = 0; sy < src.height; sy++)
        for (int sx = 0; sx < src.width; sx++) {
            int dx = x + sx, dy = y + sy;
            if (src.at(sx, sy) && dx >= 0 && dy >= 0 && dx < dst.width && dy < dst.height)
                dst.at(dx, dy) = src.at(sx, sy);
        }
}

// The 32 x 32 picture: backdrop, a row of grass blocks, the standing player.
Image draw_icon_picture(const SpriteSet &sprites, const Image &backdrop)
{
    Image picture(Base, Base);
    for (int y = 0; y < Base; y++)
        for (int x = 0; x < Base; x++) picture.at(x, y) = backdrop.at(BackdropX + x, BackdropY + y);
    const Image &grass = sprite(sprites, "Topp1.pcx");
    for (int x = 0; x < Base; x += grass.width) draw_masked(picture, grass, x, GrassTop);
    const Image &player = sprite(sprites, "Player1.pcx");
    draw_masked(picture, player, (Base - player.width) / 2, GrassTop + 2 - player.height);
    return picture;
}

// Scales the picture to size x size RGBA pixels; each pixel is the average of
// the picture's pixels under it, weighted by how much of it they cover.
std::vector<uint8_t> scale_picture(const Image &picture, const Palette &palette, int size)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            // In units of 1/size of a picture pixel, this pixel spans Base units each way.
            long sum[3] = {0, 0, 0}, area = 0;
            for (int py = y * Base / size; py * size < (y + 1) * Base; py++)
                for (int px = x * Base / size; px * size < (x + 1) * Base; px++) {
                    long w =
                        std::min((px + 1) * size, (x + 1) * Base) - std::max(px * size, x * Base);
                    long h =
                        std::min((py + 1) * size, (y + 1) * Base) - std::max(py * size, y * Base);
                    const Colour &c = palette[picture.at(px, py)];
                    sum[0] += c.r * w * h;
                    sum[1] += c.g * w * h;
                    sum[2] += c.b * w * h;
                    area += w * h;
                }
            for (long s : sum) rgba.push_back(uint8_t((s + area / 2) / area));
            rgba.push_back(255);
        }
    return rgba;
}

} // namespace

void write_icons(const std::filesystem::path &assets, const std::filesystem::path &out_dir,
                 const std::vector<int> &sizes, const Palette &palette,
                 const std::filesystem::path &window_icons)
{
    SpriteSet sprites;
    for (const char *sheet : {"blocks.txt", "player.txt"})
        load_sprite_sheet((assets / "sprites" / sheet).string(), sprites);
    Image picture = draw_icon_picture(sprites, draw_backdrop((assets / "backdrop.txt").string()));
    std::filesystem::create_directories(out_dir);
    std::ofstream window(window_icons, std::ios::binary);
    window << "VKICONS1";
    for (int size : sizes) {
        const std::vector<uint8_t> rgba = scale_picture(picture, palette, size);
        write_png((out_dir / ("vkgame_" + std::to_string(size) + ".png")).string(), size, size,
                  rgba);
        window.put(char(size >> 8)).put(char(size & 0xFF));
        window.write(reinterpret_cast<const char *>(rgba.data()), std::streamsize(rgba.size()));
    }
    if (!window) throw std::runtime_error("cannot write " + window_icons.string());
}
