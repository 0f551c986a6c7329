// cText: an element that draws a string in a bitmap font: lines wrapped per glyph, aligned, in a vertical
// gradient changed by markup.
#pragma once

#include "base/cVector.h"
#include "ui/cInterfaceObject.h"
#include "ui/cTextReader.h"

#include <cstdint>

class cFont;
class cTextModel;

// What every user of a text must know:
//
// - The string is shown as it is: the screens resolve text ids into display text first. Its encoding
//   (line breaks, markup codes, three-byte glyphs) is cTextReader's.
// - Layout: one full cell (CharWidth x CharHeight) per glyph; the pen advances by the glyph's width
//   (from the font when Proportional, else one cell) plus Spacing, both in cells. Lines wrap at the
//   element's width between glyphs, not words; a blank at a wrap is dropped; every line holds at least
//   one glyph. Alignment 0 is left, 1 centred, 2 right, each line by its own width. Lines run down
//   (CharHeight x (1 + LineSpacing) apart) unless the text is bottom-up (a label in the y-up world).
// - Colours: each glyph's top edge takes the running top colour, its bottom edge the running bottom
//   colour; both start as TopColor and BottomColor at every layout.
// - The quads are rebuilt only when the text is dirty: text, style, font or colours changed, or a fade
//   runs. Without a font nothing is drawn and the extents are 0.
class cText : public cInterfaceObject
{
public:
    enum eAlignment
    {
        kAlignLeft = 0,
        kAlignCentre = 1,
        kAlignRight = 2,
    };
    // The font suffix for renderers whose textures reach this size, and for smaller ones.
    static constexpr int kLargeSheetSize = 2048;
    static constexpr const char* kSuffix = "_cn";
    static constexpr const char* kLowResolutionSuffix = "_lowres_cn";

    cText();

    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;
    // Runs the colour fade, then the element's update.
    void Update(float step, float animationStep) override;

    // Marks the text dirty only when it changes.
    void SetText(const cString& text);
    const cString& GetText() const { return String; }
    // Looks the font up as name + "_cn", or + "_lowres_cn" where textures are smaller than 2048,
    // loading it when needed; an unknown font falls back to the interface's first.
    void SetFont(const cString& fontName);
    // Uses font as it is (none: nothing is drawn).
    void SetFontRecord(cFont* newFont);
    cFont* GetFont() const { return Font; }
    void SetStyle(int alignment, uint32_t topColor, float charWidth, float charHeight, float spacing,
                  uint32_t bottomColor, float lineSpacing, bool proportional = true);
    void SetOffset(float x, float y, float z);
    void SetColors(uint32_t top, uint32_t bottom);
    // Fades both colours from what they are to the targets over seconds (0: nothing happens). A fade
    // to two fully transparent colours ends with the text suspended.
    void FadeColors(uint32_t targetTop, uint32_t targetBottom, float seconds);
    bool IsFading() const { return fade.duration > 0.0f; }

    uint32_t GetTopColor() const { return TopColor; }
    uint32_t GetBottomColor() const { return BottomColor; }
    int GetAlignment() const { return Alignment; }
    float GetCharWidth() const { return CharWidth; }
    float GetCharHeight() const { return CharHeight; }
    // The extents of the last layout: the largest right and bottom edges of any glyph.
    float GetTextWidth() const { return TextWidth; }
    float GetTextHeight() const { return TextHeight; }
    cTextModel* GetModel() const { return model; }

private:
    struct ColourFade
    {
        float elapsed = 0.0f;
        float duration = 0.0f;
        uint32_t startTop = 0;
        uint32_t startBottom = 0;
        uint32_t targetTop = 0;
        uint32_t targetBottom = 0;
    };
    struct Line
    {
        int glyphs;
        float width;
    };

    // The glyphs that fit a line starting at the reader's glyph, and their width.
    Line MeasureLine(cTextReader reader) const;
    float GlyphWidth(int glyph) const;
    void EmitGlyph(int glyph, int line, float pen, uint32_t top, uint32_t bottom);
    void StepFade(float step);

    cString String;
    cFont* Font = nullptr;
    float CharWidth = 16.0f;
    float CharHeight = 24.0f;
    float Spacing = 0.125f;
    float LineSpacing = 0.0f;
    uint32_t TopColor = 0xFFFFFFFF;
    uint32_t BottomColor = 0xFFFFFFFF;
    int Alignment = kAlignLeft;
    bool Proportional = true;
    cTextModel* model = nullptr;
    cVector Offset{0.0f, 0.0f, 0.0f};
    ColourFade fade;
    float TextWidth = 0.0f;
    float TextHeight = 0.0f;
};
