// cMapPainter: paints the campaign map's picture from the campaign source: a moor seen from above, its
// landmarks, and the worn paths that lead from each mission to the missions that unlock it.
#pragma once

#include "tools/datagen/cCampaignSource.h"
#include "tools/datagen/cImage.h"

#include <vector>

class cMapPainter
{
public:
    // Colours of a path: its trodden middle and its darker rim.
    static constexpr uint32_t kTrailColour = 0xFFD8C49A;
    static constexpr uint32_t kRimColour = 0xFF6B4A2A;
    // Half the width of a path's rim and of its trail, in pixels of the large picture.
    static constexpr float kRimHalfWidth = 5.0f;
    static constexpr float kTrailHalfWidth = 3.0f;

    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    // The large picture (the texture the map shows when the graphics allow 2048-texel textures) and the
    // small one at half the size, both painted upright with the art in the top-left corner.
    static cImage PaintLarge(const cCampaignSource& campaign);
    static cImage Halved(const cImage& large);
    // The points of the path from one level's button to another's, on the large picture.
    static std::vector<Point> PathBetween(const cCampaignSource::Level& from,
                                          const cCampaignSource::Level& to);
};
