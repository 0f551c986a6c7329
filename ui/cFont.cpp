// cFont: loading a font's texture and metrics, and holding the texture while the font lives.
#include "ui/cFont.h"

#include "base/TrackedAllocator.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "script/cFileSystem.h"

#include <algorithm>

namespace
{
constexpr float kUnitsPerCell = 64.0f;

cResourceManager* Resources()
{
    cRenderer* renderer = cRenderer::Get();
    return renderer ? renderer->GetResourceManager() : nullptr;
}
} // namespace

cFont::cFont(const cString& fontName) : name(fontName)
{
    std::fill(std::begin(widths), std::end(widths), 1.0f);
}

cFont::~cFont()
{
    SetTexture(nullptr);
}

cFont* cFont::Load(const cString& fontName)
{
    cFont* font = QNEW cFont(fontName);
    if (cResourceManager* resources = Resources())
    {
        // A missing sheet leaves the font without one, so that another font stands in for it.
        cTexture* sheet = resources->GetTexture("Fonts/" + fontName, true);
        font->SetTexture(sheet && !sheet->IsEmpty() ? sheet : nullptr);
    }
    cFileSystem* files = cFileSystem::Get();
    if (!files)
        return font;
    cFS_File* metrics = files->Open("FontMetrics/" + fontName + ".qfm");
    if (files->Exists(metrics) && metrics->GetData())
        font->ReadMetrics(metrics->GetData(), size_t(std::max(metrics->GetSize(), 0)));
    files->Close(metrics);
    return font;
}

int cFont::ReadMetrics(const uint8_t* bytes, size_t size)
{
    const int glyphs = int(std::min<size_t>(size, kMetricsBytes) / 2);
    for (int glyph = 0; glyph < glyphs; ++glyph)
    {
        const unsigned value = unsigned(bytes[2 * glyph]) | unsigned(bytes[2 * glyph + 1]) << 8;
        widths[glyph] = float(value) / kUnitsPerCell;
    }
    return glyphs;
}

void cFont::SetTexture(cTexture* newTexture)
{
    if (newTexture == texture)
        return;
    cResourceManager* resources = Resources();
    // The allocation keeps a script from destroying the sheet under the texts that show it.
    const cTexture::AllocationKey key{nullptr, 0, 0, this};
    if (texture && resources && resources->GetTexture(texture->name, false) == texture)
        resources->ReleaseTexture(texture, key);
    texture = newTexture;
    if (!texture)
        return;
    texture->SetPersistent(true);
    if (resources)
        resources->AllocateTexture(texture, key);
}
