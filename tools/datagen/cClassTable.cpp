// cClassTable: the bug classes' numbers as one hand-written table, a row per class.
#include "tools/datagen/cClassTable.h"

#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The catalogue entry's properties: IsPurchaseProperty matches only these, and IsKnownProperty
// accepts a name found here or in the bug list below.
const char* const kPurchaseProperties[] = {"ButtonImage", "NameText",   "StatText", "DescText",
                                           "Price",       "ReloadTime", "Priority"};
// The bug's own properties: its body in the physics, its steering and its class.
const char* const kBugProperties[] = {"Mass",
                                      "Acceleration",
                                      "DirectionFactor",
                                      "ScaleFactor",
                                      "CanFly",
                                      "CanGather",
                                      "Speed",
                                      "Model",
                                      "AnimWalk",
                                      "AnimIdle",
                                      "AnimNormalAttack",
                                      "AnimSpecialAttack",
                                      "AnimHurt",
                                      "AnimSpecialMove",
                                      "Material0",
                                      "Material1",
                                      "AnimBaseSpeed",
                                      "AnimRatio",
                                      "Radius",
                                      "InitialHealth",
                                      "MeleeDamage",
                                      "MeleeDistance",
                                      "RangedDamage",
                                      "RangedDistance",
                                      "RangedRange",
                                      "SpecialDamage",
                                      "AirDistance",
                                      "HiveDamage",
                                      "AttackSpeed",
                                      "AttackWaitMin",
                                      "AttackWaitMax",
                                      "AttackHitFrame",
                                      "WaveAmplitude",
                                      "Reload",
                                      "WinText",
                                      "BaseText",
                                      "AttackSfx",
                                      "AttackBSfx",
                                      "ProjectileSfx",
                                      "AttackPitch"};
// The properties whose values CheckValue takes as a single word of text instead of a number. Each
// entry also appears in one of the two lists above, so every text property is a known property
// too.
const char* const kTextProperties[] = {
    "ButtonImage", "NameText",         "StatText",          "DescText",  "Model",           "AnimWalk",
    "AnimIdle",    "AnimNormalAttack", "AnimSpecialAttack", "AnimHurt",  "AnimSpecialMove", "Material0",
    "Material1",   "WinText",          "BaseText",          "AttackSfx", "AttackBSfx",      "ProjectileSfx"};

// Linear search that compares each entry as a string. The template takes the array's size from its
// type, so any of the lists above can be passed without a count.
template <size_t N>
bool Listed(const char* const (&names)[N], const std::string& name)
{
    return std::find_if(std::begin(names), std::end(names),
                        [&](const char* entry) { return name == entry; }) != std::end(names);
}

// True only when strtof uses up the whole word and the result is finite. For example, "1.5"
// passes; "1.5x" fails because end stops at the x; "inf" fails the isfinite check; and "" fails
// the empty test.
bool IsNumber(const std::string& word)
{
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(value);
}
} // namespace

bool cClassTable::IsPurchaseProperty(const std::string& property)
{
    return Listed(kPurchaseProperties, property);
}

bool cClassTable::IsKnownProperty(const std::string& property)
{
    return IsPurchaseProperty(property) || Listed(kBugProperties, property);
}

bool cClassTable::IsTextProperty(const std::string& property)
{
    return Listed(kTextProperties, property);
}

// On a read failure the message names only the path, with no line number, since no line has been
// read yet.
bool cClassTable::Load(const std::string& path)
{
    std::string text;
    if (!cSourceFile::Read(path, text))
    {
        error = "Cannot read '" + path + "'.";
        return false;
    }
    return Parse(text, path);
}

// Resets file, columns and rows so that the same table can parse a second text; error is left as
// it was. A line number is the index in WordLines plus one. Any first word other than "columns" or
// "set" starts a class row, so a class cannot be named either of those. The first failing line
// stops the parse.
bool cClassTable::Parse(const std::string& text, const std::string& fileName)
{
    file = fileName;
    columns.clear();
    rows.clear();
    const std::vector<std::vector<std::string>> lines = cSourceFile::WordLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::vector<std::string>& words = lines[i];
        if (words.empty())
            continue;
        const int line = int(i + 1);
        const bool ok = words[0] == "columns" ? ParseColumns(words, line)
                        : words[0] == "set"   ? ParseSet(words, line)
                                              : ParseRow(words, line);
        if (!ok)
            return false;
    }
    return rows.empty() ? Fail(0, "no class.") : true;
}

