// cMenuPause: building the pause and options panels, the sliders, the check boxes and the options' OK.
#include "game/menu/cMenuPause.h"

#include "game/cGame.h"
#include "game/menu/cMenuInterface.h"
#include "game/ui/HudElements.h"
#include "platform/video/cGraphicsSystem.h"
#include "ui/cButton.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pause and options panels share one picture and this size; both slide in centred at kPanelY
// and hide centred below the screen.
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
// Indexed by slider number: the pause pair first, then the options pair. Each pair repeats the
// same names and labels, so the pause and options sliders differ only by the panel that holds
// them.
const SliderSpec kSliderSpecs[cMenuPause::kSliders] = {
    {"GUI_MUSIC", "MusicSlider", "MusicBar", false},
    {"GUI_SFX", "SfxSlider", "SfxBar", true},
    {"GUI_MUSIC", "MusicSlider", "MusicBar", false},
    {"GUI_SFX", "SfxSlider", "SfxBar", true},
};

// Adds amount (0..255) to a channel of an ARGB colour, without carrying into the next.
uint32_t AddToChannel(uint32_t colour, int shift, float amount)
{
    // The sum is capped at 255, so a full channel never spills into its neighbour. For example,
    // alpha 0x40 plus 127 is 0xBF, while alpha 0x80 plus 127 stops at 0xFF.
    const uint32_t channel =
        std::min<uint32_t>(((colour >> shift) & 0xFF) + uint32_t(std::lround(amount)), 255u);
    // The old channel is cleared first and the new one is or-ed in; every other channel keeps its
    // bits.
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
    // Only the pause screen shows this panel; the menu's screen change slides it between these two
    // places.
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
        // Each button is named for "uiwhere" by its caption id. Only the save-and-quit button is
        // kept, so that SetSaveQuitEnabled can grey it.
        cButton* made = menu.AddButton(*pausePanel, button.caption, button.id, kPauseButton, button.caption,
                                       56.0f, y, 400.0f, 64.0f);
        if (button.id == kIdSaveQuit)
            saveQuit = made;
        y += 90.0f;
    }
    // The game speed changes within a mission too; greyed where the mission keeps real time.
    pauseGameSpeed =
        BuildCheckBox(menu, *pausePanel, "GUI_GAMESPEED", kIdPauseGameSpeed, 416.0f, "PauseGameSpeed");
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
    fullScreen = BuildCheckBox(menu, *optionsPanel, "GUI_FULLSCREEN", kIdFullScreen, 130.0f);
    highResolution = BuildCheckBox(menu, *optionsPanel, "GUI_HIRES", kIdHighResolution, 185.0f);
    customCursors = BuildCheckBox(menu, *optionsPanel, "GUI_CUSTOMC", kIdCustomCursors, 240.0f);
    frameCap = BuildCheckBox(menu, *optionsPanel, "GUI_FRAMECAP", kIdFrameCap, 295.0f);
    gameSpeed = BuildCheckBox(menu, *optionsPanel, "GUI_GAMESPEED", kIdGameSpeed, 350.0f);
    colourBlind = BuildCheckBox(menu, *optionsPanel, "GUI_COLOURBLIND", kIdColourBlind, 405.0f);
    BuildSizeList(menu, 465.0f);
    BuildSlider(menu, *optionsPanel, kOptionsMusic, 540.0f);
    BuildSlider(menu, *optionsPanel, kOptionsEffects, 670.0f);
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
    // The grey back bar shows the full length; the green value bar sits on it one sort step
    // higher, starting at the same left edge, and its width shows the volume.
    made.back = AddImage(panel, spec.back, kBar, kSliderX, y + 64.0f, kSliderWidth, kSliderHeight, 10);
    made.value = AddImage(panel, spec.value, kBar, kSliderX, y + 64.0f, kSliderWidth, kSliderHeight, 11);
    made.back->SetColor(0x80404040);
    for (ciImagePanel* bar : {made.back, made.value})
    {
        // Both bars take the mouse and report to the menu, so a press or a drag on either one
        // reaches the slider.
        bar->SetMouseTransparent(false);
        bar->SetHandler(&menu);
    }
    // Each slider has two ids in a row: back = first + 2n, value = first + 2n + 1. For example,
    // slider 2 gets first + 4 and first + 5, and OnSliderEvent halves (id - first) to get 2 from
    // either of them.
    made.back->SetId(kIdSliderFirst + 2 * slider);
    made.value->SetId(kIdSliderFirst + 2 * slider + 1);
}

