// cCampaignMap: building the map and its buttons, zoom, pan, marks and hint, the map's clicks and the
// tooltip.
#include "game/menu/cCampaignMap.h"

#include "game/cGame.h"
#include "game/menu/cMenuInterface.h"
#include "game/mission/cLevel.h"
#include "game/progress/MissionBooking.h"
#include "game/progress/cHighScores.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "graphics/cRenderer.h"
#include "ui/cButton.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The whole map picture is this wide at the scale that fits the 1200-unit height.
constexpr float kFittedWidth = 2133.0f;
// Mission buttons are square, and SetPicture puts each button back to this size after every
// picture change.
constexpr float kButtonSize = 128.0f;
// The marker is drawn 21 units left of and 22 above the button's corner, so at 144 units it
// reaches past the 128-unit button on every side.
constexpr float kMarkerSize = 144.0f;
// The hint line runs along the bottom; in two-player games the map's menu button stands there, so the
// line (the players' names) runs along the top instead.
constexpr float kHintHeight = 56.0f;
// 1120 + 56 = 1176, so the bottom hint line ends inside the 1200-unit screen.
constexpr float kHintBottomY = 1120.0f;
constexpr float kHintTopY = 0.0f;
const char* const kPopupButton = "GUI/menu/menu_popup_button";
const char* const kEmptyButton = "GUI/Map/map_button_empty";
const char* const kCompleted = "GUI/map/map_completed";
const char* const kMarker = "GUI/gizmos/warning_01";

// One row per mission type that has its own button picture.
struct TypePicture
{
    const char* type;
    const char* picture;
};
// The picture of each type's mission button; other types have none.
const TypePicture kTypePictures[] = {
    {"gather", "GUI/map/map_button_gather"},       {"battle", "GUI/map/map_button_battle"},
    {"defense", "GUI/map/map_button_defense"},     {"rescue", "GUI/map/map_button_rescue"},
    {"multibattle", "GUI/map/map_button_battle"},  {"multirandom", "GUI/map/map_button_random"},
    {"challenge", "GUI/map/map_button_challenge"},
};

// A linear search of the table. It returns null for any type not listed, and BelongsToMode relies
// on that null to keep such types off the single-player map.
const char* PictureOf(const cString& type)
{
    for (const TypePicture& entry : kTypePictures)
    {
        if (type == entry.type)
            return entry.picture;
    }
    return nullptr;
}

bool IsTwoPlayerType(const cString& type)
{
    return type == "multibattle" || type == "multirandom";
}

// Walks up the parent chain from the element itself. It is true when the element is the menu or
// has the menu among its ancestors.
bool IsMenuElement(const cInterfaceObject& element, const cInterfaceObject& menu)
{
    for (const cInterfaceObject* at = &element; at; at = at->GetParentElement())
    {
        if (at == &menu)
            return true;
    }
    return false;
}

// Keeps the colour's RGB and replaces its alpha with the rounded value, clamped to 0..255; e.g.
// WithAlpha(0xFFFFFF, 112.0f) gives 0x70FFFFFF.
uint32_t WithAlpha(uint32_t colour, float alpha)
{
    const float clamped = std::clamp(alpha, 0.0f, 255.0f);
    return (colour & 0x00FFFFFFu) | uint32_t(std::lround(clamped)) << 24;
}
} // namespace

// ---- Building ----

