// cBugVisuals: the sprites a bug shows around its model: the side ring and glow, the ground shadow and the
// alert icon.
#pragma once

#include "game/bugs/cWorldLabel.h"

class cBody;
class cBugLook;
class cSprite;

// The sprites and texts are models of the bug's body (the body owns and deletes them); the bug's tick
// advances its cBugLook and Show puts those numbers on screen. Ring, glow and shadow lie flat just above
// the ground under the bug; the caption, the alert icon (spinning) and the alert text above it face the
// camera over the bug.
class cBugVisuals
{
public:
    void Create(cBody& bug);
    void Show(const cBugLook& look, float radius);

    const cSprite* GetRing() const { return ring; }
    const cSprite* GetShadow() const { return shadow; }
    const cSprite* GetAlertIcon() const { return alertIcon; }
    const cWorldLabel& GetCaption() const { return caption; }
    const cWorldLabel& GetAlertText() const { return alertText; }

private:
    void ShowCaption(const cBugLook& look, float radius);

    cSprite* ring = nullptr;
    cSprite* glow = nullptr;
    cSprite* shadow = nullptr;
    cSprite* alertIcon = nullptr;
    cWorldLabel caption;
    cWorldLabel alertText;
};
