// cHudHives: the hive panels of the display: each hive's strength as a bar and a percentage.
#pragma once

#include <cstdint>

class cGameInterface;
class cInterfaceObject;
class cText;
class ciImagePanel;

// The own hive (side 0) sits at the bottom left, the enemy's (the computer's level hive, or side 1's in
// two-player games) at the bottom right; both are parked below the screen until play begins. A strength
// is a fraction of 10 hit points (1 is 100 %); -1 stands for no hive. The shown strength follows the real
// one smoothly; while it moves the bar turns red (falling) or green (rising), and below 40 % the frame
// and the percentage flash red at 4 Hz. The bar is 238 units wide at 100 % and never drawn wider or
// narrower than its slot; the percentage stays true.
class cHudHives
{
public:
    static constexpr float kBarWidth = 238.0f;
    static constexpr float kBarHeight = 26.0f;
    static constexpr float kParkedY = 1386.0f;
    static constexpr float kShownY = 1088.0f;
    static constexpr uint32_t kBarColour = 0xFFFFC060;
    static constexpr uint32_t kFallingColour = 0xFFFF0000;
    static constexpr uint32_t kRisingColour = 0xFF20FF20;
    static constexpr uint32_t kFrameColour = 0x80606060;
    static constexpr uint32_t kAlarmColour = 0xC0FF0000;
    static constexpr uint32_t kPercentTop = 0xC0FFFFC0;
    static constexpr uint32_t kPercentBottom = 0xC0FFC080;

    struct Hive
    {
        ciImagePanel* panel = nullptr;
        ciImagePanel* frame = nullptr; // the first bar: the slot, flashing when low
        ciImagePanel* bar = nullptr;   // the second bar: the strength
        cText* percent = nullptr;
        float shown = 0.0f;
        float real = 0.0f;
    };

    void Build(cGameInterface& display);
    // The shown strengths take the real ones (a mission's introduction).
    void Start(cGameInterface& display);
    // Mode 4 slides the own panel in, and the enemy's when the mission shows an enemy hive; the other
    // modes park both below the screen.
    void Slide(bool in, bool enemyShown, float screenWidth);
    void Update(cGameInterface& display, float step, float animationStep, float blinkClock);

    const Hive& GetOwn() const { return own; }
    const Hive& GetEnemy() const { return enemy; }
    // The strengths the display shows now: side 0's hive, and the enemy's.
    static float OwnStrength(cGameInterface& display);
    static float EnemyStrength(cGameInterface& display);

private:
    void BuildHive(cInterfaceObject& display, Hive& hive, bool enemySide);
    void ShowHive(Hive& hive, bool enemySide, float animationStep, bool flashOn);

    Hive own;
    Hive enemy;
    // The palette of the last update: the colour-blind one shows blue and orange for green and red.
    bool colourBlind = false;
};
