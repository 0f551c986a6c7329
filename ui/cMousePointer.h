// cMousePointer: the cursor the interface draws over everything else when custom cursors are on.
#pragma once

#include "ui/cInterfaceObject.h"

#include <cstdint>

class cRadialPoly;
class cSprite;

// The interface places it at the cursor with size (0, 0) whenever the mouse moves, shows it while the
// engine's custom cursors are on, and switches its picture while a button is held. Without a picture
// it draws an arrow with its tip at the hot spot over a faint disc, both in PointerColor.
class cMousePointer : public cInterfaceObject
{
public:
    static constexpr int kSortKey = 4000;
    // Where the hot spot lies in a cursor picture, from its top-left corner.
    static constexpr float kHotSpotX = 16.0f;
    static constexpr float kHotSpotY = 26.0f;
    static constexpr float kImageScale = 1.3f;
    // The arrow's size and turn, the disc's radius and segments, and the alpha of each.
    static constexpr float kArrowScale = 16.0f;
    static constexpr float kArrowTurn = -1.0471976f;
    static constexpr uint32_t kArrowAlpha = 0x40;
    static constexpr float kRingRadius = 20.0f;
    static constexpr int kRingSegments = 16;
    static constexpr uint32_t kRingAlpha = 0x60;

    cMousePointer();

    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;

    // Shows the texture of that name (loaded when missing) at 1.3 times its size; a name that cannot be
    // found keeps the previous picture.
    void SetImage(const cString& textureName);
    bool HasImage() const { return HasImageFlag; }
    // The texture last asked for, found or not.
    const cString& GetImageName() const { return imageName; }
    void SetPointerColor(uint32_t argb);
    uint32_t GetPointerColor() const { return PointerColor; }
    cSprite* GetImage() const { return image; }
    cRadialPoly* GetArrow() const { return arrow; }
    cRadialPoly* GetRing() const { return ring; }

private:
    cRadialPoly* arrow = nullptr;
    cRadialPoly* ring = nullptr;
    cSprite* image = nullptr;
    uint32_t PointerColor = 0xFF8080FF;
    bool HasImageFlag = false;
    cString imageName;
};
