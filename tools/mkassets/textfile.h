// Reading the asset sources: plain text files of words, one directive a line.
#pragma once

#include <string>
#include <vector>

// One line of a source file, with its number for error messages.
struct SourceLine {
    int number;
    std::string text;
};

// A whole source file, kept line by line.
struct SourceFile {
    std::string path;
    std::vector<SourceLine> lines;
};

// Reads every line of the file at path; throws if it cannot be opened.
SourceFile read_source(const std::string &path);

// Splits a line into words at blanks; a word starting with '#' ends the line.
std::vector<std::string> split_words(const std::string &text);

// Throws an error that names the file and line.
[[noreturn]] void source_error(const SourceFile &file, int line, const std::string &what);

// Parses a whole number, or throws naming the file and line.
int parse_int(const SourceFile &file, int line, const std::string &word);

// Parses a decimal number, or throws naming the file and line.
double parse_real(const SourceFile &file, int line, const std::string &word);
