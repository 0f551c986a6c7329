// cMissionResults: the mission results (screen 7), the status (screen 8) and the hero choice (screen 20).
#pragma once

#include "base/cString.h"

#include <array>
#include <cstdint>

class cButton;
class cCatalogueButton;
class cInterfaceObject;
class cMenuInterface;
class cProfile;
class cText;
class ciImagePanel;

// One panel serves the results of a mission and the profile's status: a title, a left and a right text,
// the two-player score, the ten medals with their counts, the catalogue of the twenty classes for sale,
// and OK ("GUI_GOTOMAP" after a mission) with, after a lost one-player mission or any two-player game,
// a button to play the level again. Above it, the essence line counts towards the next hero.
//
// The results' timeline, in steps of the menu's tick: half a second after entry the game books the
// finished mission (once: a replay of the screen after the hero choice books nothing), then the medals
// earned in it appear one per half second, then the rest of the collection fades in; two seconds later the
// catalogue reveals itself from the middle of its two rows outward, one entry per 0.05 s. Meanwhile the
// essence counts up twenty steps a second; passing 1000, 2000 or 3000 with fewer heroes than that many
// thousands opens the hero choice, which returns to the results.
class cMissionResults
{
public:
    static constexpr int kCatalogue = 20;
    static constexpr int kMedals = 10;
    static constexpr int kHeroes = 3;
    static constexpr float kPanelSize = 1024.0f;
    // The panels stand at x0 = (W - 1100) / 2, so that the essence line and the heroes above them align.
    static constexpr float kPanelSpan = 1100.0f;

    void Build(cMenuInterface& menu);

    // Screens 7 and 8: catalogue, counter, buttons, texts and medals as the entry finds them.
    void Enter(cMenuInterface& menu, int screen);
    void EnterHeroes(cMenuInterface& menu);
    bool OnClick(cMenuInterface& menu, int32_t id);
    void Update(cMenuInterface& menu, float step);
    // Books the finished mission (once; the game knows whether it was booked), noting a rescued class.
    void Book(cMenuInterface& menu);
    // The tooltip of a catalogue entry: -1 not an entry, 0 locked (says "GUI_LOCKED"), 1 its own texts.
    int EntryTooltip(const cInterfaceObject& element) const;

    int GetCountedEssence() const { return CountedEssence; }
    int GetMedalStep() const { return MedalStep; }

private:
    // The count's text colours of each grade (MedalRules decides the grade by its goal).
    struct GradeColours
    {
        int32_t goal;
        uint32_t top;
        uint32_t bottom;
    };
    static const GradeColours kGradeColours[4];
    static const GradeColours& ColoursOf(int32_t goal);

    void BuildPanel(cMenuInterface& menu);
    void BuildMedals(cMenuInterface& menu);
    void BuildEssence(cMenuInterface& menu);
    void SetCatalogueClasses(cMenuInterface& menu);
    void SetButtons(cMenuInterface& menu, int screen);
    void BuildStatusText(cMenuInterface& menu);
    void BuildResultsText(cMenuInterface& menu);
    void AppendStatistics(cMenuInterface& menu, int side, cString& text);
    void AppendHighScores(cMenuInterface& menu, int place);
    void PlaceMedals(cMenuInterface& menu, int screen);
    void ShowMedal(cMenuInterface& menu, int medal, bool earned, int screen);
    void MedalStepOnce(cMenuInterface& menu);
    void ShowRestOfMedals(cMenuInterface& menu);
    void EssenceStep(cMenuInterface& menu);
    void RevealStepOnce(cMenuInterface& menu);
    void UpdateEssenceLine(cMenuInterface& menu, float step);
    int HeroesOwned(cMenuInterface& menu) const;
    bool IsUnlockedFor(cMenuInterface& menu, const cString& bugClass) const;

    ciImagePanel* panel = nullptr;
    cText* title = nullptr;
    cText* leftText = nullptr;
    cText* rightText = nullptr;
    cText* scoreText = nullptr;
    cButton* goToMap = nullptr;
    cButton* okButton = nullptr;
    cButton* tryAgain = nullptr;
    cButton* playAgain = nullptr;
    std::array<cCatalogueButton*, kCatalogue> catalogue{};
    std::array<ciImagePanel*, kMedals> medals{};
    std::array<cText*, kMedals> medalCounts{};
    std::array<cCatalogueButton*, kHeroes> heroes{};
    cText* essenceText = nullptr;
    ciImagePanel* essenceIcon = nullptr;
    ciImagePanel* essenceGlow = nullptr;

    int CountedEssence = 0;
    int MedalStep = -3;
    int RevealStep = -40;
    float MedalClock = 0.0f;
    float RevealClock = 0.0f;
    // The class the booked mission rescued: its entry keeps the rescued look.
    cString rescuedClass;
};