void cCampaignMap::Build(cMenuInterface& menu)
{
    using namespace HudElements;
    const cRenderer* renderer = cRenderer::Get();
    // With no renderer to ask, the high-resolution picture is chosen.
    const bool large = !renderer || renderer->GetMaxTextureSize() >= 2048;
    background = AddImage(menu, "MapBackground", large ? "GUI/map/map_bg_hires" : "GUI/map/map_bg_lowres",
                          0.0f, 0.0f, kMapWidth, kMapHeight, 5);
    // Starts fully transparent and suspended; only Zoom wakes it, once MapZoom rises above 0.
    background->SetColor(0x00FFFFFF);
    background->SetSuspended(true);
    // The map's own buttons stand in a container of their own: the buttons of the mission screens carry
    // the same names.
    buttons = menu.AddContainer(menu, "MapButtons", 0.0f, 0.0f, menu.Width(), cMenuInterface::kHeight);
    buttons->sortKey = 40;
    // Both buttons start at y = -100; being 64 tall, they sit wholly above the screen's top edge.
    menuButton = menu.AddButton(*buttons, "GUI_MENU", kIdMapMenu, kPopupButton, "GUI_MENU", 0.0f, -100.0f,
                                256.0f, 64.0f);
    statusButton = menu.AddButton(*buttons, "GUI_STATUS", kIdMapStatus, kPopupButton, "GUI_STATUS", 0.0f,
                                  -100.0f, 256.0f, 64.0f);
    // On screen 6 the right-anchored places give x = W - 540 for "GUI_MENU" and W - 272 for
    // "GUI_STATUS", each 256 wide. That leaves a 12-unit gap between them and a 16-unit margin at
    // the right edge.
    menu.AddSlide(*menuButton, {kScreenMap}, SlidePlace::Right(-2.0f * 256.0f - 28.0f, 16.0f),
                  SlidePlace::Right(-2.0f * 256.0f - 28.0f, -100.0f));
    menu.AddSlide(*statusButton, {kScreenMap}, SlidePlace::Right(-256.0f - 16.0f, 16.0f),
                  SlidePlace::Right(-256.0f - 16.0f, -100.0f));
    // Its colours start at alpha 0; UpdateHint later sets the alpha from MarksFade.
    hint = AddText(menu, "MapHint", "menufont_02", 0.0f, kHintBottomY, menu.Width(), kHintHeight,
                   cText::kAlignCentre, 36.0f, 44.0f, 0.0f, 0x00FFFFC0, 0x00FFC080, 45);
    // The box sorts above the map (900). It stays invisible and suspended until UpdateTooltip
    // takes it over.
    tooltipBox =
        AddImage(menu, "MapTooltip", "GUI/menu/menu_briefing_panel", 0.0f, 0.0f, kTooltipWidth, 1024.0f, 900);
    tooltipBox->SetColor(0x00FFFFFF);
    tooltipBox->SetSuspended(true);
    // Title and body are children of the box, so PlaceTooltip moves all three by placing the box
    // alone.
    tooltipTitle = AddText(*tooltipBox, "MapTooltipTitle", "menufont_01", 0.0f, 32.0f, kTooltipWidth, 72.0f,
                           cText::kAlignCentre, 36.0f, 56.0f, -0.02f, 0x00FFFFC0, 0x00FFC080, 10);
    tooltipBody = AddText(*tooltipBox, "MapTooltipBody", "menufont_02", 40.0f, 104.0f, 432.0f, 600.0f,
                          cText::kAlignLeft, 40.0f, 40.0f, 0.0f, 0x00FFFFC0, 0x00FFC080, 10);
}

// The left edge of a button's label box, centred under the button but kept far enough from the map's left
// edge that a label wider than its box ("Start here!") is not cut off there.
static float LabelLeft(float buttonX)
{
    constexpr float kCentredUnder = -77.0f;
    constexpr float kLeftMost = 64.0f;
    // Worked examples: a button at x = 500 gets its label at 423, and a button at x = 20 would
    // give -57, which is raised to 64.
    return std::max(buttonX + kCentredUnder, kLeftMost);
}

