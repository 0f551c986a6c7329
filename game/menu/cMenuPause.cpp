// cMenuPause: building the pause and options panels, the sliders, the check boxes and the options' OK.
#include "game/menu/cMenuPause.h"

#include "game/cGame.h"
#include "game/menu/cMenuInterface.h"
#include "game/ui/HudElements.h"
#include "ui/cButton.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPanelWidth = 512.0f;
constexpr float kPanelHeight = 1024.0f;
constexpr float kPanelY = 88.0f;
constexpr float kSliderX = 137.0f;
constexpr float kCheckSize = 48.0f;
const char* const kPauseButton = "GUI/menu/menu_pause_button";
const char* const kBar = "GUI/Main/maingui_basebar_small";
const char* const kCheckOut = "GUI/menu/check_out";
const char* const kCheckIn = "GUI/menu/check_in";

struct SliderSpec
{
    const char* label;
    const char* back; // the names of the two bars, for "uiwhere"
    const char* value;
    bool effects;
};
const SliderSpec kSliderSpecs[cMenuPause::kSliders] = {
    {"GUI_MUSIC", "MusicSlider", "MusicBar", false},
    {"GUI_SFX", "SfxSlider", "SfxBar", true},
    {"GUI_MUSIC", "MusicSlider", "MusicBar", false},
    {"GUI_SFX", "SfxSlider", "SfxBar", true},
};

// Adds amount (0..255) to a channel of an ARGB colour, without carrying into the next.
uint32_t AddToChannel(uint32_t colour, int shift, float amount)
{
    const uint32_t channel =
        std::min<uint32_t>(((colour >> shift) & 0xFF) + uint32_t(std::lround(amount)), 255u);
    return (colour & ~(0xFFu << shift)) | channel << shift;
}
} // namespace

void cMenuPause::Build(cMenuInterface& menu)
{
    BuildPause(menu);
    BuildOptions(menu);
}

void cMenuPause::BuildPause(cMenuInterface& menu)
{
    using namespace HudElements;
    pausePanel = AddImage(menu, "PausePanel", "GUI/menu/menu_pause_panel", 0.0f, kBelowScreen, kPanelWidth,
                          kPanelHeight, 100);
    menu.AddSlide(*pausePanel, {kScreenPause}, SlidePlace::Centred(kPanelWidth, kPanelY),
                  SlidePlace::Centred(kPanelWidth, kBelowScreen));
    cText* title = AddText(*pausePanel, "PauseTitle", "menufont_01", 0.0f, 32.0f, kPanelWidth, 72.0f,
                           cText::kAlignCentre, 44.0f, 56.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*title, "GUI_PAUSED");
    const struct
    {
        const char* caption;
        int32_t id;
    } buttons[] = {
        {"GUI_CONTINUEGAME", kIdContinueGame}, {"GUI_ABORT", kIdAbort}, {"GUI_SAVEQUIT", kIdSaveQuit}};
    float y = 150.0f;
    for (const auto& button : buttons)
    {
        cButton* made = menu.AddButton(*pausePanel, button.caption, button.id, kPauseButton, button.caption,
                                       56.0f, y, 400.0f, 64.0f);
        if (button.id == kIdSaveQuit)
            saveQuit = made;
        y += 90.0f;
    }
    BuildSlider(menu, *pausePanel, kPauseMusic, 500.0f);
    BuildSlider(menu, *pausePanel, kPauseEffects, 640.0f);
}

