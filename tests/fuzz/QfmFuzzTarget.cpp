// Fuzz target for the .qfm font metrics reader and the text layout: the input is read as a metrics file and
// laid out as a display text in that font.
#include "GraphicsFuzzHarness.h"

#include "ui/cFont.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cGraphicsFuzzHarness harness;
    cFont font("fuzz");
    font.ReadMetrics(data, size);
    cText text;
    text.CreateModels();
    text.SetFontRecord(&font);
    text.SetText(cString(reinterpret_cast<const char*>(data), int(size)));
    // Each alignment, proportional and fixed, in a narrow box that wraps often.
    for (int alignment = cText::kAlignLeft; alignment <= cText::kAlignRight; ++alignment)
    {
        text.SetSize(37.0f + float(alignment) * 100.0f, 1200.0f);
        text.SetStyle(alignment, 0xFFFFFFFF, 16.0f, 24.0f, 0.125f, 0x80FF0000, 0.25f,
                      alignment != cText::kAlignCentre);
        text.Layout();
        if (text.GetModel()->GetQuadCount() > int(size))
            __builtin_trap();
    }
    harness.ForgetCalls();
    return 0;
}