void cCampaignMap::AddLevelButton(cMenuInterface& menu, const cString& type, const cString& levelName,
                                  float x, float y)
{
    // No button and no entry in missions, so the ids of the real mission buttons stay consecutive.
    if (type == "menu")
        return;
    using namespace HudElements;
    MissionButton mission;
    mission.levelName = levelName;
    mission.type = type;
    // Map places are given in the picture's 1024-unit height; e.g. x = 512 becomes 600 screen
    // units.
    mission.x = x * kScale;
    mission.y = y * kScale;
    // The id is 1000 plus the index in missions, and OnClick subtracts kIdLevelFirst to find the
    // entry again. Entries must therefore keep their order and never be removed.
    const int32_t id = kIdLevelFirst + int32_t(missions.size());
    mission.button = menu.AddButton(*background, levelName, id, PictureOf(type), nullptr, mission.x,
                                    mission.y, kButtonSize, kButtonSize);
    mission.button->sortKey = 30;
    mission.button->SetSuspended(true);
    mission.button->SetImageStyle(cButton::kBrightImageStyle);
    // Caches the picture now shown, so SetPicture can skip repeated changes; an empty string
    // stands for "no picture".
    mission.picture = PictureOf(type) ? PictureOf(type) : "";
    // The completion mark waits off the map at (-256, -256), suspended, until UpdateMark places
    // it.
    mission.mark =
        AddImage(*background, "xcomp_" + levelName, kCompleted, -256.0f, -256.0f, 102.0f, 103.0f, 20);
    mission.markPicture = kCompleted;
    mission.mark->SetSuspended(true);
    // The label sits 128 units below the button's top, i.e. just under the 128-unit button.
    mission.label =
        AddText(*background, "ztext_" + levelName, "menufont_02", LabelLeft(mission.x), mission.y + 128.0f,
                256.0f, 64.0f, cText::kAlignCentre, 48.0f, 48.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 40);
    mission.label->SetStyle(cText::kAlignCentre, 0xCFFFFFC0, 48.0f, 48.0f, 0.0f, 0xCFFFC080, -0.3f, true);
    mission.label->SetSuspended(true);
    missions.push_back(mission);
}

// ---- Opening and closing ----

// The map's buttons stand at the top right; in two-player games only "GUI_MENU", at the bottom centre, and
// the hint line moves from there to the top.
void cCampaignMap::Open(cMenuInterface& menu)
{
    // Starts the zoom-in: MapZoom grows by step each tick, so it reaches 1 after steps totalling
    // 1.
    MapZoomSpeed = 1.0f;
    const bool twoPlayers = menu.IsTwoPlayer();
    // In two-player games the menu button lands centred at y = 1200 - 80 = 1120, the bottom hint
    // line's own y, which is why the hint moves to the top.
    menu.SetSlideIn(*menuButton,
                    twoPlayers ? SlidePlace::Centred(256.0f, cMenuInterface::kHeight - 80.0f)
                               : SlidePlace::Right(-2.0f * 256.0f - 28.0f, 16.0f),
                    0.0f);
    // An empty set keeps the status button off every screen in two-player games.
    menu.SetSlideScreens(*statusButton, twoPlayers ? ScreenSet{} : ScreenSet{kScreenMap});
    hint->SetPosition2D(0.0f, twoPlayers ? kHintTopY : kHintBottomY);
}

// A map that never opened has shown nothing: what is new stays new until it does.
void cCampaignMap::Close()
{
    // MarksFade then drops by 3 × step each tick. When it reaches 0, FadeMarks starts the zoom-out
    // and makes the profile forget its news, so a Close with nothing shown must not start it.
    if (MapZoom > 0.0f || MarksFade > 0.0f || MapZoomSpeed > 0.0f)
        MarksFadeSpeed = -3.0f;
}

// ---- Clicks ----

bool cCampaignMap::OnClick(cMenuInterface& menu, int32_t id)
{
    // Off screen 6 the map's own ids, and any id from 1000 up, are reported as handled but do
    // nothing, so no other handler acts on them.
    if (menu.GetScreen() != kScreenMap)
        return id == kIdMapMenu || id == kIdMapStatus || id >= kIdLevelFirst;
    if (id == kIdMapMenu)
    {
        menu.SetScreen(kScreenReturn);
        return true;
    }
    if (id == kIdMapStatus)
    {
        menu.SetStatusFromMainMenu(false);
        menu.SetScreen(kScreenStatus);
        return true;
    }
    // Ids below 1000 that are not the map's give a negative index and return false here.
    const int index = id - kIdLevelFirst;
    if (index < 0 || index >= int(missions.size()))
        return false;
    const cString& levelName = missions[size_t(index)].levelName;
    // The level is selected before either branch, so the "start again?" question and the mission
    // screen both know which level it is.
    menu.SetSelectedLevel(levelName);
    const cProfile* profile = menu.GetProfile(0);
    // A level the first player has completed asks first rather than loading at once.
    if (profile && profile->GetCompletedLevels().Contains(levelName))
    {
        menu.SetScreen(kScreenStartAgain);
        return true;
    }
    cGame* game = menu.GetGame();
    // An unknown level swallows the click: nothing loads and the screen stays.
    if (!game->FindLevel(levelName))
        return true;
    game->LoadLevel(levelName);
    menu.SetScreen(kScreenMission);
    return true;
}

