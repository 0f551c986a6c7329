// cTextReader: the markup codes and the three-byte glyphs of display texts.
#include "ui/cTextReader.h"

namespace
{
constexpr uint32_t kRgb = 0x00FFFFFF;
constexpr uint32_t kAlpha = 0xFF000000;
constexpr int kGlyphCount = 1024;

struct ColourLetter
{
    char letter;
    uint32_t rgb;
};

// The colours of "#C" and "#c"; "0" is the element's own.
constexpr ColourLetter kColourLetters[] = {
    {'a', 0xFFFFFF}, {'b', 0x4040FF}, {'c', 0x00FFFF}, {'g', 0x00FF00},
    {'k', 0x000000}, {'m', 0xFF00FF}, {'r', 0xFF0000}, {'y', 0xFFFF00},
};

// The alpha levels of "#O" and "#o", from "1"; "0" is the element's own.
constexpr uint32_t kAlphaLevels[] = {0x40, 0x80, 0xC0, 0xFF};

bool IsCodeLetter(uint8_t letter)
{
    return letter == 'C' || letter == 'c' || letter == 'O' || letter == 'o';
}

// What a code's argument byte cannot be: it would take a line break or a glyph's lead with it.
bool CanBeArgument(uint8_t argument)
{
    return argument != cTextReader::kLineBreak && argument != cTextReader::kExtendedLead;
}

// Colour with its RGB (or alpha) replaced as the argument says; false for an argument not in the table.
bool ApplyColour(uint8_t argument, uint32_t own, uint32_t& colour)
{
    if (argument == '0')
    {
        colour = (colour & kAlpha) | (own & kRgb);
        return true;
    }
    for (const ColourLetter& entry : kColourLetters)
    {
        if (entry.letter == char(argument))
        {
            colour = (colour & kAlpha) | entry.rgb;
            return true;
        }
    }
    return false;
}

bool ApplyAlpha(uint8_t argument, uint32_t own, uint32_t& colour)
{
    if (argument == '0')
    {
        colour = (colour & kRgb) | (own & kAlpha);
        return true;
    }
    if (argument < '1' || argument > '4')
        return false;
    colour = (colour & kRgb) | kAlphaLevels[argument - '1'] << 24;
    return true;
}
} // namespace

cTextReader::cTextReader(const char* textBytes, int textLength, uint32_t elementTop, uint32_t elementBottom)
    : text(textBytes), length(textBytes && textLength > 0 ? textLength : 0), ownTop(elementTop),
      ownBottom(elementBottom), top(elementTop), bottom(elementBottom)
{
}

void cTextReader::SkipMarkup()
{
    while (!AtEnd())
    {
        const uint8_t byte = uint8_t(text[position]);
        if (byte == kMarkup)
        {
            if (!ApplyCode())
                return;
            continue;
        }
        if (byte == kExtendedLead && ExtendedGlyph() < 0)
        {
            ++position;
            continue;
        }
        return;
    }
}

bool cTextReader::ApplyCode()
{
    // A "#" at the very end, or a code cut short, is plain text.
    if (position + 1 >= length)
        return false;
    const uint8_t letter = uint8_t(text[position + 1]);
    if (!IsCodeLetter(letter))
    {
        ++position;
        return true;
    }
    if (position + 2 >= length || !CanBeArgument(uint8_t(text[position + 2])))
        return false;
    const uint8_t argument = uint8_t(text[position + 2]);
    const bool onTop = letter == 'C' || letter == 'O';
    uint32_t& colour = onTop ? top : bottom;
    const uint32_t own = onTop ? ownTop : ownBottom;
    if (letter == 'C' || letter == 'c')
    {
        ApplyColour(argument, own, colour);
    }
    else
    {
        // On a fully transparent colour the alpha code is no code: its letters are (invisible) glyphs.
        if ((colour & kAlpha) == 0)
        {
            ++position;
            return true;
        }
        ApplyAlpha(argument, own, colour);
    }
    position += 3;
    return true;
}

int cTextReader::ExtendedGlyph() const
{
    if (position + 2 >= length)
        return -1;
    const int high = int(uint8_t(text[position + 1])) - 128;
    const int low = int(uint8_t(text[position + 2])) - 128;
    if (high < 0 || low < 0)
        return -1;
    const int glyph = high * 128 + low;
    return glyph < kGlyphCount ? glyph : -1;
}

int cTextReader::ReadGlyph()
{
    if (AtEnd())
        return -1;
    const uint8_t byte = uint8_t(text[position]);
    if (byte == kExtendedLead)
    {
        const int glyph = ExtendedGlyph();
        if (glyph >= 0)
        {
            position += 3;
            return glyph;
        }
    }
    ++position;
    return byte;
}
