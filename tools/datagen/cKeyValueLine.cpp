// cKeyValueLine: one line of a sound source split into plain words and key=value settings.
#include "tools/datagen/cKeyValueLine.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

bool cKeyValueLine::Parse(const std::string& line, std::string& problem)
{
    words.clear();
    settings.clear();
    // A "#" starts the comment only at the line's start or after a blank or TAB: in "F#4 # loud"
    // the first "#" follows 'F' and is skipped, the second ends the words; with no such "#", npos
    // makes substr keep the whole line.
    size_t comment = line.find('#');
    while (comment != std::string::npos && comment > 0 && line[comment - 1] != ' ' &&
           line[comment - 1] != '\t')
        comment = line.find('#', comment + 1);
    std::istringstream stream(line.substr(0, comment));
    std::string word;
    while (stream >> word)
    {
        // Split at the first "=", so "a=b=c" gives key "a" and value "b=c".
        const size_t equals = word.find('=');
        if (equals == std::string::npos)
        {
            words.push_back(word);
            continue;
        }
        // "=5" and "gain=" fail; the words and settings parsed before the bad one stay in the
        // members.
        if (equals == 0 || equals + 1 == word.size())
        {
            problem = "'" + word + "' needs a key and a value (key=value).";
            return false;
        }
        settings.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return true;
}

bool cKeyValueLine::Number(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the value finite, so "1.5x", "inf" and "nan" fail.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

bool cKeyValueLine::Range(const std::string& text, double& start, double& end)
{
    const size_t arrow = text.find('>');
    if (arrow == std::string::npos)
    {
        if (!Number(text, start))
            return false;
        end = start;
        return true;
    }
    // Split at the first ">": "0.2>1" gives 0.2 and 1, while "1>2>3" fails because "2>3" is not a
    // number.
    return Number(text.substr(0, arrow), start) && Number(text.substr(arrow + 1), end);
}

bool cKeyValueLine::Pair(const std::string& text, double& first, double& second)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    return Number(text.substr(0, comma), first) && Number(text.substr(comma + 1), second);
}
