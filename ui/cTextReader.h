// cTextReader: reads the bytes of a display text as glyphs and line breaks, applying its colour and alpha
// markup on the way.
#pragma once

#include <cstdint>

// The encoding of a display text, byte by byte:
//
// - 0x0A is a line break.
// - "#", a code letter and an argument change the running colours of the glyphs that follow and take
//   no room: "#C" + x sets the top colour's RGB, "#c" + x the bottom's (x: 0 the element's own, a
//   white, b blue, c cyan, g green, k black, m magenta, r red, y yellow); "#O" + d sets the top
//   colour's alpha, "#o" + d the bottom's (d: 0 the element's own, 1 0x40, 2 0x80, 3 0xC0, 4 0xFF).
//   An argument not in its table consumes the code without effect. The alpha codes work only while
//   their running colour is not fully transparent; otherwise the "#" is dropped and the letter and
//   argument are read as glyphs. A "#" before any other byte is dropped.
// - 0xFF, b1, b2 is glyph (b1 - 128) x 128 + (b2 - 128): glyphs 256 to 1023 (and 255) are written so.
// - Any other byte is the glyph of its value.
//
// Damaged input is read safely and never past its end: a code cut short by the end of the text, a line
// break or a three-byte lead is drawn as plain "#" and letter; a lead whose two bytes are missing or
// do not name a glyph of the sheet (0 to 1023) is dropped alone, and what follows keeps its meaning.
class cTextReader
{
public:
    static constexpr uint8_t kLineBreak = 0x0A;
    static constexpr uint8_t kBlank = 0x20;
    static constexpr uint8_t kMarkup = '#';
    static constexpr uint8_t kExtendedLead = 0xFF;

    // ownTop and ownBottom are the element's colours, where the running colours start.
    cTextReader(const char* text, int length, uint32_t ownTop, uint32_t ownBottom);

    // Applies the markup at the position and drops what draws nothing, so that the position is at the
    // end, at a line break or at a glyph.
    void SkipMarkup();
    bool AtEnd() const { return position >= length; }
    // The byte at the position (0 at the end).
    uint8_t Peek() const { return AtEnd() ? 0 : uint8_t(text[position]); }
    // Steps over one byte (a line break or a blank at a wrap).
    void SkipByte() { ++position; }
    // Reads the glyph at the position, after SkipMarkup; -1 at the end.
    int ReadGlyph();

    uint32_t GetTop() const { return top; }
    uint32_t GetBottom() const { return bottom; }
    int GetPosition() const { return position; }

private:
    // Applies the code at the position; false when the "#" there is to be drawn as a glyph.
    bool ApplyCode();
    // The glyph of a three-byte sequence at the position, or -1 when it names none.
    int ExtendedGlyph() const;

    const char* text;
    int length;
    int position = 0;
    uint32_t ownTop;
    uint32_t ownBottom;
    uint32_t top;
    uint32_t bottom;
};
