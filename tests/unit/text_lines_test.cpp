// The one line reader of the game's text files: lines cut at line feeds,
// a carriage return before one dropped, no line for the empty end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/regular_file.h"

namespace {

TEST(TextLines, CutAtLineFeedsWithTheCarriageReturnsBeforeThemDropped)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\n\r\nb\r\n", {"a", "", "", "b"}},
        // Only the one before the line feed: another is the line's own.
        {"a\r\r\nb\rc", {"a\r", "b\rc"}},
    };
    for (const auto &c : cases) EXPECT_EQ(text_lines(c.text), c.lines) << c.text;
}

TEST(TextLines, TrimmedDropsBlanksAtTheEndsOnly)
{
    EXPECT_EQ(trimmed(" \t a b\t "), "a b");
    EXPECT_EQ(trimmed(" \t "), "");
}

} // namespace
