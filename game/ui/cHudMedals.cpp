// cHudMedals: earning, restoring and announcing the medals of a mission.
#include "game/ui/cHudMedals.h"

#include "base/cConsole.h"
#include "game/mission/MedalRules.h"
#include "game/ui/HudElements.h"
#include "game/ui/cGameInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>

namespace
{
constexpr float kSmall = 56.0f;
constexpr float kLarge = 256.0f;
// At full scale the picture's top is at y 160. During the shrink the top moves toward 0 with the
// scale.
constexpr float kTopY = 160.0f;
} // namespace

// The picture has no image and the texts are 1 unit wide until Announce fills them; Hide leaves
// all three invisible with no announcement running.
void cHudMedals::Build(cInterfaceObject& display)
{
    using namespace HudElements;
    picture =
        AddImage(display, "MedalPicture", nullptr, 0.0f, kTopY, kLarge, kLarge, cGameInterface::kLayerMedal);
    medalName = AddText(display, "MedalName", "menufont_01", 0.0f, kTopY + kLarge, 1.0f, 64.0f, 1, 48.0f,
                        56.0f, -0.02f, 0xFFFFFFC0, 0x80FFC080, cGameInterface::kLayerMedal);
    cause = AddText(display, "MedalCause", "menufont_02", 0.0f, kTopY + kLarge + 64.0f, 1.0f, 48.0f, 1, 28.0f,
                    36.0f, 0.0f, 0xFFFFFFC0, 0x80FFC080, cGameInterface::kLayerMedal);
    Hide();
}

void cHudMedals::Clear()
{
    earned.fill(false);
    shown.fill(false);
    Hide();
}

void cHudMedals::Hide()
{
    timer = 0.0f;
    picture->SetSuspended(true);
    medalName->SetSuspended(true);
    cause->SetSuspended(true);
}

// Out-of-range medals are ignored. Any state other than 1 or 2 clears both flags.
void cHudMedals::Restore(int medal, int state)
{
    if (medal < 0 || medal >= kMedals)
        return;
    earned[size_t(medal)] = state == 1 || state == 2;
    shown[size_t(medal)] = state == 2;
}

// This only marks the medal earned; Update announces it later.
bool cHudMedals::Earn(int medal)
{
    if (medal < 0 || medal >= kMedals || earned[size_t(medal)])
        return false;
    earned[size_t(medal)] = true;
    return true;
}

bool cHudMedals::HasEarned(int medal) const
{
    return medal >= 0 && medal < kMedals && earned[size_t(medal)];
}

// This uses the same encoding as Restore, so State's result can be fed back to Restore unchanged.
int cHudMedals::State(int medal) const
{
    if (!HasEarned(medal))
        return 0;
    return shown[size_t(medal)] ? 2 : 1;
}

void cHudMedals::Update(cGameInterface& display, float step, bool fast, bool mayAnnounce)
{
    if (timer > 0.0f)
    {
        // With fast set, an announcement runs out in 5 s of step. A remainder of 1e-4 or less
        // counts as finished.
        timer -= fast ? 2.0f * step : step;
        if (timer > 1e-4f)
        {
            Animate();
            return;
        }
        // The next medal follows in the same tick, so that announcements come ten seconds apart.
        Hide();
    }
    if (!mayAnnounce)
        return;
    // Medals are announced by lowest index first, one per call.
    for (int medal = 0; medal < kMedals; ++medal)
    {
        if (earned[size_t(medal)] && !shown[size_t(medal)])
        {
            Announce(display, medal);
            return;
        }
    }
}

// The medal is marked shown before anything else, so Update never announces it twice. Animate runs
// at once, so the first frame already has the grown-in size and fade and not the last medal's
// layout.
void cHudMedals::Announce(cGameInterface& display, int medal)
{
    shown[size_t(medal)] = true;
    timer = kSeconds;
    const cString number = MedalRules::Number(medal);
    picture->SetImage("GUI/main/medal_gold_" + number);
    medalName->SetText(display.Text("MEDAL_NAME_" + number));
    cause->SetText(display.Text("MEDAL_CAUSE_" + number));
    const float width = display.ScreenWidth();
    medalName->SetSize(width, 64.0f);
    cause->SetSize(width, 48.0f);
    for (cInterfaceObject* part :
         {static_cast<cInterfaceObject*>(picture), static_cast<cInterfaceObject*>(medalName),
          static_cast<cInterfaceObject*>(cause)})
        part->SetSuspended(false);
    display.PlaySound("sfx/medal_04", 1.0f);
    ConsolePrint(cString::Format("Medal: %d", medal));
    Animate();
}

// Grows from 56 to 256 units and fades in over the first 1.5 s, stays, then shrinks toward the top and
// fades out over the last 2 s; the texts fade with it.
void cHudMedals::Animate()
{
    // For example, timer 9.25 gives elapsed 0.75, scale 0.5 and size 56 + 200*0.5 = 156. Timer 1
    // gives scale 0.5 and a top of 80.
    const float elapsed = kSeconds - timer;
    float scale = 1.0f;
    if (elapsed < kGrowSeconds)
        scale = elapsed / kGrowSeconds;
    else if (timer < kShrinkSeconds)
        scale = timer / kShrinkSeconds;
    scale = std::clamp(scale, 0.0f, 1.0f);
    const float size = kSmall + (kLarge - kSmall) * scale;
    const cInterfaceObject* display = picture->GetParentElement();
    // Without a parent the centre becomes size/2, which puts the picture at x 0.
    const float centreX = display ? display->GetSize().x / 2.0f : size / 2.0f;
    const float top = timer < kShrinkSeconds ? kTopY * scale : kTopY;
    picture->SetPosition2D(centreX - size / 2.0f, top);
    picture->SetSize(size, size);
    // The scale sets the top byte of each colour. The name and cause bottoms reach at most 128 in
    // that byte.
    const uint32_t alpha = uint32_t(255.0f * scale) << 24;
    picture->SetColor(alpha | 0x00FFFFFFu);
    medalName->SetColors((uint32_t(255.0f * scale) << 24) | 0x00FFFFC0u,
                         (uint32_t(128.0f * scale) << 24) | 0x00FFC080u);
    cause->SetColors((uint32_t(255.0f * scale) << 24) | 0x00FFFFC0u,
                     (uint32_t(128.0f * scale) << 24) | 0x00FFC080u);
    // The texts follow under the picture; they stay at x 0 because Announce made them screen-wide.
    medalName->SetPosition2D(0.0f, top + size);
    cause->SetPosition2D(0.0f, top + size + 64.0f);
}
