// cWorldSource: a world's hand-written layout: ground, camera bounds, light, lanes, water, flowers, props.
#include "tools/datagen/cWorldSource.h"

#include "tools/datagen/cSourceFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace
{
// The whole word must parse as a finite float. "inf", "nan" and values that overflow to infinity,
// such as "1e50", are rejected.
bool ToNumber(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(value);
}
} // namespace

bool cWorldSource::Load(const std::string& path)
{
    std::string text;
    if (!cSourceFile::Read(path, text))
    {
        error = "Cannot read '" + path + "'.";
        return false;
    }
    return Parse(text, path);
}

// Lines are numbered from 1. Blank lines are skipped. Parsing stops at the first bad line and
// leaves its message in error. A repeated single-value line overwrites the earlier value, while
// lanes, branches, waters, basins, flowers and props are appended. The lists are never cleared, so
// each call adds to what earlier calls left.
bool cWorldSource::Parse(const std::string& text, const std::string& fileName)
{
    file = fileName;
    const std::vector<std::vector<std::string>> lines = cSourceFile::WordLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::vector<std::string>& words = lines[i];
        if (!words.empty() && !ParseLine(words, int(i + 1)))
            return false;
    }
    if (terrain.empty())
        return Fail(0, "no terrain line.");
    if (lanes.empty())
        return Fail(0, "no lane.");
    return true;
}

bool cWorldSource::ParseLine(const std::vector<std::string>& words, int line)
{
    // Each key is accepted only with its exact word count. Any other count falls through to the
    // last message, which states how many values were given.
    const std::string& key = words[0];
    if (key == "terrain" && words.size() == 2)
    {
        terrain = words[1];
        return true;
    }
    if (key == "area" && words.size() == 5)
        return Numbers(words, 1, area, 4, line);
    if (key == "camera" && words.size() == 5)
        return Numbers(words, 1, camera, 4, line);
    if (key == "fly_height" && words.size() == 2)
        return Numbers(words, 1, &flyHeight, 1, line);
    if (key == "fog" && words.size() == 5)
    {
        float type = 0.0f;
        // The two-word vector lets Numbers read words[1]. int() then drops any fraction, so a type
        // of 1.5 is read as 1.
        if (!Numbers({words[0], words[1]}, 1, &type, 1, line) || type < 0.0f || type > 2.0f)
            return Fail(line, "the fog type is 0, 1 or 2.");
        fogType = int(type);
        // COLOUR is words[2]. START and END are words[3] and words[4].
        return Colour(words[2], fogColour, line) && Numbers(words, 3, fogRange, 2, line);
    }
    if (key == "dust" && words.size() == 2)
        return Colour(words[1], dustColour, line);
    if (key == "ambient" && words.size() == 2)
    {
        ambient = words[1];
        return true;
    }
    if (key == "light" && words.size() == 6)
        return Colour(words[1], lightColour, line) && Numbers(words, 2, &lightIntensity, 1, line) &&
               Numbers(words, 3, lightAngles, 3, line);
    if (key == "shade" && words.size() == 2)
        return Colour(words[1], shade, line);
    // Takes any word count. ReadPath checks the lane number and the points.
    if (key == "lane" || key == "branch")
    {
        Path path;
        if (!ReadPath(words, line, path))
            return false;
        (key == "lane" ? lanes : branches).push_back(path);
        return true;
    }
    if (key == "water" && words.size() == 4)
    {
        float values[3];
        if (!Numbers(words, 1, values, 3, line))
            return false;
        waters.push_back({{values[0], values[1]}, values[2]});
        return true;
    }
    if (key == "basin" && words.size() == 5)
    {
        float values[4];
        if (!Numbers(words, 1, values, 4, line))
            return false;
        // The depth is not checked: it may be zero or negative.
        if (values[2] <= 0.0f)
            return Fail(line, "a basin's radius is above 0.");
        basins.push_back({values[0], values[1], values[2], values[3]});
        return true;
    }
    if (key == "flower" && words.size() == 4)
    {
        float values[3];
        if (!Numbers(words, 1, values, 3, line))
            return false;
        // Exact comparisons, so "2.0" is accepted as type 2 but "2.5" is rejected.
        if (values[0] != 1.0f && values[0] != 2.0f && values[0] != 3.0f)
            return Fail(line, "a flower's type is 1, 2 or 3.");
        flowers.push_back({int(values[0]), {values[1], values[2]}});
        return true;
    }
    if (key == "prop" && words.size() == 5)
    {
        float values[3];
        // The model name is words[1], and the three numbers start at words[2].
        if (!Numbers(words, 2, values, 3, line))
            return false;
        props.push_back({words[1], {values[0], values[1]}, values[2]});
        return true;
    }
    return Fail(line, "'" + key + "' with " + std::to_string(words.size() - 1) +
                          " values is not a line of a world source.");
}

// Reads count numbers starting at words[first]. On a bad word, the values before it are already
// written.
bool cWorldSource::Numbers(const std::vector<std::string>& words, size_t first, float* values, size_t count,
                           int line)
{
    if (words.size() < first + count)
        return Fail(line, "'" + words[0] + "' takes " + std::to_string(count) + " numbers.");
    for (size_t i = 0; i < count; ++i)
    {
        if (!ToNumber(words[first + i], values[i]))
            return Fail(line, "'" + words[first + i] + "' is not a number.");
    }
    return true;
}

bool cWorldSource::ReadPath(const std::vector<std::string>& words, int line, Path& path)
{
    float lane = 0.0f;
    // The key, the lane number and then x y pairs. The shortest valid line is "lane 1 0 0 10 10",
    // which has 6 words.
    if (words.size() < 6 || words.size() % 2 != 0)
        return Fail(line, "'" + words[0] + "' takes a lane number and at least two points (x y).");
    // The floor test rejects fractions such as 1.5, so the lane is an integer from 0 to 3.
    if (!ToNumber(words[1], lane) || lane < 0.0f || lane > 3.0f || lane != std::floor(lane))
        return Fail(line, "lanes are numbered 0 to 3.");
    path.lane = int(lane);
    path.line = line;
    for (size_t i = 2; i + 1 < words.size(); i += 2)
    {
        Point point;
        if (!ToNumber(words[i], point.x) || !ToNumber(words[i + 1], point.y))
            return Fail(line, "'" + words[i] + " " + words[i + 1] + "' is not a point.");
        path.points.push_back(point);
    }
    return true;
}

// Accepts exactly eight hex digits and stores them lowercased, so "FF00AA11" becomes "ff00aa11".
bool cWorldSource::Colour(const std::string& word, std::string& colour, int line)
{
    if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return Fail(line, "'" + word + "' is not a colour of eight hexadecimal digits.");
    colour.clear();
    for (char c : word)
        colour += char(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

bool cWorldSource::Fail(int line, const std::string& message)
{
    error = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    return false;
}
