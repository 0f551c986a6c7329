// A text element on the interface with a font whose widths the test chooses, and a reading of the quads the
// text built.
#pragma once

#include "InterfaceFixture.h"
#include "ui/cFont.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

class TextTest : public InterfaceTest
{
protected:
    // Every glyph one cell wide but "i" (half a cell) and "W" (one and a half).
    TextTest() : font("test")
    {
        std::vector<uint8_t> metrics(cFont::kMetricsBytes);
        for (int glyph = 0; glyph < cFont::kGlyphCount; ++glyph)
            SetWidth(metrics, glyph, 64);
        SetWidth(metrics, 'i', 32);
        SetWidth(metrics, 'W', 96);
        font.ReadMetrics(metrics.data(), metrics.size());
        text = QNEW cText;
        text->CreateModels();
        text->SetFontRecord(&font);
        // Cells of 10 x 20 units, no spacing: positions read as whole numbers.
        text->SetStyle(cText::kAlignLeft, kTop, 10.0f, 20.0f, 0.0f, kBottom, 0.0f, true);
        ui->AddElement(text);
    }
    ~TextTest() override { delete text; }

    static void SetWidth(std::vector<uint8_t>& metrics, int glyph, int sixtyFourths)
    {
        metrics[size_t(2 * glyph)] = uint8_t(sixtyFourths & 0xFF);
        metrics[size_t(2 * glyph + 1)] = uint8_t(sixtyFourths >> 8);
    }

    // Lays the bytes out in a box width units wide.
    void Lay(const std::string& bytes, float width, int alignment = cText::kAlignLeft)
    {
        text->SetText(cString(bytes.data(), int(bytes.size())));
        text->SetSize(width, 1200.0f);
        text->SetStyle(alignment, text->GetTopColor(), 10.0f, 20.0f, 0.0f, text->GetBottomColor(), 0.0f,
                       true);
        text->Layout();
    }

    // Glyph k's number from its texture coordinates.
    int GlyphOf(int k) const
    {
        const cTextModel::TexturedVertex& corner = text->GetModel()->GetVertex(4 * k);
        return int(std::lround(corner.v * 32.0f)) * 32 + int(std::lround(corner.u * 32.0f));
    }

    // Each quad as "<glyph>@<left>,<top>": printable glyphs as their character, others as numbers.
    std::vector<std::string> Quads() const
    {
        std::vector<std::string> quads;
        const cTextModel* model = text->GetModel();
        for (int k = 0; k < model->GetQuadCount(); ++k)
        {
            const int glyph = GlyphOf(k);
            const cTextModel::TexturedVertex& corner = model->GetVertex(4 * k);
            char line[64];
            if (glyph > 32 && glyph < 127)
                std::snprintf(line, sizeof line, "%c@%g,%g", char(glyph), double(corner.x), double(corner.y));
            else
                std::snprintf(line, sizeof line, "%d@%g,%g", glyph, double(corner.x), double(corner.y));
            quads.push_back(line);
        }
        return quads;
    }

    static constexpr uint32_t kTop = 0xFF102030;
    static constexpr uint32_t kBottom = 0xFF405060;

    cFont font;
    cText* text = nullptr;
};
