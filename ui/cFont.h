// cFont: a loaded font: its name, its sheet of 32 x 32 glyph cells and the advance of each of its 1024
// glyphs.
#pragma once

#include "base/cString.h"

#include <cstddef>
#include <cstdint>

class cTexture;

// A font is a pair of files: the texture "Fonts/<name>" whose glyph g sits in column g mod 32 and
// row g div 32 (top row first), centred in its cell, and the metrics "FontMetrics/<name>.qfm": for
// each glyph an unsigned 16-bit little-endian advance in 1/64 of a cell. A glyph the metrics do not
// reach is one cell wide. The interface keeps every loaded font in its font list and owns them.
class cFont
{
public:
    static constexpr int kGlyphCount = 1024;
    static constexpr int kColumns = 32;
    static constexpr int kMetricsBytes = 2 * kGlyphCount;

    explicit cFont(const cString& fontName);
    // Lets go of the texture, which the font kept from being destroyed or purged.
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Makes the record of that name: the texture through the resource manager (loaded when missing,
    // kept resident) and the metrics through the file system. Either may be missing: the record still
    // exists, without a picture or with every glyph one cell wide.
    static cFont* Load(const cString& fontName);

    // Reads metrics from bytes: at most the first 2048 are used, glyph g from bytes 2g and 2g + 1;
    // glyphs the bytes do not reach keep their width. Returns the number of glyphs read.
    int ReadMetrics(const uint8_t* bytes, size_t size);
    // Holds texture (none: no picture) and lets go of the previous one.
    void SetTexture(cTexture* newTexture);

    const cString& GetName() const { return name; }
    cTexture* GetTexture() const { return texture; }
    // The advance of glyph g in cells; glyphs outside the sheet are one cell wide.
    float GetWidth(int glyph) const { return glyph >= 0 && glyph < kGlyphCount ? widths[glyph] : 1.0f; }

private:
    cString name;
    cTexture* texture = nullptr;
    float widths[kGlyphCount];
};
