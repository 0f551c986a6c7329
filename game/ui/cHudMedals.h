// cHudMedals: the medals of the running mission and their announcement, one at a time, ten seconds each.
#pragma once

#include <array>

class cGameInterface;
class cInterfaceObject;
class cText;
class ciImagePanel;

// A medal earned in the mission waits until no announcement runs (in play or on the result screen),
// then its picture grows in at the top centre with its name and cause for ten seconds and shrinks away.
// Announcing it logs "Medal: N" (N the medal's index 0..9) and plays the medal sound.
class cHudMedals
{
public:
    static constexpr int kMedals = 10;
    static constexpr float kSeconds = 10.0f;
    static constexpr float kGrowSeconds = 1.5f;
    static constexpr float kShrinkSeconds = 2.0f;

    void Build(cInterfaceObject& display);
    // No medal earned or shown, no announcement.
    void Clear();
    // Earned (and shown) from a saved mission's state: 2 earned and shown, 1 earned, else neither.
    void Restore(int medal, int state);
    // Marks the medal earned; false when it was already.
    bool Earn(int medal);
    bool HasEarned(int medal) const;
    // 0 neither, 1 earned, 2 earned and shown.
    int State(int medal) const;
    // One tick: the running announcement (twice as fast when fast is set), or, where announcing is
    // allowed, the start of the next one.
    void Update(cGameInterface& display, float step, bool fast, bool mayAnnounce);
    float GetTimer() const { return timer; }
    // Hides the announcement at once.
    void Hide();

private:
    void Announce(cGameInterface& display, int medal);
    void Animate();

    std::array<bool, kMedals> earned{};
    std::array<bool, kMedals> shown{};
    float timer = 0.0f;
    ciImagePanel* picture = nullptr;
    cText* medalName = nullptr;
    cText* cause = nullptr;
};
