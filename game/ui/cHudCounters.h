// cHudCounters: the top bars of the display: each side's nectar, essence and bug counters with their icons.
#pragma once

#include <cstdint>

class cGameInterface;
class cInterfaceObject;
class cText;
class ciImagePanel;

// Side 0 (the keyboard or single player) has its bar on the left, side 1 on the right; both are parked
// above the screen until play begins. The numbers on screen step one unit every 0.1 s toward the real
// values (up to 999), with a pulse of the icon and a counting sound; spending counts down at a lower
// pitch, and the menus' background jumps instead. Essence only rises and only shows in one-player games.
class cHudCounters
{
public:
    static constexpr int kMaxShown = 999;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kRestPulse = 32.0f;
    static constexpr float kRisePulse = 48.0f;
    static constexpr float kFallPulse = 16.0f;
    static constexpr float kParkedY = -250.0f;
    static constexpr float kBarWidth = 512.0f;
    static constexpr uint32_t kBugsTop = 0xFFFFD060;
    static constexpr uint32_t kBugsBottom = 0xFFC09040;
    static constexpr uint32_t kFullTop = 0xFFFF8080;
    static constexpr uint32_t kFullBottom = 0xFFFF0000;

    struct Side
    {
        ciImagePanel* bar = nullptr;
        cText* nectar = nullptr;
        ciImagePanel* nectarIcon = nullptr;
        ciImagePanel* nectarGlow = nullptr;
        cText* essence = nullptr;
        ciImagePanel* essenceIcon = nullptr;
        ciImagePanel* essenceGlow = nullptr;
        ciImagePanel* bugIcon = nullptr;
        cText* bugs = nullptr;
        int32_t shownNectar = 0;
        int32_t shownEssence = 0;
        float nectarPulse = kRestPulse;
        float essencePulse = kRestPulse;
    };

    void Build(cGameInterface& display);
    // The shown values take the real ones (a mission's introduction).
    void Start(cGameInterface& display);
    // The side's bar slides in (to y 0) or out (to y -250) over 1.6 s after 1 s.
    void Slide(int side, bool in, float screenWidth);
    // One tick: visibility of the essence row, the glows' spin, the counting (unless counting is off, in
    // the introduction's name and objective), the pulses and the bug counters.
    void Update(cGameInterface& display, float step, bool counting);

    const Side& GetSide(int side) const { return sides[side & 1]; }

private:
    void BuildSide(cGameInterface& display, int side);
    void Count(cGameInterface& display, Side& side, int index);
    void Show(Side& side, int index, cGameInterface& display, float step);
    static void PlaceIcon(ciImagePanel& icon, float pulse, float centreX, float centreY);

    Side sides[2];
    float countTimer = 0.0f;
    float spin = 0.0f;
};