void cMenuPause::BuildOptions(cMenuInterface& menu)
{
    using namespace HudElements;
    optionsPanel = AddImage(menu, "OptionsPanel", "GUI/menu/menu_pause_panel", 0.0f, kBelowScreen,
                            kPanelWidth, kPanelHeight, 100);
    menu.AddSlide(*optionsPanel, {kScreenOptions}, SlidePlace::Centred(kPanelWidth, kPanelY),
                  SlidePlace::Centred(kPanelWidth, kBelowScreen));
    cText* title = AddText(*optionsPanel, "OptionsTitle", "menufont_01", 0.0f, 32.0f, kPanelWidth, 72.0f,
                           cText::kAlignCentre, 44.0f, 56.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*title, "GUI_OPTIONS");
    fullScreen = BuildCheckBox(menu, *optionsPanel, "GUI_FULLSCREEN", kIdFullScreen, 150.0f);
    highResolution = BuildCheckBox(menu, *optionsPanel, "GUI_HIRES", kIdHighResolution, 230.0f);
    customCursors = BuildCheckBox(menu, *optionsPanel, "GUI_CUSTOMC", kIdCustomCursors, 310.0f);
    frameCap = BuildCheckBox(menu, *optionsPanel, "GUI_FRAMECAP", kIdFrameCap, 370.0f);
    BuildSlider(menu, *optionsPanel, kOptionsMusic, 440.0f);
    BuildSlider(menu, *optionsPanel, kOptionsEffects, 580.0f);
    menu.AddButton(*optionsPanel, "GUI_OK", kIdOptionsOk, "GUI/menu/menu_popup_button", "GUI_OK", 128.0f,
                   820.0f, 256.0f, 64.0f);
}

void cMenuPause::BuildSlider(cMenuInterface& menu, cInterfaceObject& panel, int slider, float y)
{
    using namespace HudElements;
    const SliderSpec& spec = kSliderSpecs[slider];
    cText* label = AddText(panel, cString(spec.label) + "_LABEL", "menufont_02", 0.0f, y, kPanelWidth, 48.0f,
                           cText::kAlignCentre, 36.0f, 44.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*label, spec.label);
    Slider& made = sliders[size_t(slider)];
    made.effects = spec.effects;
    made.back = AddImage(panel, spec.back, kBar, kSliderX, y + 64.0f, kSliderWidth, kSliderHeight, 10);
    made.value = AddImage(panel, spec.value, kBar, kSliderX, y + 64.0f, kSliderWidth, kSliderHeight, 11);
    made.back->SetColor(0x80404040);
    for (ciImagePanel* bar : {made.back, made.value})
    {
        bar->SetMouseTransparent(false);
        bar->SetHandler(&menu);
    }
    made.back->SetId(kIdSliderFirst + 2 * slider);
    made.value->SetId(kIdSliderFirst + 2 * slider + 1);
}

cButton* cMenuPause::BuildCheckBox(cMenuInterface& menu, cInterfaceObject& panel, const char* textId,
                                   int32_t id, float y)
{
    cButton* box = menu.AddButton(panel, textId, id, kCheckOut, nullptr, 64.0f, y, kCheckSize, kCheckSize);
    box->SetBehaviour(cButton::kToggle);
    cText* label =
        HudElements::AddText(panel, cString(textId) + "_LABEL", "menufont_02", 128.0f, y, 360.0f, kCheckSize,
                             cText::kAlignLeft, 32.0f, 40.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*label, textId);
    return box;
}

// ---- Screens ----

void cMenuPause::EnterOptions(cMenuInterface& menu)
{
    const cGame* game = menu.GetGame();
    SetChecked(*fullScreen, !game->IsWindowed());
    SetChecked(*highResolution, game->IsHighResolution());
    SetChecked(*customCursors, game->UsesCustomCursors());
    SetChecked(*frameCap, game->IsFrameLimited());
}

void cMenuPause::SetChecked(cButton& box, bool checked)
{
    box.SetChecked(checked);
    box.SetImage(checked ? kCheckIn : kCheckOut);
    box.SetSize(kCheckSize, kCheckSize);
}

void cMenuPause::SetSaveQuitEnabled(bool enabled)
{
    saveQuit->SetEnabled(enabled);
}

bool cMenuPause::IsSaveQuitEnabled() const
{
    return saveQuit->IsEnabled();
}

// ---- Events ----

