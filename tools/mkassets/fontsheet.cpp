// The glyph sheet of the score font, read from assets/font.txt.
#include "fontsheet.h"

#include "textfile.h"

#include <map>

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kPerRow = 16;
constexpr uint8_t kBorder = 255;
constexpr uint8_t kInk = 1;

// The glyphs read so far, each as rows of '.' and set characters.
using Glyphs = std::map<int, std::vector<std::string>>;

// Reads the H rows after a "glyphs FIRST LAST" line into the glyph table.
void read_glyph_rows(const SourceFile &file, size_t &next, int first, int last, int w, int h,
                     Glyphs &glyphs)
{
    int count = last - first + 1;
    for (int y = 0; y < h; y++) {
        if (next >= file.lines.size()) source_error(file, int(next), "the file ends inside glyphs");
        const SourceLine &row = file.lines[next++];
        std::string text = row.text;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || int(text.size() - start) != count * (w + 1) - 1)
            source_error(file, row.number,
                         "expected " + std::to_string(count) + " glyphs of " + std::to_string(w) +
                             " one space apart");
        for (int g = 0; g < count; g++)
            glyphs[first + g].push_back(text.substr(start + size_t(g) * (w + 1), size_t(w)));
    }
}

// Draws one glyph into its cell whose top-left inner pixel is (left, top).
void draw_glyph(Image &sheet, const std::vector<std::string> &rows, int left, int top)
{
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++)
            if (rows[y][x] != '.') sheet.at(left + int(x), top + int(y)) = kInk;
}

} // namespace

// Draws every glyph of the font source into a sheet the datafile tool reads as a font.
Image draw_font_sheet(const std::string &path)
{
    SourceFile file = read_source(path);
    int w = 5, h = 7;
    Glyphs glyphs;
    size_t next = 0;
    while (next < file.lines.size()) {
        const SourceLine &line = file.lines[next++];
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        if (words[0] == "size" && words.size() == 3) {
            w = parse_int(file, line.number, words[1]);
            h = parse_int(file, line.number, words[2]);
        } else if (words[0] == "glyphs" && words.size() == 3) {
            int first = parse_int(file, line.number, words[1]);
            int last = parse_int(file, line.number, words[2]);
            if (first < kFirstChar || last > kLastChar || last < first)
                source_error(file, line.number, "glyph codes must lie in 32..126");
            read_glyph_rows(file, next, first, last, w, h, glyphs);
        } else {
            source_error(file, line.number, "expected: size W H or glyphs FIRST LAST");
        }
    }
    int cell_w = w + 1, cell_h = h + 1;
    int count = kLastChar - kFirstChar + 1;
    int rows = (count + kPerRow - 1) / kPerRow;
    Image sheet(kPerRow * (cell_w + 1) + 1, rows * (cell_h + 1) + 1, kBorder);
    for (int c = 0; c < count; c++) {
        int left = 1 + (c % kPerRow) * (cell_w + 1);
        int top = 1 + (c / kPerRow) * (cell_h + 1);
        for (int y = 0; y < cell_h; y++)
            for (int x = 0; x < cell_w; x++) sheet.at(left + x, top + y) = 0;
        auto glyph = glyphs.find(kFirstChar + c);
        if (glyph != glyphs.end()) draw_glyph(sheet, glyph->second, left, top);
    }
    return sheet;
}
