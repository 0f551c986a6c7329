// cHudHives: building the hive panels, following the strengths, the bars' colours and the low-strength flash.
#include "game/ui/cHudHives.h"

#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "game/ui/HudElements.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cSprite.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this strength the frame and percentage take the alarm colour in flash phases, scaled from
// nothing at 0.4 to full at 0.
constexpr float kLowStrength = 0.4f;
// The bar's slot in its panel: the own hive's from x 96, the enemy's from x 36 (its bar grows from 274).
constexpr float kOwnSlotX = 96.0f;
constexpr float kEnemySlotX = 36.0f;
constexpr float kSlotY = 68.0f;
constexpr float kPanelWidth = 512.0f;
constexpr float kPanelHeight = 128.0f;
// The enemy panel's x is screenWidth minus this, for example 1564 on a 1920-wide screen.
constexpr float kEnemyPanelInset = 356.0f;

// The result is -1 without a player or with a non-positive maximum. Otherwise it is hit points
// over 10, whatever the maximum: 7.5 hit points give 0.75, shown as 75%.
float PlayerStrength(const cePlayer* player)
{
    if (!player || player->GetMaxHitPoints() <= 0.0f)
        return -1.0f;
    return player->GetHitPoints() / 10.0f;
}
} // namespace

// BuildHive makes both panels receive the mouse, so these tooltips work.
void cHudHives::Build(cGameInterface& display)
{
    BuildHive(display, own, false);
    BuildHive(display, enemy, true);
    display.SetTooltipIds(*own.panel, "TOOLTIP_HIVESTATUS", "TOOLTIP_HIVESTATUS_DETAILS");
    display.SetTooltipIds(*enemy.panel, "TOOLTIP_EHIVESTATUS", "TOOLTIP_EHIVESTATUS_DETAILS");
}

// Each panel starts suspended and parked below the screen. The frame and the bar use the same
// picture in the same slot, with the frame on layer 1 under the bar on layer 2. The frame keeps
// its full width, while ShowHive resizes the bar.
void cHudHives::BuildHive(cInterfaceObject& display, Hive& hive, bool enemySide)
{
    using namespace HudElements;
    const char* const prefix = enemySide ? "EnemyHive" : "OwnHive";
    hive.panel =
        AddImage(display, cString(prefix) + "Panel",
                 enemySide ? "GUI/Main/maingui_base_small_right" : "GUI/Main/maingui_base_small",
                 enemySide ? 0.0f : -16.0f, kParkedY, kPanelWidth, kPanelHeight, cGameInterface::kLayerBars);
    hive.panel->SetMouseTransparent(false);
    hive.panel->SetSuspended(true);
    const float slotX = enemySide ? kEnemySlotX : kOwnSlotX;
    hive.frame = AddImage(*hive.panel, cString(prefix) + "Frame", "GUI/Main/maingui_basebar_small", slotX,
                          kSlotY, kBarWidth, kBarHeight, 1);
    hive.bar = AddImage(*hive.panel, cString(prefix) + "Bar", "GUI/Main/maingui_basebar_small", slotX, kSlotY,
                        kBarWidth, kBarHeight, 2);
    hive.percent = AddText(*hive.panel, cString(prefix) + "Percent", "menufont_01", slotX, 22.0f, kBarWidth,
                           44.0f, 1, 36.0f, 40.0f, -0.02f, kPercentTop, kPercentBottom, 3);
    hive.frame->SetColor(kFrameColour);
    hive.bar->SetColor(kBarColour);
}

float cHudHives::OwnStrength(cGameInterface& display)
{
    return PlayerStrength(display.GetPlayer(0));
}

// One-player games take the level's value, or -1 when there is no level.
float cHudHives::EnemyStrength(cGameInterface& display)
{
    if (display.IsTwoPlayer())
        return PlayerStrength(display.GetPlayer(1));
    cLevel* level = display.GetLevel();
    return level ? level->EnemyHiveDisplay() : -1.0f;
}

// Starting shown at real means a mission begins with no slide or colour tint.
void cHudHives::Start(cGameInterface& display)
{
    own.shown = own.real = OwnStrength(display);
    enemy.shown = enemy.real = EnemyStrength(display);
}

