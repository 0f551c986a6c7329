// cMenuFront: the opening logos, the legal text and the main menu with its wobbling buttons and welcome.
#pragma once

#include "base/cString.h"

#include <array>
#include <cstddef>

class cButton;
class cMenuInterface;
class cText;
class ciImagePanel;

// Screen 1 shows the brand logo (only when the start-up left a picture "brandlogo"), screen 2 the company
// logo with the legal text, screen 5 the main menu: the game logo, five picture buttons (story, two
// players, options, status, quit) each with a decoration, the player change and the welcome text.
//
// The main buttons wobble: each has a strength that falls by 4 per second and a phase; the picture grows
// by (strength × sin a, strength × cos a) with a = 2π (menu clock − phase). Entering the main menu starts
// them at 18, 24, 16, 20, 12; the mouse entering or leaving one sets it to 8.
class cMenuFront
{
public:
    static constexpr int kMainButtons = 5;
    static constexpr float kWobbleFall = 4.0f;
    static constexpr float kHoverWobble = 8.0f;
    static constexpr const char* kBrandLogo = "brandlogo";

    void Build(cMenuInterface& menu);
    // True when the start-up left the brand logo: the menu opens with it.
    bool HasBrandLogo() const { return brandLogoShown; }

    void EnterBrandLogo();
    void EnterCompanyLogo(cMenuInterface& menu);
    // The menu level runs already: the logos fade away.
    void FadeLogosOut();
    // Screen 5: the buttons start wobbling and the welcome text greets slot 0's player; a newcomer's
    // first visit is over once it has been greeted.
    void EnterMain(cMenuInterface& menu);
    void Wobble(int button, float strength);
    void Update(cMenuInterface& menu, float step);
    // The welcome text for the player's name (font character codes): "GUI_WELCOME" for the newcomer's
    // first visit to the main menu, "GUI_WELCOMEX" for a player coming back.
    void SetWelcome(cMenuInterface& menu);
    // The profile of that file name was made just now: the main menu greets it as a newcomer once.
    void GreetNewcomer(const cString& fileName) { newcomer = fileName; }

    cText* GetWelcome() const { return welcome; }
    cButton* GetMainButton(int index) const { return mainButtons[std::size_t(index)]; }
    float GetWobbleStrength(int index) const { return wobbleTimers[std::size_t(index)]; }

private:
    void BuildLogos(cMenuInterface& menu);
    void BuildMainButtons(cMenuInterface& menu);

    ciImagePanel* brandLogo = nullptr;
    ciImagePanel* companyLogo = nullptr;
    cText* legal = nullptr;
    ciImagePanel* gameLogo = nullptr;
    std::array<cButton*, kMainButtons> mainButtons{};
    std::array<ciImagePanel*, kMainButtons> decorations{};
    cButton* changePlayer = nullptr;
    cText* welcome = nullptr;
    std::array<float, kMainButtons> wobbleTimers{};
    std::array<float, kMainButtons> wobblePhases{};
    bool brandLogoShown = false;
    // The file name of the profile made in this run that has not seen the main menu yet, else empty.
    cString newcomer;
};