// ---- The tick ----

void cCampaignMap::Update(cMenuInterface& menu, float step)
{
    // Resized every tick so the container and the hint line follow changes in the interface's
    // width.
    buttons->SetSize(menu.Width(), cMenuInterface::kHeight);
    hint->SetSize(menu.Width(), kHintHeight);
    // While zooming, only Zoom runs: no pan, no marks, no hint updates.
    if (MapZoomSpeed != 0.0f)
    {
        Zoom(menu, step);
        return;
    }
    Pan(menu);
    // A closed map has nothing to show.
    if (MapZoom == 0.0f && MarksFadeSpeed == 0.0f && menu.GetScreen() != kScreenMap)
        return;
    // On screen 6 FadeMarks runs even at speed 0, where it changes nothing.
    if (MarksFadeSpeed != 0.0f || menu.GetScreen() == kScreenMap)
        FadeMarks(menu, step);
    UpdateHint(menu);
    for (MissionButton& mission : missions)
        UpdateButton(menu, mission);
}

void cCampaignMap::Zoom(cMenuInterface& menu, float step)
{
    // Hitting 0 ends the zoom-out and suspends the map. Hitting 1 ends the zoom-in and starts the
    // marks' fade-in.
    MapZoom += step * MapZoomSpeed;
    if (MapZoom <= 0.0f)
    {
        MapZoom = 0.0f;
        MapZoomSpeed = 0.0f;
        background->SetSuspended(true);
    }
    else if (MapZoom >= 1.0f)
    {
        MapZoom = 1.0f;
        MapZoomSpeed = 0.0f;
        MarksFadeSpeed = 1.0f;
        tooltipTitle->SetText(cString());
    }
    // Reached on every tick where MapZoom is above 0, including mid-zoom, so the map shows from
    // the zoom's first tick.
    if (MapZoom > 0.0f)
        background->SetSuspended(false);
    const float m = MapZoom;
    // The scale shrinks from 4 + 1.171875 = 5.171875 at m = 0 to kScale (1.171875) at m = 1; at m
    // = 0.5 it is about 3.17.
    const float v = 4.0f * (1.0f - m) + kScale;
    const float width = menu.Width();
    background->SetColor(WithAlpha(0xFFFFFF, 224.0f * m));
    background->SetSize(kMapWidth * v, kMapHeight * v);
    // At m = 1 this gives x = W/2 - 1066.40625 - kScale × pan and y = 600 - 600 = 0, the same
    // place Pan uses, so the map does not jump when the zoom ends.
    background->SetPosition2D(width / 2.0f - 910.0f * v - v * pan, 600.0f - 512.0f * v);
}

void cCampaignMap::Pan(cMenuInterface& menu)
{
    const float width = menu.Width();
    const cInterface* root = GetInterface();
    // Without an interface the cursor counts as centred, which gives a pan of 0.
    const float cursor = root ? root->GetMouse().x : width / 2.0f;
    // Wider than the whole map: it stands in the middle.
    pan = width >= kFittedWidth ? 0.0f : (kFittedWidth - width) * (cursor / width - 0.5f) * 1024.0f / 1200.0f;
    // Off screen 6 the map's position belongs to Zoom.
    if (menu.GetScreen() == kScreenMap)
        background->SetPosition2D(width / 2.0f - 1066.40625f - kScale * pan, 0.0f);
}