bool cMenuPause::OnClick(cMenuInterface& menu, int32_t id)
{
    cGame* game = menu.GetGame();
    switch (id)
    {
    case kIdContinueGame:
        game->SaveConfig();
        menu.SetScreen(kScreenMission);
        return true;
    case kIdAbort:
        menu.SetScreen(kScreenAbort);
        return true;
    case kIdSaveQuit:
        menu.SaveAndQuitMission();
        return true;
    case kIdFullScreen:
    case kIdHighResolution:
        // The button has toggled itself; its picture follows.
        SetChecked(id == kIdFullScreen ? *fullScreen : *highResolution,
                   (id == kIdFullScreen ? fullScreen : highResolution)->IsChecked());
        return true;
    case kIdCustomCursors:
        SetChecked(*customCursors, customCursors->IsChecked());
        game->SetCustomCursors(customCursors->IsChecked());
        return true;
    case kIdFrameCap:
        SetChecked(*frameCap, frameCap->IsChecked());
        game->SetFrameLimited(frameCap->IsChecked());
        return true;
    case kIdOptionsOk:
        ConfirmOptions(menu);
        return true;
    default:
        return false;
    }
}

void cMenuPause::ConfirmOptions(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    if (game->ChangeScreenMode(fullScreen->IsChecked(), highResolution->IsChecked()))
        return;
    game->SaveConfig();
    menu.SetScreen(kScreenMain);
}

void cMenuPause::OnSliderEvent(cMenuInterface& menu, cInterfaceObject& bar, int32_t id, int event, float x)
{
    const int index = (id - kIdSliderFirst) / 2;
    if (index < 0 || index >= kSliders)
        return;
    const Slider& slider = sliders[size_t(index)];
    cInterface* root = GetInterface();
    if (event == kEventMouseDown)
    {
        // The cursor's distance from the slider's left edge.
        const float distance = slider.back->ToOwnCoordinates(root ? root->GetMouse().x : 0.0f, 0.0f).x;
        SetVolume(menu, slider, distance / kSliderWidth);
        return;
    }
    const cInterfaceObject* held = root ? root->GetHeldElement() : nullptr;
    if (event != kEventMouseMove || (held != slider.back && held != slider.value))
        return;
    // The move's x is in the bar's own coordinates; both bars start at the slider's left edge.
    (void)bar;
    SetVolume(menu, slider, x / kSliderWidth);
}

void cMenuPause::SetVolume(cMenuInterface& menu, const Slider& slider, float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    cGame* game = menu.GetGame();
    if (!slider.effects)
    {
        game->SetMusicVolume(volume);
        return;
    }
    game->SetSfxVolume(volume);
    if (SliderSoundTimer > 0.0f)
        return;
    menu.PlaySound(kSliderSound, 1.0f);
    SliderSoundTimer = kSliderSoundSeconds;
}

// ---- The tick ----

void cMenuPause::Update(cMenuInterface& menu, float step)
{
    SliderSoundTimer = std::max(SliderSoundTimer - step, 0.0f);
    const int screen = menu.GetScreen();
    if (screen != kScreenPause && screen != kScreenOptions)
        return;
    const int first = screen == kScreenPause ? kPauseMusic : kOptionsMusic;
    ShowSlider(menu, sliders[size_t(first)]);
    ShowSlider(menu, sliders[size_t(first + 1)]);
}

void cMenuPause::ShowSlider(cMenuInterface& menu, const Slider& slider)
{
    const cGame* game = menu.GetGame();
    const float volume =
        std::clamp(slider.effects ? game->GetSfxVolume() : game->GetMusicVolume(), 0.0f, 1.0f);
    const cInterface* root = GetInterface();
    const cInterfaceObject* hovered = root ? root->GetHovered() : nullptr;
    const bool hot = hovered == slider.back || hovered == slider.value;
    uint32_t colour = hot ? 0x8000FF00 : 0x4000FF00;
    colour = AddToChannel(colour, 16, 255.0f * volume);
    colour = AddToChannel(colour, 24, 127.0f * volume);
    slider.value->SetColor(colour);
    slider.value->SetSize(kSliderWidth * volume, kSliderHeight);
}
