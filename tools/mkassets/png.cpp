// PNG writer, through libpng.
#include "png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

// Throws if the buffer size is wrong or libpng cannot write the file.
void write_png(const std::string &path, int width, int height, const std::vector<uint8_t> &rgba)
{
    // libpng is not told the buffer's length, so a short one would be overread; 16 x 16 needs 1024
    // bytes.
    if (rgba.size() != size_t(width) * height * 4)
        throw std::runtime_error("bad pixel count for " + path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    // Returns zero on failure, leaving the reason in image.message.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
}
