// cMenuFront: building the logos and the main menu, their fades, the wobble and the welcome text.
#include "game/menu/cMenuFront.h"

#include "game/menu/cMenuInterface.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "ui/cButton.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// One row per main button, top to bottom. EnterMain copies each row's strength into the wobble
// timers and BuildMainButtons copies its phase, so a row's index is also the button's index in
// mainButtons and in Wobble.
struct MainButton
{
    const char* name;    // the caption id, also the element's name
    const char* picture; // the button's picture; the decoration is the same name ending in "_b"
    const char* decoration;
    int32_t id;
    float strength; // the wobble on entering the main menu
    // Subtracted from the menu clock before the angle is taken. With phases 0, 0.2 … 0.8, each
    // button runs a fifth of a cycle (72°) behind the one above it.
    float phase;
};
// The menu's event handler wobbles index id − kIdStory on hover, so the rows must keep the order
// of their ids for the hovered button to be the one that wobbles.
const MainButton kMainButtons[cMenuFront::kMainButtons] = {
    {"GUI_PLAYSTORY", "GUI/menu/menu_button_story_a", "GUI/menu/menu_button_story_b", kIdStory, 18.0f, 0.0f},
    {"GUI_2PLAYER", "GUI/menu/menu_button_two_a", "GUI/menu/menu_button_two_b", kIdTwoPlayers, 24.0f, 0.2f},
    {"GUI_OPTIONS", "GUI/menu/menu_button_options_a", "GUI/menu/menu_button_options_b", kIdOptions, 16.0f,
     0.4f},
    {"GUI_STATS", "GUI/menu/menu_button_status_a", "GUI/menu/menu_button_status_b", kIdStatus, 20.0f, 0.6f},
    {"GUI_QUIT", "GUI/menu/menu_button_quit_a", "GUI/menu/menu_button_quit_b", kIdQuit, 12.0f, 0.8f},
};

// The main menu's column: the game logo above, the five buttons below it, each with its decoration to
// its left, the welcome line and the player change at the bottom.
constexpr float kLogoWidth = 768.0f;
constexpr float kLogoHeight = 384.0f;
constexpr float kButtonWidth = 512.0f;
constexpr float kButtonHeight = 120.0f;
// Button i stands at y = 390 + 126·i: 390, 516, 642, 768, 894. With a height of 120 that leaves 6
// between buttons, and the last one ends at 1014, above the welcome line at 1030.
constexpr float kButtonTop = 390.0f;
constexpr float kButtonStep = 126.0f;
constexpr float kDecorationSize = 128.0f;
constexpr float kWelcomeY = 1030.0f;
constexpr float kChangeWidth = 400.0f;
constexpr float kChangeY = 1104.0f;
constexpr float kLegalY = 1152.0f;
} // namespace

void cMenuFront::Build(cMenuInterface& menu)
{
    BuildLogos(menu);
    BuildMainButtons(menu);
}

void cMenuFront::BuildLogos(cMenuInterface& menu)
{
    using namespace HudElements;
    const float width = menu.Width();
    // width / 2 − 512 centres the 1024-wide picture. The panel gets no picture here, only below
    // when the texture "brandlogo" is already held.
    brandLogo = AddImage(menu, "BrandLogo", nullptr, width / 2.0f - 512.0f, 216.0f, 1024.0f, 768.0f, 10);
    cRenderer* renderer = cRenderer::Get();
    cResourceManager* resources = renderer ? renderer->GetResourceManager() : nullptr;
    // With no renderer, no resource manager or no such texture, brandLogoShown stays false, and
    // the menu opens with the company logo instead.
    if (resources && resources->GetTexture(kBrandLogo, false))
    {
        brandLogo->SetImage(kBrandLogo);
        brandLogo->SetSize(1024.0f, 768.0f);
        brandLogoShown = true;
    }
    // Built fully transparent and suspended. The logos never slide; EnterBrandLogo and
    // EnterCompanyLogo unsuspend them and fade them in.
    brandLogo->SetColor(0x00FFFFFF);
    brandLogo->SetSuspended(true);
    companyLogo = AddImage(menu, "CompanyLogo", "GUI/menu/company_logo_01", width / 2.0f - 512.0f, 300.0f,
                           1024.0f, 512.0f, 10);
    companyLogo->SetColor(0x00FFFFFF);
    companyLogo->SetSuspended(true);
    legal = AddText(menu, "LegalText", "menufont_02", 0.0f, kLegalY, width, 48.0f, cText::kAlignCentre, 40.0f,
                    48.0f, 0.03f, 0x00FFFFFF, 0x00FFFFFF, 10);
    legal->SetSuspended(true);
}