// The window sizes: a label and a button that shows the chosen size and steps to the next on a click.
void cMenuPause::BuildSizeList(cMenuInterface& menu, float y)
{
    cText* label =
        HudElements::AddText(*optionsPanel, "GUI_WINDOWSIZE_LABEL", "menufont_02", 64.0f, y, 200.0f,
                             kCheckSize, cText::kAlignLeft, 32.0f, 40.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*label, "GUI_WINDOWSIZE");
    // The button has no caption id; its caption is set by ShowChosenSize each time the options
    // screen opens or the size changes.
    sizeButton = menu.AddButton(*optionsPanel, "WindowSize", kIdWindowSize, "GUI/menu/menu_popup_button",
                                nullptr, 264.0f, y, 224.0f, kCheckSize);
}

cButton* cMenuPause::BuildCheckBox(cMenuInterface& menu, cInterfaceObject& panel, const char* textId,
                                   int32_t id, float y, const char* elementName)
{
    // When no element name is given, the text id names both the box and its label, with "_LABEL"
    // appended for the label.
    cButton* box = menu.AddButton(panel, elementName ? elementName : textId, id, kCheckOut, nullptr, 64.0f, y,
                                  kCheckSize, kCheckSize);
    // As a toggle, the button flips its own checked state on a click; the click handlers then only
    // make the picture match.
    box->SetBehaviour(cButton::kToggle);
    cText* label = HudElements::AddText(panel, cString(elementName ? elementName : textId) + "_LABEL",
                                        "menufont_02", 128.0f, y, 360.0f, kCheckSize, cText::kAlignLeft,
                                        32.0f, 40.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*label, textId);
    return box;
}

// ---- Screens ----

void cMenuPause::EnterOptions(cMenuInterface& menu)
{
    const cGame* game = menu.GetGame();
    // The boxes are refilled from the game each time the screen opens, so changes made elsewhere
    // show here.
    SetChecked(*fullScreen, !game->IsWindowed());
    SetChecked(*highResolution, game->IsHighResolution());
    SetChecked(*customCursors, game->UsesCustomCursors());
    SetChecked(*frameCap, game->IsFrameLimited());
    SetChecked(*gameSpeed, game->GetGameSpeed() == 2);
    SetChecked(*colourBlind, game->IsColourBlind());
    // The size list is read for the current mode. chosenSize stays -1 when no entry matches the
    // current width and height, and then the caption shows the desktop size.
    sizes = game->GetScreenSizes(game->IsWindowed());
    chosenSize = -1;
    // Cleared on every entry: until the list is clicked, OK leaves the size to the mode's own
    // rule.
    sizeStepped = false;
    for (size_t index = 0; index < sizes.size(); ++index)
        if (sizes[index].width == game->screenWidth && sizes[index].height == game->screenHeight)
            chosenSize = int(index);
    ShowChosenSize(menu);
}

// The chosen size, or the desktop's at high resolution (no size chosen).
void cMenuPause::ShowChosenSize(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    // The index is checked against the list, so a stale index from a shorter list is treated as no
    // choice.
    if (chosenSize >= 0 && chosenSize < int(sizes.size()))
    {
        const cGame::ScreenSize& size = sizes[size_t(chosenSize)];
        sizeButton->SetCaption(cString::Format("%d \xD7 %d", int(size.width), int(size.height)));
        return;
    }
    // Starts at width 0. When there is no graphics system, or the query leaves the width at 0, the
    // caption falls back to the text of GUI_HIRES.
    DisplayMode desktop{0, 0, 0, RenderFormat::X8R8G8B8};
    if (cGraphicsSystem* graphics = game->GetGraphicsSystem())
        graphics->GetAdapterDisplayMode(0, desktop);
    sizeButton->SetCaption(desktop.width > 0 ? cString::Format("%u \xD7 %u", desktop.width, desktop.height)
                                             : menu.Text("GUI_HIRES"));
}