void cCampaignMap::FadeMarks(cMenuInterface& menu, float step)
{
    MarksFade += step * MarksFadeSpeed;
    if (MarksFade <= 0.0f)
    {
        MarksFade = 0.0f;
        MarksFadeSpeed = 0.0f;
        // Once the marks have faded out, the map zooms away and the first profile's news is
        // cleared.
        MapZoomSpeed = -1.0f;
        if (cProfile* profile = menu.GetProfile(0))
            profile->ForgetNews();
    }
    else if (MarksFade >= 1.0f)
    {
        MarksFade = 1.0f;
        MarksFadeSpeed = 0.0f;
    }
}

void cCampaignMap::UpdateHint(cMenuInterface& menu)
{
    // The hint's alpha follows MarksFade, and the hint is suspended while the marks are fully
    // gone.
    hint->SetColors(WithAlpha(0xFFFFC0, 255.0f * MarksFade), WithAlpha(0xFFC080, 255.0f * MarksFade));
    hint->SetSuspended(MarksFade <= 0.0f);
    // Off screen 6 the text is left as it was, so a fading hint keeps its last words.
    if (menu.GetScreen() != kScreenMap)
        return;
    cProfile* first = menu.GetProfile(0);
    cProfile* second = menu.GetProfile(1);
    if (menu.IsTwoPlayer())
    {
        // With either profile missing, the previous text stays.
        if (first && second)
            hint->SetText(first->GetStringProperty("PlayerName") + " " + menu.Text("GUI_VERSUS") + " " +
                          second->GetStringProperty("PlayerName"));
        return;
    }
    const int unlocked = first ? first->GetUnlockedLevels().Count() : 0;
    const int completed = first ? first->GetCompletedLevels().Count() : 0;
    // Exactly 2 unlocked levels gives the opening hint; 4 unlocked with 1 completed gives the
    // choosing hint. Every other count falls back to the general line.
    if (unlocked == 2)
        hint->SetText(menu.Text("HINT_MAP_BEGIN"));
    else if (unlocked == 4 && completed == 1)
        hint->SetText(menu.Text("HINT_MAP_CHOOSE"));
    else
        hint->SetText(menu.Text("GUI_CHOOSEMISSION"));
}

bool cCampaignMap::IsUnlocked(cMenuInterface& menu, const cString& levelName) const
{
    const cProfile* first = menu.GetProfile(0);
    // The second player's unlocks count only in two-player games.
    const cProfile* second = menu.IsTwoPlayer() ? menu.GetProfile(1) : nullptr;
    return (first && first->GetUnlockedLevels().Contains(levelName)) ||
           (second && second->GetUnlockedLevels().Contains(levelName));
}

bool cCampaignMap::BelongsToMode(cMenuInterface& menu, const cString& type) const
{
    // Two-player games show only multibattle and multirandom. Single-player games show types with
    // a picture other than those two: gather, battle, defense, rescue and challenge.
    return menu.IsTwoPlayer() ? IsTwoPlayerType(type) : PictureOf(type) && !IsTwoPlayerType(type);
}

// A null picture is stored as "" without a call to SetImage. Either way the button is set back to
// 128 × 128 after each change.
void cCampaignMap::SetPicture(MissionButton& mission, const char* picture)
{
    const cString wanted = picture ? picture : "";
    if (wanted == mission.picture)
        return;
    mission.picture = wanted;
    if (picture)
        mission.button->SetImage(picture);
    mission.button->SetSize(kButtonSize, kButtonSize);
}

void cCampaignMap::SetMarkPicture(MissionButton& mission, const char* picture)
{
    if (mission.markPicture == picture)
        return;
    mission.markPicture = picture;
    mission.mark->SetImage(picture);
}

void cCampaignMap::UpdateButton(cMenuInterface& menu, MissionButton& mission)
{
    const float f = MarksFade;
    cButton& button = *mission.button;
    // Suspension changes only while the marks fade in. During the fade-out and once settled, each
    // button keeps the state set then.
    if (MarksFadeSpeed > 0.0f)
        button.SetSuspended(!(f > 0.0f && BelongsToMode(menu, mission.type)));
    if (IsUnlocked(menu, mission.levelName))
    {
        UpdateUnlocked(menu, mission);
        return;
    }
    // Locked: disabled, the empty picture, a grey tint whose alpha follows the fade, no mark or
    // label, and a grey "GUI_LOCKED" tooltip title.
    button.SetEnabled(false);
    SetPicture(mission, kEmptyButton);
    button.SetImageTint(WithAlpha(0x808080, 255.0f * f));
    mission.mark->SetSuspended(true);
    mission.label->SetSuspended(true);
    button.SetTooltipTitle(menu.Text("GUI_LOCKED"));
    button.SetTooltipTitleColors(0xCFC0C0C0, 0x8F808080);
}

