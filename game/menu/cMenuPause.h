// cMenuPause: the pause menu and the options, both with a music and an effects slider.
#pragma once

#include "game/cGame.h"

#include <array>
#include <cstdint>
#include <vector>

class cButton;
class cInterfaceObject;
class cMenuInterface;
class ciImagePanel;

// Screen 16 pauses a mission: continue, abort, save and quit, and the two volume sliders. Screen 12 is
// the options: the same sliders, check boxes (full screen, high resolution, custom cursors, frame cap, game
// speed, colour-blind palette), the window size list and OK. The pause panel has the game speed's box too,
// usable where the mission may be quickened.
//
// A slider is a background bar and a value bar over it, 238 × 26 units at full volume. Pressing either
// bar, or moving the mouse over one while one of the two is held, sets the volume to d / 238 (within
// 0..1), d being the cursor's distance from the slider's left edge. The effects slider plays a test
// sound, at most every 0.2 s. The value bar shows the volume, greener and more opaque the louder it is.
//
// OK on the options saves the configuration; a change of full screen or resolution also rebuilds the
// graphics (the game resets, and the menu comes back on screen 4 without the logos).
class cMenuPause
{
public:
    static constexpr float kSliderWidth = 238.0f;
    static constexpr float kSliderHeight = 26.0f;
    static constexpr float kSliderSoundSeconds = 0.2f;
    static constexpr const char* kSliderSound = "sfx/attack_antiairhit";
    enum eSlider
    {
        kPauseMusic = 0,
        kPauseEffects = 1,
        kOptionsMusic = 2,
        kOptionsEffects = 3,
        kSliders = 4,
    };

    void Build(cMenuInterface& menu);

    // Screen 12: the check boxes as the engine stands.
    void EnterOptions(cMenuInterface& menu);
    // "GUI_SAVEQUIT" may be pressed: only in one-player missions.
    void SetSaveQuitEnabled(bool enabled);
    bool IsSaveQuitEnabled() const;

    // Clicks of the two panels; false when the id is not theirs.
    bool OnClick(cMenuInterface& menu, int32_t id);
    // Mouse moves and presses on the slider bars.
    void OnSliderEvent(cMenuInterface& menu, cInterfaceObject& bar, int32_t id, int event, float x);
    void Update(cMenuInterface& menu, float step);

private:
    struct Slider
    {
        ciImagePanel* back = nullptr;
        ciImagePanel* value = nullptr;
        bool effects = false;
    };

    void BuildPause(cMenuInterface& menu);
    void BuildOptions(cMenuInterface& menu);
    void BuildSlider(cMenuInterface& menu, cInterfaceObject& panel, int slider, float y);
    // The box is named for its text id unless given a name of its own.
    cButton* BuildCheckBox(cMenuInterface& menu, cInterfaceObject& panel, const char* textId, int32_t id,
                           float y, const char* elementName = nullptr);
    void BuildSizeList(cMenuInterface& menu, float y);
    void ShowChosenSize(cMenuInterface& menu);
    void StepSize(cMenuInterface& menu);
    void ReadSizesFor(cMenuInterface& menu, bool forWindow);
    void ShowPauseSpeed(cMenuInterface& menu);
    void SetVolume(cMenuInterface& menu, const Slider& slider, float volume);
    void ShowSlider(cMenuInterface& menu, const Slider& slider);
    void SetChecked(cButton& box, bool checked);
    void ConfirmOptions(cMenuInterface& menu);

    ciImagePanel* pausePanel = nullptr;
    ciImagePanel* optionsPanel = nullptr;
    cButton* saveQuit = nullptr;
    cButton* fullScreen = nullptr;
    cButton* highResolution = nullptr;
    cButton* customCursors = nullptr;
    cButton* frameCap = nullptr;
    cButton* gameSpeed = nullptr;
    cButton* colourBlind = nullptr;
    cButton* pauseGameSpeed = nullptr;
    // The window size list: the sizes offered and the one chosen (-1: none, the desktop's at high
    // resolution).
    cButton* sizeButton = nullptr;
    std::vector<cGame::ScreenSize> sizes;
    int chosenSize = -1;
    // The player stepped through the list since the options opened.
    bool sizeStepped = false;
    std::array<Slider, kSliders> sliders{};
    float SliderSoundTimer = 0.0f;
};
