// cKeyValueLine: one line of a sound source split into plain words and key=value settings.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A "#" at the start of a word starts a comment (so "F#4" is a word). Words are separated by blanks or
// TABs; a word holding "=" is a setting.
class cKeyValueLine
{
public:
    // False (with the reason in problem) for a setting without a key or a value.
    bool Parse(const std::string& line, std::string& problem);
    bool IsEmpty() const { return words.empty() && settings.empty(); }

    // A number, the whole text ("0.5", "-6", "1e3").
    static bool Number(const std::string& text, double& value);
    // "a" (start = end = a) or "a>b", a value that moves from a to b.
    static bool Range(const std::string& text, double& start, double& end);
    // "a,b": two numbers.
    static bool Pair(const std::string& text, double& first, double& second);

    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> settings;
};
