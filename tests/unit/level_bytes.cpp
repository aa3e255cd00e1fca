// The logic tests' writer of level files.
#include "level_bytes.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

// Appends a value's low 16 bits, high byte first.
static void put_word(std::vector<unsigned char> &b, unsigned v)
{
    // The shift binds before the mask: 640 is 0x0280 and gives 02 80. A negative value arrives
    // converted to unsigned, so -1 gives FF FF.
    b.push_back(v >> 8 & 0xFF);
    b.push_back(v & 0xFF);
}

// Builds a 41-byte header (6 of signature, 20 of name, 1 of ident, seven words), then 13 bytes a
// record: blocks, enemies, items. Values are not checked, only cut to their field.
std::vector<unsigned char> level_bytes(unsigned w, unsigned h, unsigned px, unsigned py,
                                       const std::vector<FileRec> &blocks,
                                       const std::vector<FileRec> &enemies,
                                       const std::vector<FileRec> &items, const std::string &name,
                                       int ident)
{
    std::vector<unsigned char> b = {'V', 'K', 'L', '1', '0', '0'};
    // Pads a short name with zeros and cuts a long one; 20 characters leave no closing zero.
    for (size_t i = 0; i < 20; i++) b.push_back(i < name.size() ? name[i] : 0);
    b.push_back(ident & 0xFF);
    for (unsigned v :
         {w, h, (unsigned)blocks.size(), (unsigned)enemies.size(), (unsigned)items.size(), px, py})
        put_word(b, v);
    for (const auto *section : {&blocks, &enemies, &items})
        for (const FileRec &r : *section) {
            b.push_back(r.kind & 0xFF);
            for (int v : {r.x, r.y, r.s1x, r.s1y, r.s2x, r.s2y}) put_word(b, v);
        }
    return b;
}

std::string write_scratch(const std::vector<unsigned char> &bytes, const std::string &tag)
{
    // With the process id, keeps the names of one run apart. The file is not removed here.
    static int made = 0;
    std::string path =
        "/tmp/vk_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(made++) + ".lev";
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write((const char *)bytes.data(), bytes.size());
    return path;
}

std::vector<unsigned char> read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
