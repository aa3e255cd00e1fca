// Sprite sheets: character grids with a legend, read from assets/sprites/*.txt.
#include "sprites.h"

#include "textfile.h"

#include <array>

namespace {

// What a sheet has read so far: the keys in force and the next line to read.
struct SheetReader {
    const SourceFile &file;
    SpriteSet &sprites;
    std::array<int, 256> keys;
    size_t next = 0;
};

// Strips blanks from both ends of a grid row.
std::string trim(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Handles "key C N": binds a character to a palette index.
void read_key(SheetReader &reader, int line, const std::vector<std::string> &words)
{
    if (words.size() < 3 || words[1].size() != 1)
        source_error(reader.file, line, "expected: key C N");
    int index = parse_int(reader.file, line, words[2]);
    if (index < 0 || index > 255) source_error(reader.file, line, "index out of 0..255");
    reader.keys[uint8_t(words[1][0])] = index;
}

// Handles "image NAME W H" and the H grid rows after it.
void read_image(SheetReader &reader, int line, const std::vector<std::string> &words)
{
    if (words.size() != 4) source_error(reader.file, line, "expected: image NAME W H");
    int w = parse_int(reader.file, line, words[2]);
    int h = parse_int(reader.file, line, words[3]);
    if (w < 1 || h < 1 || w > 320 || h > 200) source_error(reader.file, line, "bad image size");
    Image image(w, h);
    for (int y = 0; y < h; y++) {
        if (reader.next >= reader.file.lines.size())
            source_error(reader.file, line, "the file ends inside " + words[1]);
        const SourceLine &row = reader.file.lines[reader.next++];
        std::string cells = trim(row.text);
        if (int(cells.size()) != w)
            source_error(reader.file, row.number, "row is not " + std::to_string(w) + " wide");
        for (int x = 0; x < w; x++) {
            int index = reader.keys[uint8_t(cells[x])];
            if (index < 0)
                source_error(reader.file, row.number, std::string("no key for '") + cells[x] + "'");
            image.at(x, y) = uint8_t(index);
        }
    }
    reader.sprites[words[1]] = image;
}

// Handles "mirror NAME SOURCE".
void read_mirror(SheetReader &reader, int line, const std::vector<std::string> &words)
{
    if (words.size() != 3) source_error(reader.file, line, "expected: mirror NAME SOURCE");
    auto source = reader.sprites.find(words[2]);
    if (source == reader.sprites.end())
        source_error(reader.file, line, "no image " + words[2] + " yet");
    reader.sprites[words[1]] = mirror_image(source->second);
}

} // namespace

// Reads one sheet into the set.
void load_sprite_sheet(const std::string &path, SpriteSet &sprites)
{
    SourceFile file = read_source(path);
    SheetReader reader{file, sprites, {}};
    reader.keys.fill(-1);
    while (reader.next < file.lines.size()) {
        const SourceLine &line = file.lines[reader.next++];
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        if (words[0] == "key")
            read_key(reader, line.number, words);
        else if (words[0] == "image")
            read_image(reader, line.number, words);
        else if (words[0] == "mirror")
            read_mirror(reader, line.number, words);
        else
            source_error(file, line.number, "unknown directive " + words[0]);
    }
}