// The own panel's x of -16 matches its build position. The enemy's panel comes in only when both
// in and enemyShown are set.
void cHudHives::Slide(bool in, bool enemyShown, float screenWidth)
{
    own.panel->MoveTo(!in, -16.0f, in ? kShownY : kParkedY, 1.0f, in ? 4.0f : 0.0f);
    const bool enemyIn = in && enemyShown;
    enemy.panel->MoveTo(!enemyIn, screenWidth - kEnemyPanelInset, enemyIn ? kShownY : kParkedY, 1.0f,
                        enemyIn ? 4.0f : 0.0f);
}

void cHudHives::Update(cGameInterface& display, float step, float animationStep, float blinkClock)
{
    (void)step;
    colourBlind = display.IsColourBlind();
    own.real = OwnStrength(display);
    enemy.real = EnemyStrength(display);
    // Every other quarter-second the frames rest; in the others a low hive flashes.
    const bool flashOn = int(std::floor(blinkClock * 4.0f)) % 2 == 1;
    ShowHive(own, false, animationStep, flashOn);
    ShowHive(enemy, true, animationStep, flashOn);
}

void cHudHives::ShowHive(Hive& hive, bool enemySide, float animationStep, bool flashOn)
{
    // This is an exponential approach, and capping animationStep at 1 keeps it from overshooting.
    // For example, shown 1 and real 0.5 with step 0.1 gives 0.95.
    hive.shown += std::min(animationStep, 1.0f) * (hive.real - hive.shown);
    const float shown = hive.shown;
    // The +0.1 keeps values stored just below a whole percent from truncating down: 0.7f*100 is
    // 69.99998, and adding 0.1 makes it read 70.
    hive.percent->SetText(cString::Format("%d%%", int(100.0f * shown + 0.1f)));
    // The drawn part of the bar and of its picture: the own hive's left part, the enemy's right part.
    const float fraction = std::clamp(shown, 0.0f, 1.0f);
    const float width = kBarWidth * fraction;
    const float slotX = enemySide ? kEnemySlotX : kOwnSlotX;
    // The enemy bar keeps its right end at 36+238 = 274. At half strength it is 119 wide and
    // starts at 155.
    hive.bar->SetPosition2D(enemySide ? slotX + kBarWidth - width : slotX, kSlotY);
    hive.bar->SetSize(width, kBarHeight);
    // The bar is suspended at zero width, which covers strengths of 0 and below, including -1.
    hive.bar->SetSuspended(width <= 0.0f);
    // The UV rect crops the picture to the drawn part instead of squeezing the whole picture into
    // it.
    if (enemySide)
        hive.bar->GetSprite()->SetUVRect(1.0f - fraction, 0.0f, 1.0f, 1.0f);
    else
        hive.bar->GetSprite()->SetUVRect(0.0f, 0.0f, fraction, 1.0f);
    // Moving, the bar and the percentage turn toward red (falling) or green (rising).
    const float moving = std::min(1.0f, 5.0f * std::fabs(shown - hive.real));
    const bool falling = hive.real < shown;
    using HudElements::SideColour;
    hive.bar->SetColor(HudElements::Mix(
        kBarColour, SideColour(falling ? kFallingColour : kRisingColour, colourBlind), moving));
    uint32_t bottom = HudElements::Mix(kPercentBottom,
                                       SideColour(falling ? 0xC0FF0000u : 0xC020FF20u, colourBlind), moving);
    uint32_t frame = kFrameColour;
    if (flashOn && shown < kLowStrength)
    {
        const float alarm = (kLowStrength - shown) / kLowStrength;
        frame = HudElements::Mix(kFrameColour, kAlarmColour, alarm);
        bottom = HudElements::Mix(kPercentBottom, kAlarmColour, alarm);
    }
    // Both colours are set every tick, so when the phase goes off or the strength recovers the
    // flash ends by itself.
    hive.frame->SetColor(frame);
    hive.percent->SetColors(kPercentTop, bottom);
}
