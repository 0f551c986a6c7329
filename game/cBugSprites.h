// cBugSprites: the sprites a bug shows around its model: the side ring and glow, the ground shadow and the
// alert icon.
#pragma once

class cBody;
class cBugLook;
class cSprite;

// The sprites are models of the bug's body (the body owns and deletes them); the bug's tick advances
// its cBugLook and Show puts those numbers on screen. Ring, glow and shadow lie flat just above the
// ground under the bug; the alert icon faces the camera above it and spins.
class cBugSprites
{
public:
    void Create(cBody& bug);
    void Show(const cBugLook& look, float radius);

    const cSprite* GetRing() const { return ring; }
    const cSprite* GetShadow() const { return shadow; }
    const cSprite* GetAlertIcon() const { return alertIcon; }

private:
    cSprite* ring = nullptr;
    cSprite* glow = nullptr;
    cSprite* shadow = nullptr;
    cSprite* alertIcon = nullptr;
};
