// MenuScreens: the menu's screen numbers, the ids of its elements, and the sets and places of its slides.
#pragma once

#include <cstdint>
#include <initializer_list>

// The screens of the menu. 3, 9 and 11 are unused numbers and do nothing.
enum eMenuScreen
{
    kScreenNone = 0,
    kScreenBrandLogo = 1,
    kScreenCompanyLogo = 2,
    kScreenReturn = 4, // back to the main menu: the menu level loads first
    kScreenMain = 5,
    kScreenMap = 6,
    kScreenResults = 7,
    kScreenStatus = 8,
    kScreenLeaving = 10, // the game quits, or the editor takes over
    kScreenOptions = 12,
    kScreenChooseProfile = 13,
    kScreenEnterName = 14,
    kScreenMission = 15,
    kScreenPause = 16,
    kScreenAbort = 17,      // abort the mission?
    kScreenStartAgain = 18, // start a completed mission again?
    kScreenContinue = 19,   // continue the saved mission?
    kScreenHeroes = 20,
    kScreenDelete = 21, // delete the profile?
    kScreenHelp = 22,
    kScreenCount = 23,
};

// The ids of the menu's buttons: one id per element, and ranges for the numbered ones.
enum eMenuElement : int32_t
{
    kIdNone = 0,
    // The five main buttons, in wobble order, and the player change.
    kIdStory = 1,
    kIdTwoPlayers = 2,
    kIdOptions = 3,
    kIdStatus = 4,
    kIdQuit = 5,
    kIdChangePlayer = 6,
    // Profiles and names.
    kIdProfileBack = 10,
    kIdNameOk = 11,
    kIdNameBack = 12,
    // Pause and options.
    kIdContinueGame = 20,
    kIdAbort = 21,
    kIdSaveQuit = 22,
    kIdOptionsOk = 23,
    kIdFullScreen = 24,
    kIdHighResolution = 25,
    kIdCustomCursors = 26,
    kIdFrameCap = 27,
    kIdGameSpeed = 28,
    kIdColourBlind = 29,
    kIdWindowSize = 32,
    kIdPauseGameSpeed = 33,
    // Questions.
    kIdYes = 30,
    kIdNo = 31,
    // The buttons shown during a mission.
    kIdInGameMenu = 40,
    kIdInGameHelp = 41,
    // Help.
    kIdHelpOk = 50,
    kIdHelpPrev = 51,
    kIdHelpNext = 52,
    // The map's own buttons.
    kIdMapMenu = 60,
    kIdMapStatus = 61,
    // Results and status.
    kIdResultsOk = 70,
    kIdTryAgain = 71,
    kIdWatchReplay = 72,
    // Sliders: 4 sliders (pause music, pause effects, options music, options effects), 2 bars each.
    kIdSliderFirst = 100,
    kIdSliderLast = 107,
    // Profile slots 0..8 and their delete buttons 0..7.
    kIdSlotFirst = 200,
    kIdSlotLast = 208,
    kIdDeleteFirst = 300,
    kIdDeleteLast = 307,
    // Hero buttons 0..2, catalogue entries 0..19, medal pictures 0..9.
    kIdHeroFirst = 400,
    kIdHeroLast = 402,
    kIdCatalogueFirst = 500,
    kIdCatalogueLast = 519,
    kIdMedalFirst = 600,
    kIdMedalLast = 609,
    // Mission buttons of the map, one per level.
    kIdLevelFirst = 1000,
};

// Hidden elements wait below the screen's bottom edge (1200 units) or above its top.
constexpr float kBelowScreen = 1320.0f;

// A set of screens, as bits.
class ScreenSet
{
public:
    ScreenSet() = default;
    ScreenSet(std::initializer_list<int> screens)
    {
        for (int screen : screens)
            bits |= 1u << screen;
    }
    bool Has(int screen) const { return screen >= 0 && screen < kScreenCount && (bits >> screen) & 1u; }

private:
    uint32_t bits = 0;
};

// Where an element stands: x = across × W + offset (W the interface's width), and y.
struct SlidePlace
{
    float across = 0.0f;
    float offset = 0.0f;
    float y = 0.0f;

    float X(float width) const { return across * width + offset; }
    // Centred on the screen's width.
    static SlidePlace Centred(float elementWidth, float y) { return {0.5f, -elementWidth / 2.0f, y}; }
    static SlidePlace Left(float x, float y) { return {0.0f, x, y}; }
    // offset is measured from the right edge.
    static SlidePlace Right(float offset, float y) { return {1.0f, offset, y}; }
};
