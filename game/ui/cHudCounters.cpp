// cHudCounters: building the top bars, counting toward the players' nectar and essence, the bug counters.
#include "game/ui/cHudCounters.h"

#include "game/cGameWorld.h"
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
// The glows turn by spin, which gains kPi for each second of step; the nectar glow takes -spin and
// the essence glow +spin, so the two turn in opposite directions.
constexpr float kPi = 3.14159265358979f;
// These are the top and bottom gradient colours of the nectar and essence digits; the glows'
// tooltip bodies use the same two values as literals.
constexpr uint32_t kCounterTop = 0xFFFFFFC0;
constexpr uint32_t kCounterBottom = 0xFFFFC080;
// Centres of the icons on the bar (nectar, essence) and the glows' size around them. The essence row lies
// right of the column of bug buttons (x 16 to 144 from y 96), which would cover it further left.
constexpr float kNectarCentre[2] = {104.0f, 32.0f};
// Each centre is its icon's build position plus half of its 32-unit size: nectar 88+16, 16+16
// gives 104, 32, and essence 168+16, 96+16 gives 184, 112. PlaceIcon later recentres every icon
// and glow on these points.
constexpr float kEssenceCentre[2] = {184.0f, 112.0f};
// The essence digits start 24 units right of their icon's centre, as the nectar digits at x 128 do
// from 104.
constexpr float kEssenceDigitsX = 208.0f;
// The glows are placed once at this size around the icon centres, so the nectar glow's corner sits
// at 104-48, 32-48 = 56, -16.
constexpr float kGlowSize = 96.0f;
// The bar picture is chosen by side index.
const char* const kSideBars[2] = {"GUI/Main/maingui_top", "GUI/Main/maingui_top_right"};
} // namespace

// Start, Slide and Update use the panel and text pointers that this creates, so it has to run
// first.
void cHudCounters::Build(cGameInterface& display)
{
    for (int side = 0; side < 2; ++side)
        BuildSide(display, side);
}

// The glows, icons and texts are added to the bar, not the display. Their last argument orders
// them: glows 1, icons 2, texts 3. The glows start at 0, 0 and are placed at the end of this
// method.
void cHudCounters::BuildSide(cGameInterface& display, int index)
{
    using namespace HudElements;
    Side& side = sides[index];
    // Both bars start at x 0 and parked at y -250; Slide gives side 1 its x at the right edge.
    side.bar = AddImage(display, Numbered("TopBar", index), kSideBars[index], 0.0f, kParkedY, kBarWidth,
                        256.0f, cGameInterface::kLayerBars);
    ciImagePanel& bar = *side.bar;
    side.nectarGlow = AddImage(bar, Numbered("NectarGlow", index), "GUI/Gizmos/glow_star_01", 0.0f, 0.0f,
                               kGlowSize, kGlowSize, 1);
    side.essenceGlow = AddImage(bar, Numbered("EssenceGlow", index), "GUI/Gizmos/glow_star_01", 0.0f, 0.0f,
                                kGlowSize, kGlowSize, 1);
    side.nectarIcon =
        AddImage(bar, Numbered("NectarIcon", index), "Particles/nectar_01", 88.0f, 16.0f, 32.0f, 32.0f, 2);
    side.essenceIcon =
        AddImage(bar, Numbered("EssenceIcon", index), "Particles/essence_01", 168.0f, 96.0f, 32.0f, 32.0f, 2);
    side.bugIcon =
        AddImage(bar, Numbered("BugIcon", index), "GUI/main/bug_01", 284.0f, 14.0f, 48.0f, 48.0f, 2);
    side.nectar = AddText(bar, Numbered("NectarCounter", index), "menufont_01", 128.0f, 12.0f, 128.0f, 66.0f,
                          0, 40.0f, 40.0f, -0.02f, kCounterTop, kCounterBottom, 3);
    side.essence = AddText(bar, Numbered("EssenceCounter", index), "menufont_01", kEssenceDigitsX, 92.0f,
                           128.0f, 66.0f, 0, 40.0f, 40.0f, -0.02f, kCounterTop, kCounterBottom, 3);
    side.bugs = AddText(bar, Numbered("BugCounter", index), "menufont_01", 336.0f, 12.0f, 192.0f, 66.0f, 0,
                        40.0f, 40.0f, -0.02f, kBugsTop, kBugsBottom, 3);
    // Show overwrites this every tick with the world's count.
    side.bugs->SetText("20/20");
    // The glows receive the mouse, so hovering one shows its tooltip; the additive material is set
    // on part 0 of each glow sprite.
    for (ciImagePanel* glow : {side.nectarGlow, side.essenceGlow})
    {
        glow->GetSprite()->SetPartMaterialByName(0, "SYSTEM/zadditive");
        glow->SetMouseTransparent(false);
        glow->SetTooltipBodyColors(0xFFFFFFC0, 0xFFFFC080);
    }
    side.bugIcon->SetMouseTransparent(false);
    display.SetTooltipIds(*side.nectarGlow, "TOOLTIP_NECTARPOINTS", "TOOLTIP_NECTARPOINTS_DETAILS");
    display.SetTooltipIds(*side.essenceGlow, "TOOLTIP_ESSENCEPOINTS", "TOOLTIP_ESSENCEPOINTS_DETAILS");
    display.SetTooltipIds(*side.bugIcon, "TOOLTIP_CURMAX", "TOOLTIP_CURMAX_DETAILS");
    PlaceIcon(*side.nectarGlow, kGlowSize, kNectarCentre[0], kNectarCentre[1]);
    PlaceIcon(*side.essenceGlow, kGlowSize, kEssenceCentre[0], kEssenceCentre[1]);
}