void cCampaignMap::UpdateUnlocked(cMenuInterface& menu, MissionButton& mission)
{
    const float f = MarksFade;
    cButton& button = *mission.button;
    SetPicture(mission, PictureOf(mission.type));
    // Clickable only once the marks have begun to show.
    button.SetEnabled(f > 0.0f);
    button.SetImageStyle(cButton::kBrightImageStyle);
    // A hovered button gets tint 0; the others get grey 0x909090 with alpha 255 × MarksFade.
    button.SetImageTint(button.IsHovered() ? 0u : WithAlpha(0x909090, 255.0f * f));
    cGame* game = menu.GetGame();
    cLevel* level = game ? game->FindLevel(mission.levelName) : nullptr;
    // A level the game cannot find shows its raw level name as the tooltip title.
    button.SetTooltipTitle(level ? menu.Text(level->GetStringProperty("NameText")) : mission.levelName);
    button.SetTooltipTitleColors(0xCFFFFFC0, 0xCFFFC080);
    // Buttons of the other mode stay suspended, so their marks and labels are hidden too.
    if (button.IsSuspended() || !button.IsVisible())
    {
        mission.mark->SetSuspended(true);
        mission.label->SetSuspended(true);
        return;
    }
    UpdateMark(menu, mission);
}

void cCampaignMap::UpdateMark(cMenuInterface& menu, MissionButton& mission)
{
    const float f = MarksFade;
    // The label is hidden first; only ShowLabel turns it back on during this tick.
    mission.label->SetSuspended(true);
    const cProfile* profile = menu.GetProfile(0);
    if (!profile)
        return;
    if (profile->GetCompletedLevels().Contains(mission.levelName))
    {
        SetMarkPicture(mission, kCompleted);
        mission.mark->SetSuspended(false);
        mission.mark->SetColor(WithAlpha(0xFFFFFF, 160.0f * f));
        // The last completed level's tick grows while the marks fade in. At f = 0.5, grow = 500,
        // giving a 602 × 603 tick shifted by 250 up and left so it keeps the same centre; at f = 1
        // it is back to 102 × 103.
        const bool zooming = mission.levelName == profile->GetLastCompletedLevel() && MarksFadeSpeed > 0.0f;
        const float grow = zooming ? 1000.0f * (1.0f - f) : 0.0f;
        mission.mark->SetSize(102.0f + grow, 103.0f + grow);
        mission.mark->SetPosition2D(mission.x - grow / 2.0f, mission.y - grow / 2.0f);
        return;
    }
    // The cases are tried in order: challenges get a blue marker plus a label when new. New
    // missions get a gold marker and "new". With exactly 2 unlocked levels comes "start here",
    // with its colours swapped. Two-player types get no marker, and any other unlocked,
    // uncompleted mission gets the gold marker.
    const bool isNew = profile->GetNewlyUnlockedLevels().Contains(mission.levelName);
    if (mission.type == "challenge")
    {
        ShowMarker(mission, 0x80CFFF, menu);
        if (isNew)
            ShowLabel(mission, menu.Text("GUI_NEWCHALLENGE"), 0xFFFFFF, 0x80CFFF);
        return;
    }
    if (isNew)
    {
        ShowMarker(mission, 0xFFCF00, menu);
        ShowLabel(mission, menu.Text("GUI_NEWMISSION"), 0xFFFFFF, 0xFFCF00);
        return;
    }
    if (profile->GetUnlockedLevels().Count() == 2)
    {
        ShowMarker(mission, 0xFFCF00, menu);
        ShowLabel(mission, menu.Text("GUI_STARTHEREMAP"), 0xFFCF00, 0xFFFFFF);
        return;
    }
    if (IsTwoPlayerType(mission.type))
    {
        mission.mark->SetSuspended(true);
        return;
    }
    ShowMarker(mission, 0xFFCF00, menu);
}

