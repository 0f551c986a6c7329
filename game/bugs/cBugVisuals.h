// cBugVisuals: the sprites a bug shows around its model: the side ring and glow, the ground shadow and the
// alert icon.
#pragma once

#include "game/bugs/cWorldLabel.h"

#include <cstdint>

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
    // The numbers of a look with neither caption nor alert (the parts that animate).
    struct QuietLook
    {
        bool shadowShown = false;
        float shadowSize = 0.0f;
        bool ringShown = false;
        uint32_t ringColour = 0;
        float ringSize = 0.0f;
        uint32_t glowColour = 0;
        float glowSize = 0.0f;
        bool operator==(const QuietLook&) const = default;
    };
    static QuietLook Quiet(const cBugLook& look);
    void ShowCaption(const cBugLook& look, float radius);

    // What the sprites show since the last Show, when that look was quiet: the same look again
    // leaves them alone (they would rebuild for nothing).
    QuietLook shownQuiet;
    bool quietShown = false;

    cSprite* ring = nullptr;
    cSprite* glow = nullptr;
    cSprite* shadow = nullptr;
    cSprite* alertIcon = nullptr;
    cWorldLabel caption;
    cWorldLabel alertText;
};