void cMenuFront::BuildMainButtons(cMenuInterface& menu)
{
    using namespace HudElements;
    gameLogo = AddImage(menu, "GameLogo", "GUI/menu/logo_01", 0.0f, 0.0f, kLogoWidth, kLogoHeight, 20);
    // Shown only on screen 5, 4 from the top. Hidden 400 up (its height of 384 plus 16), wholly
    // above the screen.
    menu.AddSlide(*gameLogo, {kScreenMain}, SlidePlace::Centred(kLogoWidth, 4.0f),
                  SlidePlace::Centred(kLogoWidth, -kLogoHeight - 16.0f));
    for (int index = 0; index < kMainButtons; ++index)
    {
        const MainButton& spec = ::kMainButtons[index];
        const float y = kButtonTop + kButtonStep * float(index);
        cButton* button = menu.AddButton(menu, spec.name, spec.id, spec.picture, spec.name, 0.0f, y,
                                         kButtonWidth, kButtonHeight);
        // Raised over the default 20 that AddButton gives and over the decorations' 25.
        button->sortKey = 30;
        mainButtons[size_t(index)] = button;
        // The buttons come in from the left one after another, the decorations from the right.
        menu.AddSlide(*button, {kScreenMain}, SlidePlace::Centred(kButtonWidth - 96.0f, y),
                      SlidePlace::Left(-kButtonWidth - 200.0f, y), 0.1f * float(index), 0.05f * float(index));
        // Named after the caption id with "_B" added, e.g. "GUI_PLAYSTORY_B".
        ciImagePanel* decoration = AddImage(menu, cString(spec.name) + "_B", spec.decoration, 0.0f, y,
                                            kDecorationSize, kDecorationSize, 25);
        decorations[size_t(index)] = decoration;
        // Uses the same delays as its button, so the two travel together: index 4 starts 0.4 s
        // after index 0 coming in and 0.2 s after it going out. The shown offset −416/2 − 128 − 8
        // = −344 from the middle is half the button's 416 span plus the decoration's own 128 and a
        // gap of 8.
        menu.AddSlide(*decoration, {kScreenMain},
                      {0.5f, -(kButtonWidth - 96.0f) / 2.0f - kDecorationSize - 8.0f, y - 4.0f},
                      SlidePlace::Right(200.0f, y - 4.0f), 0.1f * float(index), 0.05f * float(index));
        wobblePhases[size_t(index)] = spec.phase;
    }
    changePlayer = menu.AddButton(menu, "GUI_CHANGEPLAYER", kIdChangePlayer, "GUI/menu/menu_profile_button",
                                  "GUI_CHANGEPLAYER", 0.0f, kChangeY, kChangeWidth, 64.0f);
    // Waits below the screen on every screen but 5.
    menu.AddSlide(*changePlayer, {kScreenMain}, SlidePlace::Centred(kChangeWidth, kChangeY),
                  SlidePlace::Centred(kChangeWidth, kBelowScreen));
    // Its text is set by SetWelcome on each entry to the main menu.
    welcome = AddText(menu, "WelcomeText", "menufont_02", 0.0f, kWelcomeY, menu.Width(), 64.0f,
                      cText::kAlignCentre, 40.0f, 48.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 20);
    menu.AddSlide(*welcome, {kScreenMain}, SlidePlace::Left(0.0f, kWelcomeY),
                  SlidePlace::Left(0.0f, kBelowScreen));
}

// ---- The logos ----