// A "columns" line after any earlier columns or rows is refused. A bare "columns" line leaves
// columns empty, so the next row still fails in ParseRow.
bool cClassTable::ParseColumns(const std::vector<std::string>& words, int line)
{
    if (!columns.empty() || !rows.empty())
        return Fail(line, "the columns come once, before the first class.");
    for (size_t i = 1; i < words.size(); ++i)
    {
        if (!IsKnownProperty(words[i]))
            return Fail(line, "'" + words[i] + "' is not a property of a bug class.");
        // The count covers the whole line, so a duplicate is reported at its first occurrence.
        if (std::count(words.begin() + 1, words.end(), words[i]) > 1)
            return Fail(line, "the column '" + words[i] + "' is given twice.");
        columns.push_back(words[i]);
    }
    return true;
}

// Needs exactly one value per column after the name. A "-" skips its column, so values holds only
// the given ones, in column order. For example, with columns Price Mass, the row "tick - 1" stores
// only {Mass, "1"}.
bool cClassTable::ParseRow(const std::vector<std::string>& words, int line)
{
    if (columns.empty())
        return Fail(line, "a 'columns' line must come before the first class.");
    if (words.size() != columns.size() + 1)
        return Fail(line, "the class '" + words[0] + "' has " + std::to_string(words.size() - 1) +
                              " values for " + std::to_string(columns.size()) + " columns.");
    // Only earlier rows are searched, so the second row with a name is the one rejected.
    if (Find(words[0]))
        return Fail(line, "the class '" + words[0] + "' is given twice.");
    Row row{words[0], {}, line};
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (words[i + 1] == "-")
            continue;
        if (!CheckValue(columns[i], words[i + 1], line))
            return false;
        row.values.push_back({columns[i], words[i + 1]});
    }
    rows.push_back(row);
    return true;
}

// The class must already have a row above this line. Each word from the fourth on is checked, and
// the words are joined by single spaces. For example, "set ant AttackHitFrame 3 7" stores "3 7".
// The value is appended even if a column already gave that property; cClassWriter's Set then
// replaces the earlier value in place, so the later one wins.
bool cClassTable::ParseSet(const std::vector<std::string>& words, int line)
{
    if (words.size() < 4)
        return Fail(line, "'set' takes a class, a property and its value.");
    auto row =
        std::find_if(rows.begin(), rows.end(), [&](const Row& entry) { return entry.name == words[1]; });
    if (row == rows.end())
        return Fail(line, "the class '" + words[1] + "' has no row above.");
    if (!IsKnownProperty(words[2]))
        return Fail(line, "'" + words[2] + "' is not a property of a bug class.");
    std::string value;
    for (size_t i = 3; i < words.size(); ++i)
    {
        if (!CheckValue(words[2], words[i], line))
            return false;
        value += (i > 3 ? " " : "") + words[i];
    }
    // Runs after the per-word checks, so a quote in any word is reported before the word count.
    if (IsTextProperty(words[2]) && words.size() != 4)
        return Fail(line, "a text value is one word.");
    row->values.push_back({words[2], value});
    return true;
}

// cClassWriter::Script wraps text values in double quotes, so a quote inside one would break that
// line of the script. Every non-text property must pass IsNumber.
bool cClassTable::CheckValue(const std::string& property, const std::string& value, int line)
{
    if (IsTextProperty(property))
    {
        if (value.find_first_of("\"'") != std::string::npos)
            return Fail(line, "the text '" + value + "' holds a quote.");
        return true;
    }
    if (!IsNumber(value))
        return Fail(line, "'" + value + "' for '" + property + "' is not a number.");
    return true;
}

// Linear search by name. The returned pointer points into rows and stays valid only until rows is
// changed.
const cClassTable::Row* cClassTable::Find(const std::string& name) const
{
    for (const Row& row : rows)
    {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// Builds "file:line: message", or "file: message" when line is 0, and returns false so that
// callers can return it directly.
bool cClassTable::Fail(int line, const std::string& message)
{
    error = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    return false;
}
