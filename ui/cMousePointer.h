// cMousePointer: the cursor the interface draws over everything else when custom cursors are on.
#pragma once

#include "ui/cInterfaceObject.h"

#include <cstdint>

class cRectangle;
class cSprite;

// The interface places it at the cursor with size (0, 0) whenever the mouse moves, shows it while the
// engine's custom cursors are on, and switches its picture while a button is held. Without a picture
// it draws a small mark in PointerColor with its corner at the hot spot.
class cMousePointer : public cInterfaceObject
{
public:
    static constexpr int kSortKey = 4000;
    // Where the hot spot lies in a cursor picture, from its top-left corner.
    static constexpr float kHotSpotX = 16.0f;
    static constexpr float kHotSpotY = 26.0f;
    static constexpr float kImageScale = 1.3f;
    static constexpr float kMarkSize = 16.0f;

    cMousePointer();

    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;

    // Shows the texture of that name (loaded when missing) at 1.3 times its size; a name that cannot be
    // found keeps the previous picture.
    void SetImage(const cString& textureName);
    bool HasImage() const { return hasImage; }
    // The texture last asked for, found or not.
    const cString& GetImageName() const { return imageName; }
    void SetPointerColor(uint32_t argb);
    uint32_t GetPointerColor() const { return PointerColor; }
    cSprite* GetImage() const { return image; }
    cRectangle* GetMark() const { return mark; }

private:
    uint32_t PointerColor = 0xFF8080FF;
    bool hasImage = false;
    cString imageName;
    cRectangle* mark = nullptr;
    cSprite* image = nullptr;
};
