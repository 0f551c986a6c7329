// cMapWriter: writes the campaign map's pictures, large and small, painted from the campaign source.
#include "tools/datagen/cMapWriter.h"

#include "tools/datagen/cMapPainter.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cTexturePainter.h"
#include "tools/datagen/cTextureWriter.h"

// The small picture is halved from the large one rather than painted again. Both are flipped
// before encoding to match the bottom-row-first storage, and if the first write fails the second
// is not tried; the folder's error is passed on through Fail.
bool cMapWriter::Write(cOutputFolder& output)
{
    const cImage large = cMapPainter::PaintLarge(campaign);
    const cImage small = cMapPainter::Halved(large);
    if (!output.WriteFile(cTextureWriter::FileName(kLargeName),
                          cTextureWriter::Encode(cTexturePainter::Flipped(large))) ||
        !output.WriteFile(cTextureWriter::FileName(kSmallName),
                          cTextureWriter::Encode(cTexturePainter::Flipped(small))))
        return Fail(output.GetError());
    return true;
}
