// cWorldLabel: a text floating in the world over a body, facing the camera, in an interface font.
#pragma once

#include "base/cString.h"

#include <cstdint>

class cBody;
class cFont;
class cTextModel;

// The label is a text model of its body (the body owns it), centred on the body's axis with its
// bottom line at the given height. Its quads are laid out again only when the text or the colour
// changes, so a label that stands still costs nothing.
class cWorldLabel
{
public:
    // The font is looked up as the interface's texts look theirs up; without an interface (headless)
    // every glyph is one cell wide and nothing is drawn.
    void Create(cBody& body, const cString& fontName, const char* material, float charHeight);
    void Show(const cString& text, uint32_t colour, float height);
    void Hide();

    bool IsShown() const;
    const cString& GetText() const { return shownText; }
    uint32_t GetColour() const { return shownColour; }
    const cTextModel* GetModel() const { return model; }

private:
    void Layout();
    float GlyphWidth(int glyph) const;

    cTextModel* model = nullptr;
    cFont* font = nullptr;
    float charHeight = 10.0f;
    cString shownText;
    uint32_t shownColour = 0;
};