// The shown values jump to the players' values, capped at 999; a missing player shows 0. Resetting
// countTimer makes the first step come a full 0.1 s after this.
void cHudCounters::Start(cGameInterface& display)
{
    for (int index = 0; index < 2; ++index)
    {
        const cePlayer* player = display.GetPlayer(index);
        sides[index].shownNectar = player ? std::min(player->GetNectarCount(), int32_t(kMaxShown)) : 0;
        sides[index].shownEssence = player ? std::min(player->GetEssenceCount(), int32_t(kMaxShown)) : 0;
        sides[index].nectarPulse = sides[index].essencePulse = kRestPulse;
    }
    countTimer = 0.0f;
}

// Side 0 goes to x 0 and side 1 to screenWidth - 512, for example 1408 on a 1920-wide screen.
void cHudCounters::Slide(int index, bool in, float screenWidth)
{
    ciImagePanel* bar = sides[index & 1].bar;
    const float x = index == 0 ? 0.0f : screenWidth - kBarWidth;
    bar->MoveTo(!in, x, in ? 0.0f : kParkedY, 1.6f, 1.0f);
}

void cHudCounters::Update(cGameInterface& display, float step, bool counting)
{
    spin += step * kPi;
    if (counting)
    {
        countTimer += step;
        // Each whole 0.1 s in countTimer moves both sides one step, with at most 10 steps per
        // tick. The 1e-4 tolerance keeps sums that fall just short from losing a step, such as
        // three steps of 1/30 s adding up to 0.09999.
        for (int steps = 0; countTimer + 1e-4f >= kStepSeconds && steps < 10; ++steps)
        {
            countTimer -= kStepSeconds;
            for (int index = 0; index < 2; ++index)
                Count(display, sides[index], index);
        }
        // Any backlog beyond one step is dropped. For example, a 2.5 s tick runs 10 steps and
        // leaves 1.5, which this cuts to 0.1, so the next tick counts at once instead of catching
        // up.
        countTimer = std::min(countTimer, kStepSeconds);
    }
    // Show runs even while counting is off, so the pulses still relax and the bug counters stay
    // current.
    for (int index = 0; index < 2; ++index)
        Show(sides[index], index, display, step);
}

