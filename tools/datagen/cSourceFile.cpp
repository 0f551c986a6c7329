// cSourceFile: reads the hand-written sources of the data tool whole, and splits them into lines.
#include "tools/datagen/cSourceFile.h"

#include <cstdio>
#include <sstream>

bool cSourceFile::Read(const std::string& path, std::string& bytes)
{
    // bytes is emptied first, so a file that cannot be opened leaves it empty rather than holding
    // an earlier file's contents.
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    // fread returning 0 ends the loop both at end of file and on a read error; ferror tells the
    // two apart, so a partly read file returns false while bytes keeps what was read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

std::vector<std::string> cSourceFile::SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        // start skips the LF, so a final LF adds no empty line: "a\nb\n" gives {"a","b"}, while
        // "a\n\nb" gives {"a","","b"}.
        start = end + 1;
    }
    return lines;
}

std::vector<std::vector<std::string>> cSourceFile::WordLines(const std::string& bytes)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : SplitLines(bytes))
    {
        // Everything from the first '#' is dropped before splitting, and an empty entry is still
        // added for a blank line, so index n of the result is line n of the file.
        std::istringstream stream(line.substr(0, line.find('#')));
        lines.emplace_back();
        for (std::string word; stream >> word;)
            lines.back().push_back(word);
    }
    return lines;
}
