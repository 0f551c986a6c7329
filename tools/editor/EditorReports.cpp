// EditorReports: the parsers of the engine's reports.
#include "tools/editor/EditorReports.h"

#include <algorithm>
#include <cstdio>

namespace
{
bool IsSeparator(char c)
{
    // The same separators SplitScriptLine uses outside quotes.
    return c == ' ' || c == ',' || c == '\t';
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// The block being read: the path and class come first, then the property lines.
void AddBlockLine(ReportedEntity& block, int& lineInBlock, const std::string& line)
{
    if (lineInBlock == 0)
        block.path = line;
    else if (lineInBlock == 1)
        block.entityClass = line;
    ++lineInBlock;
    // After the count, 1 and 2 mean the path or class was just stored; only the third line onward
    // can be a property line.
    if (lineInBlock <= 2)
        return;
    const std::vector<ScriptToken> tokens = SplitScriptLine(line);
    if (tokens.size() < 2 || tokens[0].text != "sp")
        return;
    ReportedProperty property;
    property.name = tokens[1].text;
    for (size_t index = 2; index < tokens.size(); ++index)
        property.values.push_back(tokens[index].text);
    // `sp "Name" "Ant"` is text, `sp "Pos" 1 2 3` gives three numbers, and `sp "Name" ""` also
    // counts as text because the empty section makes no token.
    property.isText = tokens.size() == 2 || tokens[2].quoted;
    block.properties.push_back(std::move(property));
}
} // namespace

const ReportedProperty* ReportedEntity::Find(const std::string& name) const
{
    // Linear search; with a repeated name the first one wins.
    for (const ReportedProperty& property : properties)
    {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

std::string ReportText(const std::string& data)
{
    // Only one trailing zero is removed; zeros before it stay in the text.
    if (!data.empty() && data.back() == '\0')
        return data.substr(0, data.size() - 1);
    return data;
}

std::vector<std::string> ReportLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // The next start skips past the '\n' before end is trimmed, so "a\r\nb\r\n" gives {"a",
        // "b"} and "a\n\nb" gives {"a", "", "b"}.
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> ReportNames(const std::string& text)
{
    std::vector<std::string> names = ReportLines(text);
    // Erase-remove drops every empty line, wherever it stands.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

std::vector<ScriptToken> SplitScriptLine(const std::string& line)
{
    std::vector<ScriptToken> tokens;
    ScriptToken current;
    bool inQuotes = false;
    auto finish = [&]
    {
        // Empty texts never become tokens; the reset also clears quoted for the next token.
        if (!current.text.empty())
            tokens.push_back(current);
        current = ScriptToken();
    };
    for (const char c : line)
    {
        if (IsQuote(c))
        {
            // Text already gathered before the quote joins the quoted token, e.g. ab"cd" gives one
            // quoted "abcd".
            if (!inQuotes)
            {
                inQuotes = true;
                current.quoted = true;
                continue;
            }
            inQuotes = false;
            // An empty section leaves quoted set; the next separator clears it, so in `"" 5` the 5
            // stays unquoted.
            if (!current.text.empty())
                finish();
            continue;
        }
        if (!inQuotes && IsSeparator(c))
        {
            if (!current.text.empty())
                finish();
            else
                current.quoted = false;
            continue;
        }
        current.text += c;
    }
    // Flushes the last token, also one whose quote never closed.
    finish();
    return tokens;
}

std::vector<ReportedEntity> ParseEntityProperties(const std::string& text)
{
    std::vector<ReportedEntity> blocks;
    ReportedEntity block;
    int lineInBlock = 0;
    auto finish = [&]
    {
        // A block is kept only once its path and class lines were read, so an empty block between
        // two "***" lines is dropped.
        if (lineInBlock >= 2)
            blocks.push_back(std::move(block));
        block = ReportedEntity();
        lineInBlock = 0;
    };
    for (const std::string& line : ReportLines(text))
    {
        if (line == "***")
        {
            finish();
            continue;
        }
        AddBlockLine(block, lineInBlock, line);
    }
    finish();
    for (ReportedEntity& entity : blocks)
        entity.path = TreePathOf(entity.path);
    return blocks;
}

std::string TreePathOf(const std::string& slashPath)
{
    std::string path = slashPath;
    std::replace(path.begin(), path.end(), '/', '|');
    return path;
}

bool ParseImageTag(const std::string& tag, int& width, int& height)
{
    int w = 0;
    int h = 0;
    char extra = 0;
    // %c catches anything after the height, so "image 10 20x" or a trailing blank gives 3 and is
    // refused; on failure width and height are left unchanged.
    if (std::sscanf(tag.c_str(), "image %d %d%c", &w, &h, &extra) != 2 || w < 0 || h < 0)
        return false;
    width = w;
    height = h;
    return true;
}
