// ciBugButton: the bug button's parts, its state at each layout and what a click on it does.
#include "game/ui/ciBugButton.h"

#include "base/TrackedAllocator.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/mission/cePlayer.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "game/ui/cBugSlots.h"
#include "game/ui/cGameInterface.h"
#include "script/cInterpreter.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The price text's upper and lower colours, set in Build and set again by LayoutNormal after
// LayoutWaiting has turned the text red or grey.
constexpr uint32_t kPriceTop = 0xFFFFFFC0;
constexpr uint32_t kPriceBottom = 0xFFFFC080;

// Puts alpha times fade, truncated and held within 0..255, in the top byte over the colour's low
// 24 bits; a fade of 0.5 with alpha 192 gives a top byte of 0x60, and with alpha 255 gives 0x7F.
uint32_t WithFade(uint32_t rgb, float fade, float alpha)
{
    return (uint32_t(std::clamp(alpha * fade, 0.0f, 255.0f)) << 24) | (rgb & 0x00FFFFFF);
}

// Catalogue roles hide the price and press as push buttons, and all but the hero fade in during
// Update.
bool IsCatalogue(int role)
{
    return role == ciBugButton::kRoleLocked || role == ciBugButton::kRoleRescued ||
           role == ciBugButton::kRoleUnlocked || role == ciBugButton::kRoleHero;
}
} // namespace

// Only the low bit of side is kept, so 2 becomes side 0 and 3 becomes side 1.
ciBugButton::ciBugButton(cGameInterface* display, int side) : Display(display), Side(side & 1)
{
    className = "BUTTON";
    // With no display, Game stays null until SetGame is called.
    Game = display ? display->GetGame() : nullptr;
    Setup(cString(), "menufont_01", 32.0f, kLookImage, kRadio, 0xFFC0C0FF, 0xFFC0C0C0, 0.0f);
    SetMouseTransparent(false);
    saveEnabled = false;
}

// Must run before the first Layout, since every layout path dereferences the picture, price bar,
// price text or key label created here.
void ciBugButton::Build(const cString& keyName, const cString& priceName)
{
    using namespace HudElements;
    CreateModels();
    SetImage(kCircle);
    SetSize(kSize, kSize);
    Picture = AddImage(*this, "Picture", nullptr, 0.0f, 0.0f, kSize, kSize, 1);
    PriceBar = AddImage(*this, "PriceBar", "GUI/main/maingui_bar", 15.0f, 88.0f, 128.0f, 32.0f, 2);
    // The icon and price text are added to the price bar rather than the button, so ShowPrice
    // suspends or resumes only the bar.
    PriceIcon = AddImage(*PriceBar, "PriceIcon", "Particles/nectar_01", 16.0f, 4.0f, 20.0f, 20.0f, 1);
    PriceText = AddText(*PriceBar, priceName, "menufont_01", 28.0f, -4.0f, 64.0f, 64.0f, cText::kAlignCentre,
                        48.0f, 32.0f, -0.05f, kPriceTop, kPriceBottom, 2);
    KeyLabel = AddText(*this, keyName, "menufont_01", -2.0f, 8.0f, 120.0f, 64.0f, cText::kAlignCentre, 32.0f,
                       32.0f, 0.0f, 0xFFC0C0FF, 0xFF80C0FF, 3);
    Dirty = true;
}

// ---- The class, role and fade ----

void ciBugButton::SetBugClass(ceBugInfo* info)
{
    BugClass = info;
    // LayoutWaiting and LayoutEmpty overwrite this title, while LayoutNormal leaves it as is.
    SetTooltipTitle(info ? Text(info->GetStringProperty("NameText")) : cString());
    Dirty = true;
}

void ciBugButton::SetRole(int role)
{
    Role = role;
    Dirty = true;
}

void ciBugButton::SetFade(float fade)
{
    // Held within 0..1 because WithFade multiplies alpha by it.
    Fade = std::clamp(fade, 0.0f, 1.0f);
    Dirty = true;
}

void ciBugButton::SetKeyText(const cString& key)
{
    // An unchanged key leaves Dirty as it was.
    if (key == KeyText)
        return;
    KeyText = key;
    Dirty = true;
}

void ciBugButton::Update(float step, float animationStep)
{
    // Catalogue entries other than the hero fade in by step per update until 1; from 0 with steps
    // of 0.25 an entry is fully shown after four updates.
    if (IsCatalogue(Role) && Role != kRoleHero && Fade < 1.0f)
    {
        Fade = std::min(Fade + step, 1.0f);
        Dirty = true;
    }
    cButton::Update(step, animationStep);
}

// ---- What the state reads ----

cString ciBugButton::Text(const cString& id) const
{
    if (Display)
        return Display->Text(id);
    // Without a display the interpreter's text is used, and the id itself when there is no
    // interpreter or its text is empty.
    cInterpreter* interpreter = cInterpreter::Get();
    const cString text = interpreter ? interpreter->GetText(id) : cString();
    return text.IsEmpty() ? id : text;
}