// The attention marker: zooming in while the marks fade, then blinking four times a second.
void cCampaignMap::ShowMarker(MissionButton& mission, uint32_t colour, cMenuInterface& menu)
{
    const float f = MarksFade;
    SetMarkPicture(mission, kMarker);
    mission.mark->SetSuspended(false);
    // At f = 0.25 the marker is 144 + 750 = 894 units square, shifted by 375 so it keeps the same
    // centre.
    const float grow = 1000.0f * (1.0f - f);
    mission.mark->SetSize(kMarkerSize + grow, kMarkerSize + grow);
    mission.mark->SetPosition2D(mission.x - 21.0f - grow / 2.0f, mission.y - 22.0f - grow / 2.0f);
    if (MarksFadeSpeed != 0.0f || f == 0.0f)
    {
        mission.mark->SetColor(WithAlpha(colour, 255.0f * f));
        return;
    }
    // Steady blinking: clock 0.2 gives floor 0, even, so alpha is 0xC0; clock 0.3 gives 1, odd, so
    // alpha is 0xFF. The alpha switches every 0.25 clock units.
    const bool even = int(std::floor(4.0f * menu.GetMenuClock())) % 2 == 0;
    mission.mark->SetColor((even ? 0xC0000000u : 0xFF000000u) | colour);
}

void cCampaignMap::ShowLabel(MissionButton& mission, const cString& text, uint32_t top, uint32_t bottom)
{
    // The label fades in and out together with the marks.
    const float alpha = 255.0f * MarksFade;
    mission.label->SetText(text);
    mission.label->SetColors(WithAlpha(top, alpha), WithAlpha(bottom, alpha));
    mission.label->SetSuspended(false);
}

// ---- The tooltip ----

cString cCampaignMap::Briefing(cMenuInterface& menu, const cString& levelName)
{
    cGame* game = menu.GetGame();
    cLevel* level = game->FindLevel(levelName);
    // An unknown level gives an empty briefing.
    if (!level)
        return cString();
    cString body = menu.Text(level->GetStringProperty("Description"));
    const cHighScores* scores = game->FindHighScores(levelName);
    // Only challenge levels with a high-score table get the list: one line per entry, its time
    // formatted by ChallengeTime followed by the holder's name.
    if (level->GetType() != "challenge" || !scores)
        return body;
    body += "\n\n#C0" + menu.Text("GUI_HIGHSCORES") + ":";
    for (int place = 0; place < cHighScores::kEntries; ++place)
        body += "\n#Ca" + MissionBooking::ChallengeTime(scores->scores[place]) + "#Ca (" +
                scores->names[place] + ")";
    return body;
}

