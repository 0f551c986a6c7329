// cText: the layout of glyph quads, the font look-up and the colour fade.
#include "ui/cText.h"

#include "base/TrackedAllocator.h"
#include "graphics/ColourHelpers.h"
#include "graphics/cRenderer.h"
#include "ui/cElementHost.h"
#include "ui/cFont.h"
#include "ui/cTextModel.h"

#include <algorithm>

namespace
{
// Each glyph's texture cell is 1/kColumns of the sheet in both u and v. Glyph g sits at column g %
// kColumns and row g / kColumns.
constexpr float kCell = 1.0f / float(cFont::kColumns);
} // namespace

cText::cText()
{
    className = "TEXT";
    name = "Text";
}

void cText::CreateModels()
{
    if (!model)
    {
        model = QNEW cTextModel;
        model->SetPartMaterialByName(0, kInterfaceMaterial);
        // Made again after DestroyModels, the model shows the font the text kept.
        model->SetPartTexture(0, 0, Font ? Font->GetTexture() : nullptr);
        AddModel(model);
    }
    // A text is laid out in its own box; its quads are never stretched to it.
    FitModels = false;
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cText::DestroyModels()
{
    model = nullptr;
    cInterfaceObject::DestroyModels();
}

// ---- Setters ----

void cText::SetText(const cString& text)
{
    // An equal string leaves the layout untouched, so setting the same text every frame costs no
    // rebuild.
    if (text == String)
        return;
    String = text;
    Dirty = true;
}

void cText::SetFont(const cString& fontName)
{
    const cRenderer* renderer = cRenderer::Get();
    // A renderer whose largest texture is under kLargeSheetSize, or no renderer at all, gets the
    // low-resolution font sheet.
    const bool large = renderer && renderer->GetMaxTextureSize() >= kLargeSheetSize;
    cElementHost* host = cElementHost::Get();
    SetFontRecord(host ? host->FindFont(fontName + (large ? kSuffix : kLowResolutionSuffix), true) : nullptr);
}

void cText::SetFontRecord(cFont* newFont)
{
    // The same font means no rebuild. Otherwise the model is made if needed and given the new
    // font's texture, or none when newFont is null.
    if (newFont == Font)
        return;
    Font = newFont;
    if (!model)
        CreateModels();
    model->SetPartMaterialByName(0, kInterfaceMaterial);
    model->SetPartTexture(0, 0, Font ? Font->GetTexture() : nullptr);
    Dirty = true;
}

void cText::SetStyle(int alignment, uint32_t topColor, float charWidth, float charHeight, float spacing,
                     uint32_t bottomColor, float lineSpacing, bool proportional)
{
    Alignment = alignment;
    TopColor = topColor;
    CharWidth = charWidth;
    CharHeight = charHeight;
    Spacing = spacing;
    BottomColor = bottomColor;
    LineSpacing = lineSpacing;
    Proportional = proportional;
    Dirty = true;
}

void cText::SetOffset(float x, float y, float z)
{
    Offset = cVector(x, y, z);
    Dirty = true;
}

void cText::SetColors(uint32_t top, uint32_t bottom)
{
    TopColor = top;
    BottomColor = bottom;
    Dirty = true;
}

// ---- Layout ----

float cText::GlyphWidth(int glyph) const
{
    // Non-proportional glyphs take one full cell. Proportional widths come from the font as a
    // fraction of a cell.
    return Proportional ? Font->GetWidth(glyph) : 1.0f;
}

cText::Line cText::MeasureLine(cTextReader reader) const
{
    // The reader is a copy, so measuring never moves Layout's reader.
    Line line{0, 0.0f};
    for (;;)
    {
        reader.SkipMarkup();
        if (reader.AtEnd() || reader.Peek() == cTextReader::kLineBreak)
            return line;
        // For example, with CharWidth 16, Spacing 0.125 and fixed width, each glyph advances 18. A
        // 100-wide box then takes 5 glyphs (90), and the sixth (108) wraps.
        const float advance = (GlyphWidth(reader.ReadGlyph()) + Spacing) * CharWidth;
        // The glyph that would overflow the line starts the next one, unless it is the line's first.
        if (line.glyphs > 0 && line.width + advance > Size.x)
            return line;
        line.width += advance;
        ++line.glyphs;
        // This is reached only by a first glyph wider than the box, which stays alone on its line.
        if (line.width > Size.x)
            return line;
    }
}

void cText::Layout()
{
    TextWidth = TextHeight = 0.0f;
    if (model)
    {
        // Reserves one quad per byte of the string. Add drops any glyph beyond what the model
        // could take.
        model->Begin(Font ? String.Length() : 0);
        if (Font)
        {
            cTextReader reader(String.Text(), String.Length(), TopColor, BottomColor);
            int line = 0;
            float pen = 0.0f;
            int glyphsLeft = 0;
            bool measured = false;
            for (;;)
            {
                reader.SkipMarkup();
                if (reader.AtEnd())
                    break;
                const uint8_t byte = reader.Peek();
                // A new line starts at an explicit break, or when the measured glyphs of the
                // current line are used up.
                if (byte == cTextReader::kLineBreak || (measured && glyphsLeft == 0))
                {
                    ++line;
                    pen = 0.0f;
                    measured = false;
                    // A break, or a blank where the line wrapped, is not drawn.
                    if (byte == cTextReader::kLineBreak || byte == cTextReader::kBlank)
                    {
                        // Skipping consumes the byte. A break right after a wrap therefore gives
                        // one new line, not two, and only one blank is dropped at a wrap.
                        reader.SkipByte();
                        continue;
                    }
                }
                if (!measured)
                {
                    // Each line is measured once, at its first glyph, for its glyph count and its
                    // width. For example, width 90 in a 100-wide box gives pen 5 when centred and
                    // 10 when right-aligned.
                    const Line extent = MeasureLine(reader);
                    glyphsLeft = extent.glyphs;
                    measured = true;
                    if (Alignment == kAlignCentre)
                        pen = (Size.x - extent.width) / 2.0f;
                    else if (Alignment == kAlignRight)
                        pen = Size.x - extent.width;
                }
                // Read after SkipMarkup has applied any colour markup and before ReadGlyph, so the
                // glyph takes the running colours.
                const uint32_t top = reader.GetTop();
                const uint32_t bottom = reader.GetBottom();
                const int glyph = reader.ReadGlyph();
                EmitGlyph(glyph, line, pen, top, bottom);
                pen += (GlyphWidth(glyph) + Spacing) * CharWidth;
                --glyphsLeft;
            }
        }
        model->End();
    }
    cInterfaceObject::Layout();
}

void cText::EmitGlyph(int glyph, int line, float pen, uint32_t top, uint32_t bottom)
{
    float y0;
    float y1;
    if (TopDown)
    {
        y0 = float(line) * CharHeight * (1.0f + LineSpacing) + Offset.y;
        y1 = y0 + CharHeight;
    }
    else
    {
        y0 = Offset.y - float(line) * CharHeight + float(line) * LineSpacing * CharHeight;
        y1 = y0 - CharHeight;
    }
    // A narrow glyph sits centred in its cell: the cell starts left of the pen so that its ink starts there.
    float x0 = pen + Offset.x;
    if (Proportional)
        x0 -= (1.0f - Font->GetWidth(glyph)) / 2.0f * CharWidth;
    const float u = float(glyph % cFont::kColumns) * kCell;
    const float v = float(glyph / cFont::kColumns) * kCell;
    model->Add({x0, y0, x0 + CharWidth, y1, Offset.z, u, v, kCell, kCell, top, bottom});
    // The extents include Offset and are the largest values over the quads emitted since Layout
    // reset them to 0.
    TextWidth = std::max(TextWidth, x0 + CharWidth);
    TextHeight = std::max(TextHeight, y1);
}

// ---- The colour fade ----

void cText::FadeColors(uint32_t targetTop, uint32_t targetBottom, float seconds)
{
    // Rejects zero, negative and NaN durations, leaving any running fade as it is.
    if (!(seconds > 0.0f))
        return;
    // Starts from the current colours, so a fade begun during another continues from wherever the
    // colours stood.
    fade = ColourFade{0.0f, seconds, TopColor, BottomColor, targetTop, targetBottom};
}

void cText::Update(float step, float animationStep)
{
    // duration is above 0 only while a fade runs, and StepFade resets it at the end.
    if (fade.duration > 0.0f)
        StepFade(step);
    cInterfaceObject::Update(step, animationStep);
}

void cText::StepFade(float step)
{
    Suspended = false;
    // A negative step counts as 0, and elapsed never passes duration.
    fade.elapsed = std::min(fade.elapsed + std::max(step, 0.0f), fade.duration);
    Dirty = true;
    if (fade.elapsed < fade.duration)
    {
        // (c x target + (255 - c) x start) / 256 on each channel, c = 255 x the fraction done.
        const float done = fade.elapsed / fade.duration;
        TopColor = LerpColour(fade.targetTop, fade.startTop, done);
        BottomColor = LerpColour(fade.targetBottom, fade.startBottom, done);
        return;
    }
    // The blend reaches 255/256 of the way; the end of a fade is its target.
    TopColor = fade.targetTop;
    BottomColor = fade.targetBottom;
    // The top byte of an ARGB colour is its alpha. Both targets being fully transparent suspends
    // the text.
    if ((fade.targetTop >> 24) == 0 && (fade.targetBottom >> 24) == 0)
        Suspended = true;
    // Resetting fade sets duration to 0, which stops Update from calling StepFade.
    fade = ColourFade();
}