int ciBugButton::BugCount() const
{
    const cGameWorld* world = Display ? Display->GetWorld() : nullptr;
    // No display or no world counts as zero bugs.
    return world ? world->GetBugCount(Side) : 0;
}

ciBugButton::eWaiting ciBugButton::WaitingReason() const
{
    // The reasons are tried in order, so a side at 20 or more bugs reports too many bugs even when
    // it also lacks nectar or is reloading.
    if (BugCount() >= kMaxBugs)
        return kWaitTooManyBugs;
    const cePlayer* player = Display ? Display->GetPlayer(Side) : nullptr;
    // A side with no player counts as unable to pay; BugClass must be set here, which IsLive and
    // Layout check before calling.
    if (!player || !player->CanAfford(BugClass->GetPrice()))
        return kWaitNectar;
    if (!BugClass->IsReady())
        return kWaitReload;
    return kWaitNone;
}

bool ciBugButton::IsLive() const
{
    // The short-circuit keeps WaitingReason from running without a class or outside the buying
    // role.
    return BugClass && Role == kRoleBuy && WaitingReason() == kWaitNone;
}

// ---- Layout ----

void ciBugButton::Layout()
{
    // No class or the hidden role gives the empty look; a buying button that cannot buy, or a
    // taken choice, waits; every other role with a class gets the normal look, so a buying button
    // of a side with 20 bugs waits.
    if (!BugClass || Role == kRoleHidden)
        LayoutEmpty();
    else if ((Role == kRoleBuy && !IsLive()) || Role == kRoleTaken)
        LayoutWaiting();
    else
        LayoutNormal();
    cButton::Layout();
}

void ciBugButton::ShowPicture(float scale, uint32_t colour)
{
    // The picture is scaled about the button's centre: scale 0.75 gives 96 pixels at an offset of
    // 16 on both axes.
    const float size = kSize * scale;
    // A picture is looked up (and loaded) only when it changes.
    const cString image = BugClass->GetStringProperty("ButtonImage");
    if (image != shownImage)
    {
        Picture->SetImage(image);
        shownImage = image;
    }
    Picture->SetPosition2D((kSize - size) / 2.0f, (kSize - size) / 2.0f);
    Picture->SetSize(size, size);
    Picture->SetColor(colour);
    Picture->SetSuspended(false);
}

void ciBugButton::ShowPrice(bool shown)
{
    // The price text is rewritten from the class's price only when the bar is shown.
    PriceBar->SetSuspended(!shown);
    if (shown)
        PriceText->SetText(cString::Format("%d", int(BugClass->GetPrice())));
}

// Live, a choice, a filled slot or a catalogue entry: the class at full size and its texts.
void ciBugButton::LayoutNormal()
{
    SetEnabled(true);
    SetTooltipTitleColors(kTitleTop, kTitleBottom);
    SetTooltipBodyColors(kTitleTop, kTitleBottom);
    const cString stats = Text(BugClass->GetStringProperty("StatText"));
    // Rescued, unlocked and hero entries show the description, then a blank line and the stats;
    // every other role shows the stats alone.
    const bool described = Role == kRoleRescued || Role == kRoleUnlocked || Role == kRoleHero;
    SetTooltipBody(described ? Text(BugClass->GetStringProperty("DescText")) + "\n\n#Ca" + stats : stats);
    KeyLabel->SetText(KeyText);
    KeyLabel->SetSuspended(false);
    // Restores the price text's style and colours, which LayoutWaiting may have turned red or
    // grey.
    PriceText->SetStyle(cText::kAlignCentre, kPriceTop, 48.0f, 34.0f, -0.05f, kPriceBottom, 0.0f);
    PriceBar->SetColor(0xFFFFFFFF);
    // The picture colour of an idle button that is not a locked, rescued or unlocked entry; the
    // price bar is dimmed too in that case.
    uint32_t colour = 0xC0C0C0C0;
    // Cleared first because only rescued, unlocked and locked entries get a tint.
    SetImageTint(0);
    if (Role == kRoleRescued || Role == kRoleUnlocked || Role == kRoleLocked)
    {
        // A rescued entry at Fade 0.5 gets colour 0x7FFFFFFF and tint 0x60FFFFFF.
        const uint32_t rgb = Role == kRoleRescued ? 0xFFFFFF : Role == kRoleUnlocked ? 0xC0C0C0 : 0x202020;
        const uint32_t tint = Role == kRoleRescued ? 0xFFFFFF : Role == kRoleUnlocked ? 0x404040 : 0x202020;
        colour = WithFade(rgb, Fade, 255.0f);
        SetImageTint(WithFade(tint, Fade, 192.0f));
    }
    else if (IsHeld() || IsChecked())
        colour = 0xFFFFFFFF;
    else if (IsHovered())
        colour = 0xFFC0C0C0;
    else
        PriceBar->SetColor(0xC0808080);
    ShowPicture(1.0f, colour);
    // Locked entries show "?"; the empty caption of every other role also clears a countdown left
    // by LayoutWaiting.
    SetCaption(Role == kRoleLocked ? "?" : "");
    const bool catalogue = IsCatalogue(Role);
    // Catalogue entries show no price and act as push buttons; the rest show their price and act
    // as radio buttons.
    ShowPrice(!catalogue);
    SetBehaviour(catalogue ? kPush : kRadio);
}

