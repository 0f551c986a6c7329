// cPictureList: the list of the interface's pictures: their names, sizes and the SVG layers drawn into them.
#include "tools/datagen/cPictureList.h"

#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace
{
// Single-bit test used for texture sizes; 0 and negatives fail because of the value > 0 check.
bool IsPowerOfTwo(int value)
{
    // Subtracting 1 flips the lowest set bit and every bit below it, so the AND is zero only when
    // one bit is set: 256 is 0x100 and 0x100 & 0xFF is 0, while 384 & 383 is 256.
    return value > 0 && (value & (value - 1)) == 0;
}

// A size in pixels as written, or 0 when it is not a whole number a picture could have (NaN, infinite,
// negative or past any texture), so that the checks below refuse it instead of converting an unrepresentable
// value.
int PixelCount(float value)
{
    constexpr float kMostPixels = 65536.0f;
    // Written as a negated range test so that NaN, for which every comparison is false, also lands
    // on the 0 branch.
    if (!(value >= 0.0f && value <= kMostPixels))
        return 0;
    // Truncates; Parse compares the result back with the written float, so 256.5 becomes 256 here
    // and is then refused there.
    return int(value);
}

// The choices of one group's text ("a,b,c" or "01..10").
bool GroupChoices(const std::string& group, std::vector<std::string>& choices, std::string& error)
{
    // Cleared first so a failed call never leaves choices from an earlier group.
    choices.clear();
    const size_t dots = group.find("..");
    if (dots != std::string::npos)
    {
        const std::string first = group.substr(0, dots);
        const std::string last = group.substr(dots + 2);
        // Each end is limited to six digits so that atoi always fits in an int.
        if (first.empty() || last.empty() || first.size() > 6 || last.size() > 6 ||
            first.find_first_not_of("0123456789") != std::string::npos ||
            last.find_first_not_of("0123456789") != std::string::npos)
        {
            error = "the range {" + group + "} is not two numbers.";
            return false;
        }
        const int from = std::atoi(first.c_str());
        const int to = std::atoi(last.c_str());
        // At most 1001 choices per range; a backward range such as 10..01 fails.
        if (to < from || to - from > 1000)
        {
            error = "the range {" + group + "} does not count up.";
            return false;
        }
        for (int value = from; value <= to; ++value)
        {
            std::string number = std::to_string(value);
            // Left-pads with zeros to the width of the first end: "01..10" gives "01" to "10",
            // while "8..12" gives "8", "9", "10", "11", "12" unpadded.
            while (number.size() < first.size())
                number = "0" + number;
            choices.push_back(number);
        }
        return true;
    }
    size_t start = 0;
    for (;;)
    {
        const size_t comma = group.find(',', start);
        // When no comma is left, comma is npos and the substring runs to the end of the group.
        choices.push_back(group.substr(start, comma - start));
        // Catches "a,,b", a leading or trailing comma and an empty "{}".
        if (choices.back().empty())
        {
            error = "the group {" + group + "} has an empty choice.";
            return false;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // A group without a comma or a range has a single choice and is refused.
    if (choices.size() < 2)
    {
        error = "the group {" + group + "} offers one choice; write it without braces.";
        return false;
    }
    return true;
}
} // namespace

bool cPictureList::Expand(const std::string& pattern, std::vector<Expansion>& expansions, std::string& error)
{
    // Starts from one empty expansion so that a name without groups yields exactly itself.
    expansions = {{"", {}}};
    for (size_t at = 0; at < pattern.size();)
    {
        const size_t open = pattern.find('{', at);
        const std::string literal =
            pattern.substr(at, open == std::string::npos ? std::string::npos : open - at);
        // A '}' in literal text has no '{' before it, so the group structure is broken.
        if (literal.find('}') != std::string::npos)
        {
            error = "'" + pattern + "' closes a group it did not open.";
            return false;
        }
        // The literal text is appended to every name built so far.
        for (Expansion& expansion : expansions)
            expansion.name += literal;
        if (open == std::string::npos)
            break;
        const size_t close = pattern.find('}', open);
        // A second '{' before the closing brace means a nested or unclosed group; both are
        // refused.
        if (close == std::string::npos || pattern.find('{', open + 1) < close)
        {
            error = "'" + pattern + "' opens a group it does not close.";
            return false;
        }
        std::vector<std::string> choices;
        if (!GroupChoices(pattern.substr(open + 1, close - open - 1), choices, error))
            return false;
        // Checked before growing, so an oversized product fails without building the vector.
        if (expansions.size() * choices.size() > kMostPictures)
        {
            error = "'" + pattern + "' makes more than " + std::to_string(kMostPictures) + " pictures.";
            return false;
        }
        // Cross product, first group outermost: "m_{a,b}_{1..2}" gives m_a_1, m_a_2, m_b_1, m_b_2,
        // each recording its choices in group order, e.g. {"a","1"}.
        std::vector<Expansion> grown;
        for (const Expansion& expansion : expansions)
        {
            for (const std::string& choice : choices)
            {
                Expansion next = expansion;
                next.name += choice;
                next.choices.push_back(choice);
                grown.push_back(next);
            }
        }
        expansions = grown;
        at = close + 1;
    }
    return true;
}

std::string cPictureList::Substitute(const std::string& text, const std::vector<std::string>& choices)
{
    std::string result = text;
    for (size_t i = 0; i < choices.size(); ++i)
    {
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        // Mark i+1 takes choice i; marks numbered past the choices stay as written.
        for (size_t at = result.find(mark); at != std::string::npos; at = result.find(mark, at))
        {
            result.replace(at, mark.size(), choices[i]);
            // Skips past the inserted text so a choice that itself contains the mark is not
            // replaced again.
            at += choices[i].size();
        }
    }
    return result;
}

bool cPictureList::Load(const std::string& path)
{
    std::string text;
    // Fail stores the message for GetError and returns false, so each failure is one return
    // statement.
    if (!cSourceFile::Read(path, text))
        return Fail("Cannot read '" + path + "'.");
    return Parse(text, path);
}

bool cPictureList::Parse(const std::string& text, const std::string& fileName)
{
    cBlockFile file;
    if (!file.Parse(text, fileName))
        return Fail(file.GetError());
    // Pictures from an earlier Parse are dropped; names are checked for duplicates only within
    // this text.
    pictures.clear();
    // Collects every own name and "also" name across all blocks, so a name may appear only once in
    // the whole file.
    std::set<std::string> seen;
    for (const cBlockFile::Block& block : file.GetBlocks())
    {
        // Blocks whose names begin with an underscore are skipped and make no pictures.
        if (block.name.front() == '_')
            continue;
        cBlockReader reader(file, block);
        const std::string where = fileName + ":" + std::to_string(block.line) + ": [" + block.name + "]";
        std::vector<Expansion> expansions;
        std::string problem;
        if (!Expand(block.name, expansions, problem))
            return Fail(where + ": " + problem);
        // Any key outside this list fails the whole file, naming the key's own line.
        static const char* const kKeys[] = {"size", "image", "units", "defs", "draw", "also"};
        for (const auto& [key, line] : block.keys)
        {
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                return Fail(fileName + ":" + std::to_string(line.number) + ": [" + block.name + "] '" + key +
                            "' is no key of a picture.");
        }
        // Size defaults to 0 by 0, which the power-of-two check refuses, so every picture must
        // state its size; image defaults to size and units to image.
        const std::vector<float> size = reader.Numbers("size", {0.0f, 0.0f});
        const std::vector<float> image = reader.Numbers("image", size);
        const std::vector<float> units = reader.Numbers("units", image);
        if (!reader.Ok())
            return Fail(reader.GetError());
        Picture picture;
        picture.width = PixelCount(size[0]);
        picture.height = PixelCount(size[1]);
        picture.imageWidth = PixelCount(image[0]);
        picture.imageHeight = PixelCount(image[1]);
        picture.unitsWidth = units[0];
        picture.unitsHeight = units[1];
        picture.where = where;
        // Comparing back with the written value rejects fractions and anything PixelCount turned
        // into 0.
        if (!IsPowerOfTwo(picture.width) || !IsPowerOfTwo(picture.height) ||
            float(picture.width) != size[0] || float(picture.height) != size[1])
            return Fail(where + ": the size must be two powers of two.");
        // The image must be at least one pixel and no larger than the texture on each axis.
        if (picture.imageWidth < 1 || picture.imageHeight < 1 || picture.imageWidth > picture.width ||
            picture.imageHeight > picture.height)
            return Fail(where + ": the image must lie within the texture.");
        // Also false for NaN, so units must be real positive numbers.
        if (!(units[0] > 0.0f && units[1] > 0.0f))
            return Fail(where + ": the units must be above 0.");
        std::vector<std::string> layers = reader.Words("defs");
        const std::vector<std::string> drawn = reader.Words("draw");
        if (drawn.empty())
            return Fail(where + ": a picture draws at least one layer.");
        // Definition layers come before the drawn layers in the final layer order.
        layers.insert(layers.end(), drawn.begin(), drawn.end());
        // Every expansion gets a copy of the same sizes; only names and layers differ, through the
        // choice marks.
        for (const Expansion& expansion : expansions)
        {
            Picture made = picture;
            made.names = {expansion.name};
            for (const std::string& other : reader.Words("also"))
                made.names.push_back(Substitute(other, expansion.choices));
            for (const std::string& layer : layers)
                made.layers.push_back(Substitute(layer, expansion.choices));
            for (const std::string& name : made.names)
            {
                // Insert reports false when the name is already present, which covers a clash
                // between two expansions, two blocks or an "also" name.
                if (!seen.insert(name).second)
                    return Fail(where + ": the picture '" + name + "' is made twice.");
            }
            pictures.push_back(made);
        }
    }
    // A file with only template blocks, or none at all, is an error.
    if (pictures.empty())
        return Fail(fileName + ": no picture.");
    return true;
}

// Records the message and returns false.
bool cPictureList::Fail(const std::string& message)
{
    error = message;
    return false;
}
