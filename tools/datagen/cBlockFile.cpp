// cBlockFile: the hand-written description files of the art: named blocks of "key value ..." lines.
#include "tools/datagen/cBlockFile.h"

#include "tools/datagen/cSourceFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

bool cBlockFile::Load(const std::string& path)
{
    std::string text;
    if (!cSourceFile::Read(path, text))
    {
        // Parse sets file itself; it is set here as well so GetFileName names the path after a
        // failed read.
        file = path;
        error = "Cannot read '" + path + "'.";
        return false;
    }
    return Parse(text, path);
}

bool cBlockFile::Parse(const std::string& text, const std::string& fileName)
{
    file = fileName;
    // Clearing the state lets one cBlockFile parse several texts in turn.
    blocks.clear();
    error.clear();
    const std::vector<std::string> lines = cSourceFile::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const int number = int(i + 1);
        // Everything from '#' on is dropped (find gives npos when there is no '#', keeping the
        // whole line), and the rest is split on whitespace.
        std::istringstream words(lines[i].substr(0, lines[i].find('#')));
        std::vector<std::string> values;
        for (std::string word; words >> word;)
            values.push_back(word);
        if (values.empty())
            continue;
        if (values[0].front() == '[')
        {
            // A header must be one token of at least three characters ending in ']', so '[]',
            // '[ant' and '[a b]' are refused.
            if (values.size() != 1 || values[0].size() < 3 || values[0].back() != ']')
                return Fail(number, "a block starts with a line '[name]'.");
            const std::string name = values[0].substr(1, values[0].size() - 2);
            if (Find(name))
                return Fail(number, "the block '" + name + "' is written twice.");
            blocks.push_back(Block{name, number, {}});
            continue;
        }
        if (blocks.empty())
            return Fail(number, "'" + values[0] + "' stands before the first block.");
        const std::string key = values[0];
        values.erase(values.begin());
        if (key == "like")
        {
            const Block* model = values.size() == 1 ? Find(values[0]) : nullptr;
            // Block names are unique, so pointing at the current block means the block names
            // itself. The copy overwrites keys the block already set above this line, while lines
            // after it override the copy. Copied lines keep the model block's line numbers, so a
            // fault in one of them points into the model.
            if (!model || model == &blocks.back())
                return Fail(number, "'like' names one block written above.");
            for (const auto& [name, line] : model->keys)
                blocks.back().keys[name] = line;
            continue;
        }
        // A repeated key replaces the earlier line; a key with no values is kept with an empty
        // list.
        blocks.back().keys[key] = Line{values, number};
    }
    return true;
}

const cBlockFile::Block* cBlockFile::Find(const std::string& name) const
{
    for (const Block& block : blocks)
    {
        if (block.name == name)
            return &block;
    }
    return nullptr;
}

bool cBlockFile::Fail(int line, const std::string& message)
{
    error = file + ":" + std::to_string(line) + ": " + message;
    return false;
}

// The fallback's size is the count expected, so a key 'head 1.2 0.9' read with a fallback of three
// numbers is a fault. On any fault the fallback is returned, so callers carry on and test Ok
// afterwards.
std::vector<float> cBlockReader::Numbers(const std::string& key, const std::vector<float>& fallback)
{
    const auto found = entry.keys.find(key);
    if (found == entry.keys.end())
        return fallback;
    std::vector<float> numbers;
    for (const std::string& value : found->second.values)
    {
        char* end = nullptr;
        const float number = std::strtof(value.c_str(), &end);
        // A token that is only partly numeric, such as '1.2x', leaves end on 'x' and is refused.
        if (end == value.c_str() || *end != '\0')
        {
            Fault(key, "'" + value + "' is not a number.");
            return fallback;
        }
        numbers.push_back(number);
    }
    if (numbers.size() != fallback.size())
    {
        Fault(key, "expected " + std::to_string(fallback.size()) + " number(s).");
        return fallback;
    }
    return numbers;
}

uint32_t cBlockReader::Colour(const std::string& key, uint32_t fallback)
{
    const auto found = entry.keys.find(key);
    if (found == entry.keys.end())
        return fallback;
    const std::vector<std::string>& values = found->second.values;
    if (values.size() != 1 || (values[0].size() != 6 && values[0].size() != 8) ||
        values[0].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    {
        Fault(key, "a colour is written RRGGBB or AARRGGBB.");
        return fallback;
    }
    const uint32_t value = uint32_t(std::strtoul(values[0].c_str(), nullptr, 16));
    // Six digits get full alpha: 'FF8000' gives 0xFFFF8000.
    return values[0].size() == 6 ? (0xFF000000u | value) : value;
}

std::string cBlockReader::Word(const std::string& key, const std::string& fallback)
{
    const std::vector<std::string> words = Words(key);
    if (words.empty())
        return fallback;
    // Extra words are a fault, yet the first word is still returned.
    if (words.size() != 1)
        Fault(key, "expected one word.");
    return words[0];
}

std::vector<std::string> cBlockReader::Words(const std::string& key) const
{
    const auto found = entry.keys.find(key);
    return found == entry.keys.end() ? std::vector<std::string>() : found->second.values;
}

int cBlockReader::LineOf(const std::string& key) const
{
    const auto found = entry.keys.find(key);
    // A missing key reports the block's header line.
    return found == entry.keys.end() ? entry.line : found->second.number;
}

void cBlockReader::Fault(const std::string& key, const std::string& message)
{
    // Only the first fault is kept, as 'file:line: [block] key: message'.
    if (error.empty())
        error = source.GetFileName() + ":" + std::to_string(LineOf(key)) + ": [" + entry.name + "] " + key +
                ": " + message;
}