// A buying button that cannot buy now, or a choice already taken: greyed, the reload counted down.
void ciBugButton::LayoutWaiting()
{
    SetEnabled(false);
    SetImageTint(0);
    const float remaining = BugClass->GetReloadRemaining();
    // The countdown drops the fraction and adds one, so 2.3 seconds left shows 3, 0.4 shows 1 and
    // exactly 2.0 shows 3; nothing left shows no caption.
    SetCaption(remaining > 0.0f ? HudElements::Clock(int(remaining + 1.0f)) : cString());
    SetTooltipTitleColors(kWaitTop, kWaitBottom);
    SetTooltipBody(cString());
    KeyLabel->SetText(KeyText);
    KeyLabel->SetSuspended(false);
    ShowPrice(true);
    // The picture grows from half size to full with the reload; a progress of 0.5 gives scale
    // 0.75.
    const float scale = 0.5f + 0.5f * BugClass->ReloadProgress();
    // A taken choice skips WaitingReason and takes the grey path below.
    const eWaiting reason = Role == kRoleTaken ? kWaitReload : WaitingReason();
    // Waits for the bug count or nectar colour the price and bar red; reload and taken waits are
    // grey.
    if (reason == kWaitTooManyBugs || reason == kWaitNectar)
    {
        PriceText->SetColors(0xFFFF8080, 0xFF804040);
        PriceBar->SetColor(0xFFFF4040);
        ShowPicture(scale, 0xC0C08080);
        SetTooltipTitle(Text(reason == kWaitTooManyBugs ? "TOOLTIP_TOOMANYBUGS" : "TOOLTIP_NEEDMORENECTAR"));
        return;
    }
    PriceText->SetColors(0xFF808080, 0xFF404040);
    PriceBar->SetColor(0xFF808080);
    if (Role == kRoleTaken)
    {
        ShowPicture(scale, 0xC0404040);
        SetTooltipTitle(cString());
        return;
    }
    ShowPicture(scale, 0xC08080C0);
    SetTooltipTitle(Text("TOOLTIP_WAITRELOAD"));
}

void ciBugButton::LayoutEmpty()
{
    Picture->SetSuspended(true);
    KeyLabel->SetSuspended(true);
    PriceBar->SetSuspended(true);
    SetTooltipTitle(cString());
    SetTooltipBody(cString());
    SetCaption(cString());
    SetEnabled(false);
    // The hidden role and the missing class differ only in this tint.
    SetImageTint(Role == kRoleHidden ? 0x00010101 : 0);
}

// ---- Clicks ----

void ciBugButton::OnClick(int button)
{
    // Slots exist only with a display; the choice and slot cases use them.
    cBugSlots* slots = Display ? &Display->GetSlots() : nullptr;
    // With a display, a click acts only while it has a world; without one, only when a game is
    // set.
    const bool inWorld = Display ? Display->GetWorld() != nullptr : Game != nullptr;
    if (BugClass && inWorld)
    {
        switch (Role)
        {
        case kRoleBuy:
            if (cePlayer* player = Display->GetPlayer(Side))
                player->SetSelectedBugClass(BugClass);
            break;
        case kRoleChoice:
            // The class moves to the side's first free slot, which becomes a filled slot, and this
            // choice becomes taken; with no free slot nothing changes.
            if (ciBugButton* slot = slots->FirstFreeSlot(Side))
            {
                slot->SetBugClass(BugClass);
                slot->SetRole(kRoleSlot);
                SetRole(kRoleTaken);
            }
            break;
        case kRoleSlot:
            // A filled slot clears itself and frees its matching choice again, except that a class
            // named "ant" stays.
            if (BugClass->GetBugClassName() != "ant")
            {
                if (ciBugButton* choice = slots->ChoiceOf(Side, *BugClass))
                    choice->SetRole(kRoleChoice);
                SetBugClass(nullptr);
            }
            break;
        case kRoleHero:
            // The class is unlocked in profile 0 only when a game and its profile exist, but the
            // button is hidden either way.
            if (cProfile* profile = Game ? Game->GetProfile(0) : nullptr)
                profile->UnlockBug(BugClass->GetBugClassName());
            SetRole(kRoleHidden);
            break;
        default:
            break;
        }
    }
    // The base click always runs, also when the role did nothing or there is no class.
    cButton::OnClick(button);
}
