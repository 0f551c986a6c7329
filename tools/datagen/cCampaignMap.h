// cCampaignMap: the geometry of the campaign map: the picture's size and where a mission button lies on it.
#pragma once

#include <string>

// A level's "MapX" and "MapY" are the top-left corner of its button in the picture's pixels (the game
// scales them by 1200 / 1024 to interface units). A button is a 128 x 128 texture in interface units
// with its icon in the top-left 102 x 100, so on the picture it covers 128 x 1024 / 1200 pixels.
struct cCampaignMap
{
    static constexpr int kTextureWidth = 2048;
    static constexpr int kTextureHeight = 1024;
    static constexpr int kPictureWidth = 1821;
    static constexpr int kPictureHeight = 1024;
    static constexpr float kUnitsToPixels = 1024.0f / 1200.0f;
    static constexpr float kButtonSize = 128.0f * kUnitsToPixels;
    static constexpr float kIconCentreX = 51.0f * kUnitsToPixels;
    static constexpr float kIconCentreY = 50.0f * kUnitsToPixels;
    // The top-right corner stays quiet for the map's own buttons: no mission button, no path.
    static constexpr float kQuietLeft = float(kPictureWidth) - 460.0f;
    static constexpr float kQuietBottom = 150.0f;

    struct Box
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    static Box ButtonBox(float mapX, float mapY)
    {
        return {mapX, mapY, mapX + kButtonSize, mapY + kButtonSize};
    }
    static bool Overlap(const Box& a, const Box& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // Whether a button there lies wholly on the picture and outside the quiet corner; false with the
    // reason.
    static bool Fits(float mapX, float mapY, std::string& problem)
    {
        const Box box = ButtonBox(mapX, mapY);
        if (box.left < 0.0f || box.top < 0.0f || box.right > float(kPictureWidth) ||
            box.bottom > float(kPictureHeight))
        {
            problem = "its button does not lie wholly on the map picture";
            return false;
        }
        if (Overlap(box, {kQuietLeft, 0.0f, float(kPictureWidth), kQuietBottom}))
        {
            problem =
                "its button lies in the map's top-right corner, which is kept for the map's own buttons";
            return false;
        }
        return true;
    }
};
