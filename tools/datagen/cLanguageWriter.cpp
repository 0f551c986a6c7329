// cLanguageWriter: compiles the UTF-8 text source into the language table the engine loads at start-up.
#include "tools/datagen/cLanguageWriter.h"

#include "tools/datagen/cCharset.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cSourceFile.h"
#include "tools/datagen/cUtf8.h"

#include <cstdio>
#include <set>

namespace
{
// %04X pads to at least four hex digits: 0xE9 gives "U+00E9", larger codes print in full.
std::string CodeName(uint32_t code)
{
    char name[32];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return name;
}

bool IsIdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Only ASCII letters, digits and '_'; the bytes of any UTF-8 letter fail, as does an empty id.
bool IsValidId(const std::string& id)
{
    if (id.empty())
        return false;
    for (char c : id)
    {
        if (!IsIdCharacter(c))
            return false;
    }
    return true;
}

// Here only a "#" as the first non-blank makes a comment, whereas ParseIdList cuts every line at
// its first "#".
bool IsCommentOrBlank(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}
} // namespace

// Each line is cut at its first "#" and trimmed of blanks, TABs and CRs; lines left empty are
// dropped, so "  Menu_Start  # title" yields "Menu_Start".
std::vector<std::string> cLanguageWriter::ParseIdList(const std::string& text)
{
    std::vector<std::string> list;
    for (std::string line : cSourceFile::SplitLines(text))
    {
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const size_t last = line.find_last_not_of(" \t\r");
        list.push_back(line.substr(first, last - first + 1));
    }
    return list;
}

// Compile resets table and ids; each extra source then appends to the same table with seen seeded
// from the ids so far, so no id may repeat across sources; required ids are checked after all
// sources, and nothing is written if any step fails.
bool cLanguageWriter::Write(cOutputFolder& output)
{
    std::string source;
    if (!cSourceFile::Read(sourcePath, source))
        return Fail("Cannot read '" + sourcePath + "'.");
    std::string table;
    if (!Compile(source, table))
        return Fail(sourcePath + ":" + error);
    std::set<std::string> seen(ids.begin(), ids.end());
    for (const auto& extra : extraSources)
    {
        if (!CompileInto(extra.second, table, seen))
            return Fail(extra.first + ":" + error);
    }
    if (!CheckRequiredIds())
        return false;
    if (!output.WriteFile(outputName, table))
        return Fail(output.GetError());
    return true;
}

// A fresh table, id list and duplicate set; CompileInto only appends to them.
bool cLanguageWriter::Compile(const std::string& source, std::string& table)
{
    table.clear();
    ids.clear();
    std::set<std::string> seen;
    return CompileInto(source, table, seen);
}

bool cLanguageWriter::CompileInto(const std::string& source, std::string& table, std::set<std::string>& seen)
{
    const std::vector<std::string> lines = cSourceFile::SplitLines(source);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Line numbers count from 1 within each source; Write prefixes the source's name or path.
        const std::string where = std::to_string(i + 1) + ": ";
        const std::string& line = lines[i];
        if (IsCommentOrBlank(line))
            continue;
        // The id ends at the first TAB and everything after it, further TABs included, is the
        // text; a line starting with a TAB gives an empty id, which IsValidId rejects.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            return Fail(where + "expected an id, a TAB and the text.");
        const std::string id = line.substr(0, tab);
        if (!IsValidId(id))
            return Fail(where + "'" + id + "' is not an id (letters, digits and '_').");
        // insert reports false in .second when the id is already in the set.
        if (!seen.insert(id).second)
            return Fail(where + "the id '" + id + "' is defined twice.");
        std::string bytes;
        std::string problem;
        if (!ConvertText(line.substr(tab + 1), bytes, problem))
            return Fail(where + id + ": " + problem);
        ids.push_back(id);
        // Each entry is the id, a NUL, the text's glyph bytes and a NUL, appended in source order.
        table += id;
        table += '\0';
        table += bytes;
        table += '\0';
    }
    return true;
}

bool cLanguageWriter::ConvertText(const std::string& text, std::string& bytes, std::string& problem) const
{
    bytes.clear();
    std::vector<uint32_t> codes;
    size_t errorAt = 0;
    if (!cUtf8::Decode(text, codes, errorAt))
    {
        problem = "malformed UTF-8 at byte " + std::to_string(errorAt) + " of the text.";
        return false;
    }
    // The table cannot hold an empty text: the next id would be read as its text.
    if (codes.empty())
    {
        problem = "the text is empty.";
        return false;
    }
    for (size_t at = 0; at < codes.size(); ++at)
    {
        const uint32_t code = codes[at];
        if (code == '\\')
        {
            // A backslash at the end of the text sees 0 as the next code and is rejected.
            const uint32_t next = at + 1 < codes.size() ? codes[at + 1] : 0;
            if (next != 'n' && next != '\\')
            {
                problem = "only \\n (line break) and \\\\ (backslash) are escapes.";
                return false;
            }
            // The line break is stored as a raw '\n' byte, not through the charset; ++at skips the
            // escaped character.
            bytes += next == 'n' ? '\n' : '\\';
            ++at;
            continue;
        }
        // CheckMarkup only validates; the "#" and the characters after it still go through the
        // charset below like any other.
        if (code == '#' && !CheckMarkup(codes, at, problem))
            return false;
        // A negative glyph means the fonts have no drawing for this code.
        const int glyph = charset.GlyphOf(code);
        if (glyph < 0)
        {
            problem =
                "the character " + CodeName(code) + " '" + cUtf8::Encode(code) + "' is not in the charset.";
            return false;
        }
        cCharset::AppendGlyph(glyph, bytes);
    }
    return true;
}

// A "#" in a text is always read as a colour ("#C", "#c") or alpha ("#O", "#o") code: one that is not
// would swallow or hide the characters after it.
bool cLanguageWriter::CheckMarkup(const std::vector<uint32_t>& codes, size_t at, std::string& problem) const
{
    // 0 stands for a code past the end, which matches neither check, so a trailing "#" or "#C" is
    // rejected.
    const uint32_t letter = at + 1 < codes.size() ? codes[at + 1] : 0;
    const uint32_t argument = at + 2 < codes.size() ? codes[at + 2] : 0;
    const std::string colours = "0abcgkmry";
    // The < 128 test comes before the char cast, which would otherwise truncate a larger code into
    // a listed letter: U+0161 would become 0x61, 'a'.
    const bool isColour = (letter == 'C' || letter == 'c') && argument < 128 && argument != 0 &&
                          colours.find(char(argument)) != std::string::npos;
    const bool isAlpha = (letter == 'O' || letter == 'o') && argument >= '0' && argument <= '4';
    if (isColour || isAlpha)
        return true;
    problem = "'#' starts a markup code: #C or #c with one of 0abcgkmry, #O or #o with 0 to 4.";
    return false;
}

bool cLanguageWriter::CheckRequiredIds()
{
    // An empty path means no required list is checked.
    if (requiredIdsPath.empty())
        return true;
    std::string text;
    if (!cSourceFile::Read(requiredIdsPath, text))
        return Fail("Cannot read '" + requiredIdsPath + "'.");
    const std::set<std::string> defined(ids.begin(), ids.end());
    std::string missing;
    // Every missing id goes into one fault, joined with ", " in list order; an id listed twice is
    // named twice.
    for (const std::string& id : ParseIdList(text))
    {
        if (!defined.count(id))
            missing += (missing.empty() ? "" : ", ") + id;
    }
    if (!missing.empty())
        return Fail(sourcePath + ": no text for the required ids " + missing + ".");
    return true;
}
