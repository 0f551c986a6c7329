// cWorldLabel: a text floating in the world over a body, facing the camera, in an interface font.
#include "game/bugs/cWorldLabel.h"

#include "base/TrackedAllocator.h"
#include "graphics/cRenderer.h"
#include "scene/cBody.h"
#include "ui/cElementHost.h"
#include "ui/cFont.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"
#include "ui/cTextReader.h"

#include <vector>

namespace
{
constexpr float kCell = 1.0f / float(cFont::kColumns);

cFont* FindFont(const cString& fontName)
{
    cElementHost* host = cElementHost::Get();
    if (!host)
        return nullptr;
    const cRenderer* renderer = cRenderer::Get();
    const bool large = renderer && renderer->GetMaxTextureSize() >= cText::kLargeSheetSize;
    return host->FindFont(fontName + (large ? cText::kSuffix : cText::kLowResolutionSuffix), true);
}
} // namespace

void cWorldLabel::Create(cBody& body, const cString& fontName, const char* material, float height)
{
    charHeight = height;
    font = FindFont(fontName);
    model = QNEW cTextModel;
    model->SetPartMaterialByName(0, material);
    model->SetPartTexture(0, 0, font ? font->GetTexture() : nullptr);
    model->SetBillboard(true);
    model->SetVisible(false);
    body.AddModel(model);
}

bool cWorldLabel::IsShown() const
{
    return model && model->IsVisible();
}

void cWorldLabel::Show(const cString& text, uint32_t colour, float height)
{
    if (!model)
        return;
    model->SetVisible(true);
    // The world's up is -z.
    model->SetPosition(0.0f, 0.0f, -height);
    if (text == shownText && colour == shownColour && model->GetQuadCount() > 0)
        return;
    shownText = text;
    shownColour = colour;
    Layout();
}

void cWorldLabel::Hide()
{
    if (model)
        model->SetVisible(false);
}

float cWorldLabel::GlyphWidth(int glyph) const
{
    return font ? font->GetWidth(glyph) : 1.0f;
}

// One line per line break, each centred on the axis, the first on top; y runs up in the label.
void cWorldLabel::Layout()
{
    struct Glyph
    {
        int glyph;
        int line;
        float pen;
        uint32_t top, bottom;
    };
    std::vector<Glyph> glyphs;
    std::vector<float> lineWidths(1, 0.0f);
    cTextReader reader(shownText.Text() ? shownText.Text() : "", int(shownText.Length()), shownColour,
                       shownColour);
    for (reader.SkipMarkup(); !reader.AtEnd(); reader.SkipMarkup())
    {
        if (reader.Peek() == cTextReader::kLineBreak)
        {
            reader.SkipByte();
            lineWidths.push_back(0.0f);
            continue;
        }
        const uint32_t top = reader.GetTop();
        const uint32_t bottom = reader.GetBottom();
        const int glyph = reader.ReadGlyph();
        if (glyph < 0)
            break;
        const int line = int(lineWidths.size()) - 1;
        glyphs.push_back({glyph, line, lineWidths.back(), top, bottom});
        lineWidths.back() += GlyphWidth(glyph) * charHeight;
    }
    const int lines = int(lineWidths.size());
    model->Begin(int(glyphs.size()));
    for (const Glyph& g : glyphs)
    {
        // A narrow glyph sits centred in its cell: the cell starts left of the pen so that its ink starts
        // there.
        const float x0 =
            g.pen - lineWidths[size_t(g.line)] / 2.0f - (1.0f - GlyphWidth(g.glyph)) / 2.0f * charHeight;
        const float y0 = float(lines - g.line) * charHeight;
        const float u = float(g.glyph % cFont::kColumns) * kCell;
        const float v = float(g.glyph / cFont::kColumns) * kCell;
        model->Add({x0, y0, x0 + charHeight, y0 - charHeight, 0.0f, u, v, kCell, kCell, g.top, g.bottom});
    }
    model->End();
}