// One step of each counter toward its player's value.
void cHudCounters::Count(cGameInterface& display, Side& side, int index)
{
    const cePlayer* player = display.GetPlayer(index);
    if (!player)
        return;
    const int32_t nectar = player->GetNectarCount();
    // Nectar rises only while below 999. A real value above 999 leaves the display at 999, and
    // neither branch fires then.
    if (side.shownNectar < nectar && side.shownNectar < kMaxShown)
    {
        ++side.shownNectar;
        side.nectarPulse = kRisePulse;
        display.PlaySound("sfx/nectarcount_03", 0.7f);
    }
    else if (side.shownNectar > nectar)
    {
        // In the menu level the shown nectar drops straight to the real value, with no pulse or
        // sound.
        if (display.IsMenuLevel())
        {
            side.shownNectar = nectar;
        }
        else
        {
            --side.shownNectar;
            side.nectarPulse = kFallPulse;
            display.PlaySound("sfx/nectarcount_03", 0.6f, 0.5f);
        }
    }
    // Essence has no falling branch, so a lower real essence stays shown at the higher value until
    // the next Start.
    if (side.shownEssence < player->GetEssenceCount() && side.shownEssence < kMaxShown)
    {
        ++side.shownEssence;
        side.essencePulse = kRisePulse;
        display.PlaySound("sfx/essencecount_01", 0.7f);
    }
}

void cHudCounters::Show(Side& side, int index, cGameInterface& display, float step)
{
    // In two-player games the essence icon, glow and digits are suspended every tick.
    const bool essenceShown = !display.IsTwoPlayer();
    for (ciImagePanel* part : {side.essenceIcon, side.essenceGlow})
        part->SetSuspended(!essenceShown);
    side.essence->SetSuspended(!essenceShown);
    side.nectarGlow->SetRotation(-spin);
    side.essenceGlow->SetRotation(spin);
    // The pulses relax toward their rest size.
    side.nectarPulse += 2.0f * step * (kRestPulse - side.nectarPulse);
    // For example, with a 0.05 s step a pulse of 48 becomes 48 + 0.1*(32-48) = 46.4.
    side.essencePulse += 2.0f * step * (kRestPulse - side.essencePulse);
    PlaceIcon(*side.nectarIcon, side.nectarPulse, kNectarCentre[0], kNectarCentre[1]);
    PlaceIcon(*side.essenceIcon, side.essencePulse, kEssenceCentre[0], kEssenceCentre[1]);
    // Both numbers are rewritten every tick, whether or not they changed.
    side.nectar->SetText(cString::Format("%d", side.shownNectar));
    side.essence->SetText(cString::Format("%d", side.shownEssence));
    const cGameWorld* world = display.GetWorld();
    // Without a world the counter reads 0.
    const int bugs = world ? world->GetBugCount(index) : 0;
    side.bugs->SetText(cString::Format("%d/%d", bugs, cGameInterface::kMaxBugs));
    const bool full = bugs >= cGameInterface::kMaxBugs;
    // The colours change only when the full state flips; that state is read back from the current
    // top colour, so no extra field is needed.
    if (full != (side.bugs->GetTopColor() == kFullTop))
    {
        side.bugs->SetColors(full ? kFullTop : kBugsTop, full ? kFullBottom : kBugsBottom);
        side.bugIcon->SetColor(full ? 0xFFFF8080 : 0xFFFFFFFF);
    }
}

// The size is rounded to quarter units, and the icon is left alone when nothing changed. For
// example, pulse 46.4 becomes round(185.6)/4 = 46.5, so the nectar icon goes to 104-23.25,
// 32-23.25 = 80.75, 8.75.
void cHudCounters::PlaceIcon(ciImagePanel& icon, float pulse, float centreX, float centreY)
{
    const float size = std::round(pulse * 4.0f) / 4.0f;
    const InterfacePoint at{centreX - size / 2.0f, centreY - size / 2.0f};
    if (icon.GetSize() == InterfacePoint{size, size} && icon.GetPosition2D() == at)
        return;
    icon.SetPosition2D(at.x, at.y);
    icon.SetSize(size, size);
}
