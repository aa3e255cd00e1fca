// Reading the asset sources: plain text files of words, one directive a line.
#include "textfile.h"

#include <sstream>
#include <stdexcept>

#include "shell/regular_file.h"

// Reads every line of the file at path; throws if it cannot be opened.
SourceFile read_source(const std::string &path)
{
    std::string text;
    int error;
    if (read_whole_file(path, 16 << 20, &text, &error) != FileReadWhole)
        throw std::runtime_error("cannot open " + path);
    SourceFile file{path, {}};
    int number = 0;
    for (const std::string &line : text_lines(text)) file.lines.push_back({++number, line});
    return file;
}

// Splits a line into words at blanks; a word starting with '#' ends the line.
std::vector<std::string> split_words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

// Throws an error that names the file and line.
void source_error(const SourceFile &file, int line, const std::string &what)
{
    throw std::runtime_error(file.path + ":" + std::to_string(line) + ": " + what);
}

// Parses a whole number, or throws naming the file and line.
int parse_int(const SourceFile &file, int line, const std::string &word)
{
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used != word.size()) source_error(file, line, "not a whole number: " + word);
    return value;
}

// Parses a decimal number, or throws naming the file and line.
double parse_real(const SourceFile &file, int line, const std::string &word)
{
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used != word.size()) source_error(file, line, "not a number: " + word);
    return value;
}