void cCampaignMap::UpdateTooltip(cMenuInterface& menu, float step)
{
    cGame* game = menu.GetGame();
    const int screen = menu.GetScreen();
    // The tooltip is hidden with no game, world or level loaded, and on the mission screen.
    if (!game || !game->GetWorld() || !game->GetLevel() || screen == kScreenMission)
    {
        tooltipBox->SetSuspended(true);
        return;
    }
    tooltipBox->SetSuspended(false);
    // A locked level is disabled, and tells so all the same: the element under the cursor, enabled or not,
    // if it is the menu's (the world's bugs behind the menus tell nothing here).
    cInterface* root = GetInterface();
    cInterfaceObject* hovered = root ? root->Pick(true) : nullptr;
    if (hovered && !IsMenuElement(*hovered, menu))
        hovered = nullptr;
    // Counts down the 0.3 s fade-out; when it reaches 0 the title is cleared.
    if (TooltipHideTimer > 0.0f)
    {
        TooltipHideTimer = std::max(TooltipHideTimer - step, 0.0f);
        if (TooltipHideTimer == 0.0f)
            tooltipTitle->SetText(cString());
    }
    // With nothing to tell, everything fades to alpha 0 over 0.3 s. The timer then keeps this fade
    // from restarting on every tick.
    if ((!hovered || hovered->GetTooltipTitle().IsEmpty()) && TooltipHideTimer == 0.0f)
    {
        tooltipTitle->FadeColors(0x00FFFFC0, 0x00FFC080, 0.3f);
        tooltipBody->FadeColors(0x00FFFFC0, 0x00FFC080, 0.3f);
        tooltipBox->FadeTo(0x00FFFFFF, 0.3f);
        TooltipHideTimer = 0.3f;
    }
    // A body of " " is the locked branch's own mark, so a locked tooltip stays locked across ticks
    // while it fades.
    bool locked = tooltipBody->GetText() == " ";
    if (hovered && !hovered->GetTooltipTitle().IsEmpty() && screen != kScreenStartAgain && menu.GetProfile(0))
    {
        locked = false;
        const int entry = menu.EntryTooltip(*hovered);
        // Elements named "medal…", entries for which EntryTooltip returns 1, and, on screen 20,
        // elements it returns a negative value for all show their own title and body.
        const bool ownText =
            hovered->name.Left(5) == "medal" || entry == 1 || (entry < 0 && screen == kScreenHeroes);
        if (ownText)
        {
            tooltipTitle->SetText(hovered->GetTooltipTitle());
            tooltipBody->SetText(hovered->GetTooltipBody());
        }
        else if (entry == 0 || !IsUnlocked(menu, hovered->name))
        {
            tooltipTitle->SetText(menu.Text("GUI_LOCKED"));
            tooltipTitle->FadeColors(0xCFC0C0C0, 0x8F808080, 0.1f);
            tooltipBody->SetText(" ");
            locked = true;
        }
        else
        {
            tooltipTitle->SetText(hovered->GetTooltipTitle());
            // Only mission buttons, the children of the map picture, get a briefing. Hovering one
            // also selects its level.
            if (hovered->GetParentElement() == background)
            {
                menu.SetSelectedLevel(hovered->name);
                tooltipBody->SetText(Briefing(menu, hovered->name));
            }
        }
        if (!locked)
        {
            // Restores the title's normal style after a locked tooltip's grey.
            tooltipTitle->SetStyle(cText::kAlignCentre, tooltipTitle->GetTopColor(), 36.0f, 56.0f, -0.02f,
                                   tooltipTitle->GetBottomColor(), 0.0f);
            tooltipTitle->FadeColors(0xCFFFFFC0, 0xCFFFC080, 0.1f);
            tooltipBody->FadeColors(0xCFFFFFC0, 0xCFFFC080, 0.1f);
            tooltipBox->FadeTo(0xE0FFFFFF, 0.1f);
        }
        tooltipTitle->SetSuspended(false);
        tooltipBody->SetSuspended(false);
    }
    // The tooltip follows the cursor only on the fully zoomed map or on the results, status and
    // heroes screens.
    if (MapZoom >= 1.0f || screen == kScreenResults || screen == kScreenStatus || screen == kScreenHeroes)
        PlaceTooltip(menu, locked);
}

void cCampaignMap::PlaceTooltip(cMenuInterface& menu, bool locked)
{
    const cInterface* root = GetInterface();
    if (!root)
        return;
    const InterfacePoint cursor = root->GetMouse();
    if (locked)
    {
        // Locked: the box and body are transparent, so only the title shows, at 48 right of and 32
        // above the cursor.
        tooltipBox->SetColor(0x00FFFFFF);
        tooltipBody->SetColors(0x00FFFFC0, 0x00FFC080);
        tooltipBox->SetPosition2D(cursor.x + 48.0f, cursor.y - 32.0f);
        return;
    }
    // Example with W = 1600: a cursor at x = 1200 would end at 1760, so the box flips to 1200 -
    // 560 = 640. A cursor at 300 gives 348.
    const float x = cursor.x + 48.0f + kTooltipWidth <= menu.Width() ? cursor.x + 48.0f
                                                                     : cursor.x - kTooltipWidth - 48.0f;
    // The box rises 700 above the cursor but never higher than y = 16; e.g. a cursor at y = 500
    // gives 16.
    tooltipBox->SetPosition2D(x, std::max(16.0f, cursor.y - 700.0f));
}
