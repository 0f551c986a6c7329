// cDropSprites: the two sprites of a nectar drop or an essence mote: the drop itself and its glow.
#pragma once

#include <cstdint>

class cBody;
struct DropLook;
class cSprite;

// Both face the camera and are models of the drop's body (the body owns them). Show puts the drop's
// growth, spin and glow pulse on screen in the given colours (an essence mote fades as it flies).
class cDropSprites
{
public:
    void Create(cBody& body, const char* dropTexture);
    void Show(const DropLook& look, uint32_t dropColour, uint32_t glowColour);

    const cSprite* GetDrop() const { return drop; }
    const cSprite* GetGlow() const { return glow; }

private:
    cSprite* drop = nullptr;
    cSprite* glow = nullptr;
};