void cMenuFront::EnterBrandLogo()
{
    // Unsuspended first, then faded from alpha 0 to full over one second. EnterCompanyLogo and
    // FadeLogosOut treat an unsuspended brand logo as one that was shown.
    brandLogo->SetSuspended(false);
    brandLogo->FadeTo(0xFFFFFFFF, 1.0f);
}

void cMenuFront::EnterCompanyLogo(cMenuInterface& menu)
{
    // The legal text is looked up again on each entry. The brand logo fades out only if
    // EnterBrandLogo showed it, while the legal text and the company logo fade in over two
    // seconds.
    legal->SetText(menu.Text("GAME_LEGAL"));
    if (!brandLogo->IsSuspended())
        brandLogo->FadeTo(0x00FFFFFF, 1.0f);
    legal->SetSuspended(false);
    legal->FadeColors(0x8080FF80, 0xFF40FF40, 2.0f);
    companyLogo->SetSuspended(false);
    companyLogo->FadeTo(0xFFFFFFFF, 2.0f);
}

void cMenuFront::FadeLogosOut()
{
    // Only logos that were entered are faded. They stay unsuspended at alpha 0 afterwards.
    if (!legal->IsSuspended())
        legal->FadeColors(0x00FFFFFF, 0x00FFFFFF, 3.0f);
    if (!companyLogo->IsSuspended())
        companyLogo->FadeTo(0x00FFFFFF, 3.0f);
    if (!brandLogo->IsSuspended())
        brandLogo->FadeTo(0x00FFFFFF, 1.0f);
}

// ---- The main menu ----

void cMenuFront::EnterMain(cMenuInterface& menu)
{
    // Every button restarts at its row's strength, e.g. the two-player button at 24, which at 4
    // per second wobbles for six seconds.
    FadeLogosOut();
    for (int index = 0; index < kMainButtons; ++index)
        wobbleTimers[size_t(index)] = ::kMainButtons[index].strength;
    // Greets before newcomer is cleared, so the profile made in this run gets "GUI_WELCOME" on
    // this visit and "GUI_WELCOMEX" on every later one.
    SetWelcome(menu);
    newcomer = cString();
}

void cMenuFront::SetWelcome(cMenuInterface& menu)
{
    cProfile* profile = menu.GetProfile(0);
    const cString name = profile ? profile->GetStringProperty("PlayerName") : cString();
    // An empty newcomer never matches, so when no profile was made in this run every greeting is
    // the returning one. No profile in slot 0 gives an empty name.
    const bool firstVisit = profile && !newcomer.IsEmpty() && profile->GetFileName() == newcomer;
    // The name sits between the font codes and is followed by "!".
    welcome->SetText(menu.Text(firstVisit ? "GUI_WELCOME" : "GUI_WELCOMEX") + " #o4#O4" + name + "#o0#O0!");
}

void cMenuFront::Wobble(int button, float strength)
{
    // Indices outside 0..4 are ignored, so a stray id cannot write past the timers.
    if (button >= 0 && button < kMainButtons)
        wobbleTimers[size_t(button)] = strength;
}

void cMenuFront::Update(cMenuInterface& menu, float step)
{
    const float width = menu.Width();
    // Resized every tick so both full-width texts follow a change of the interface width.
    welcome->SetSize(width, 64.0f);
    legal->SetSize(width, 48.0f);
    for (int index = 0; index < kMainButtons; ++index)
    {
        float& strength = wobbleTimers[size_t(index)];
        // A stopped button is left alone. On the tick its strength reaches 0, the grow below is
        // set to (0, 0) for good; e.g. a hover strength of 8 falls by 4 per second and reaches 0
        // after two seconds.
        if (strength == 0.0f)
            continue;
        strength = std::max(strength - kWobbleFall * step, 0.0f);
        // One full turn per unit of menu clock, so the picture's grow traces a circle of radius
        // strength. E.g. strength 12 at clock − phase = 0.25 gives sin 1 and cos 0, a grow of (12,
        // 0).
        const float angle =
            2.0f * std::numbers::pi_v<float> * (menu.GetMenuClock() - wobblePhases[size_t(index)]);
        mainButtons[size_t(index)]->SetImageGrow(strength * std::sin(angle), strength * std::cos(angle));
    }
}