// A click on the list steps to the next smaller size (after the smallest, the largest again); a size chosen
// is not the desktop's, so the high-resolution box goes off.
void cMenuPause::StepSize(cMenuInterface& menu)
{
    if (sizes.empty())
        return;
    // The step wraps around: with three sizes, index 2 goes to 0, and -1 (no size chosen) also
    // goes to 0.
    chosenSize = (chosenSize + 1) % int(sizes.size());
    sizeStepped = true;
    SetChecked(*highResolution, false);
    ShowChosenSize(menu);
}

void cMenuPause::SetChecked(cButton& box, bool checked)
{
    box.SetChecked(checked);
    box.SetImage(checked ? kCheckIn : kCheckOut);
    // The box is sized again after its picture changes, so both pictures show at kCheckSize
    // square.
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
    // The return value is true when the id belongs to these panels, and false for any other id.
    switch (id)
    {
    case kIdContinueGame:
        // Slider and speed changes made while paused are written to the configuration before the
        // mission resumes.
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
        // The button has toggled itself; its picture follows. The list offers what the new mode may take.
        SetChecked(*fullScreen, fullScreen->IsChecked());
        // The size list is reread for the mode the box now asks for: windowed when the box is off.
        ReadSizesFor(menu, !fullScreen->IsChecked());
        return true;
    case kIdHighResolution:
        SetChecked(*highResolution, highResolution->IsChecked());
        // A high-resolution size is the desktop's own, so the chosen size is dropped and the
        // caption shows the desktop.
        if (highResolution->IsChecked())
            chosenSize = -1;
        ShowChosenSize(menu);
        return true;
    case kIdWindowSize:
        StepSize(menu);
        return true;
    case kIdGameSpeed:
    case kIdPauseGameSpeed:
    {
        cButton* box = id == kIdGameSpeed ? gameSpeed : pauseGameSpeed;
        SetChecked(*box, box->IsChecked());
        // Game speed 2 is the fast speed, and 1 is normal; both the options box and the pause box
        // set the same value.
        game->SetGameSpeed(box->IsChecked() ? 2 : 1);
        return true;
    }
    case kIdColourBlind:
        SetChecked(*colourBlind, colourBlind->IsChecked());
        game->SetColourBlind(colourBlind->IsChecked());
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
    // Untouched, the list leaves the size to the mode's own rule, as the boxes alone always did.
    const bool sized =
        sizeStepped && !highResolution->IsChecked() && chosenSize >= 0 && chosenSize < int(sizes.size());
    const cGame::ScreenSize size = sized ? sizes[size_t(chosenSize)] : cGame::ScreenSize{};
    // When ChangeScreenMode returns true, the configuration is not saved and the screen is not
    // changed here.
    if (game->ChangeScreenMode(fullScreen->IsChecked(), highResolution->IsChecked(), size.width, size.height))
        return;
    game->SaveConfig();
    menu.SetScreen(kScreenMain);
}

void cMenuPause::OnSliderEvent(cMenuInterface& menu, cInterfaceObject& bar, int32_t id, int event, float x)
{
    // Ids outside this slider range give an index that fails the range check, and the event is
    // ignored.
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
    // Moves count only while one of this slider's bars is held, so passing over a bar without a
    // press changes nothing.
    if (event != kEventMouseMove || (held != slider.back && held != slider.value))
        return;
    // The move's x is in the bar's own coordinates; both bars start at the slider's left edge.
    (void)bar;
    SetVolume(menu, slider, x / kSliderWidth);
}

void cMenuPause::SetVolume(cMenuInterface& menu, const Slider& slider, float volume)
{
    // The clamp keeps a drag past either end at 0 or 1.
    volume = std::clamp(volume, 0.0f, 1.0f);
    cGame* game = menu.GetGame();
    if (!slider.effects)
    {
        game->SetMusicVolume(volume);
        return;
    }
    game->SetSfxVolume(volume);
    // While dragging the effects slider, a sample sound plays at most once every
    // kSliderSoundSeconds; Update counts the timer down.
    if (SliderSoundTimer > 0.0f)
        return;
    menu.PlaySound(kSliderSound, 1.0f);
    SliderSoundTimer = kSliderSoundSeconds;
}

// ---- The tick ----

void cMenuPause::Update(cMenuInterface& menu, float step)
{
    // The timer runs down before the screen check, so it keeps falling on every screen and never
    // stays stuck above 0.
    SliderSoundTimer = std::max(SliderSoundTimer - step, 0.0f);
    const int screen = menu.GetScreen();
    if (screen != kScreenPause && screen != kScreenOptions)
        return;
    if (screen == kScreenPause)
        ShowPauseSpeed(menu);
    // The pause screen drives the pause pair and the options screen drives the options pair; each
    // pair is read back from the game on every tick.
    const int first = screen == kScreenPause ? kPauseMusic : kOptionsMusic;
    ShowSlider(menu, sliders[size_t(first)]);
    ShowSlider(menu, sliders[size_t(first + 1)]);
}

void cMenuPause::ShowPauseSpeed(cMenuInterface& menu)
{
    const cGame* game = menu.GetGame();
    const bool on = game->GetGameSpeed() == 2;
    // The box follows the game speed, since the speed can change while the mission runs. The
    // picture is set again only when the state differs.
    if (pauseGameSpeed->IsChecked() != on)
        SetChecked(*pauseGameSpeed, on);
    pauseGameSpeed->SetEnabled(game->IsSpeedAllowed());
}

// After full screen was switched: the sizes the other mode may take, keeping the chosen size if offered.
void cMenuPause::ReadSizesFor(cMenuInterface& menu, bool forWindow)
{
    const cGame::ScreenSize kept =
        chosenSize >= 0 && chosenSize < int(sizes.size()) ? sizes[size_t(chosenSize)] : cGame::ScreenSize{};
    sizes = menu.GetGame()->GetScreenSizes(forWindow);
    const auto found = std::find(sizes.begin(), sizes.end(), kept);
    chosenSize = found != sizes.end() ? int(found - sizes.begin()) : -1;
    // When the kept size is not offered and high resolution is off, the last entry of the new list
    // is chosen, so the caption always names a size the mode can take.
    if (chosenSize < 0 && !highResolution->IsChecked() && !sizes.empty())
        chosenSize = int(sizes.size()) - 1;
    ShowChosenSize(menu);
}

void cMenuPause::ShowSlider(cMenuInterface& menu, const Slider& slider)
{
    const cGame* game = menu.GetGame();
    const float volume =
        std::clamp(slider.effects ? game->GetSfxVolume() : game->GetMusicVolume(), 0.0f, 1.0f);
    const cInterface* root = GetInterface();
    const cInterfaceObject* hovered = root ? root->GetHovered() : nullptr;
    const bool hot = hovered == slider.back || hovered == slider.value;
    // A hovered slider starts at twice the alpha. The volume then adds red and alpha: at volume
    // 0.5, the unhovered colour 0x4000FF00 becomes 0x8080FF00.
    uint32_t colour = hot ? 0x8000FF00 : 0x4000FF00;
    colour = AddToChannel(colour, 16, 255.0f * volume);
    colour = AddToChannel(colour, 24, 127.0f * volume);
    slider.value->SetColor(colour);
    // The value bar's width is the volume's share of the full bar, for example half of
    // kSliderWidth at volume 0.5.
    slider.value->SetSize(kSliderWidth * volume, kSliderHeight);
}
