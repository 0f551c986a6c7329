// cBugSlots: building the slots and the choice screen, ordering classes by priority, filling the slots of a
// mission, the random sets, the slides of each mode and the keyboard player's presses.
#include "game/ui/cBugSlots.h"

#include "base/TrackedAllocator.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cGameWorld.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"
#include "game/ui/HudElements.h"
#include "game/ui/cGameInterface.h"
#include "game/ui/ciBugButton.h"
#include "ui/cButton.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>

namespace
{
constexpr float kSlotX = 16.0f;
// Side 1's slots stand at screenWidth - 136, mirroring side 0's at x 16.
constexpr float kSlotInset = 136.0f;
constexpr float kSlotTop = 96.0f;
constexpr float kRowHeight = 120.0f;
constexpr float kColumnWidth = 112.0f;
constexpr float kGridX = 256.0f;
constexpr float kGridY = 336.0f;
constexpr float kGridInsetRight = 709.0f; // 738 less the 29 of the right grid's offset
constexpr float kPanelMargin = 40.0f;
constexpr float kPanelTop = 232.0f;
constexpr float kStartY = 816.0f;
// This is the same length as the mode step from entering the choice screen to showing it, so the
// grid, panels and start buttons begin sliding as ShowChoice starts its fades.
constexpr float kChoiceDelay = 3.5f;

// A full-screen element that only holds others.
cInterfaceObject* AddHolder(cInterfaceObject& parent, const cString& holderName, int key)
{
    // The holder takes the parent's size only at creation. cBugSlots::Update resizes it to the
    // screen width every tick.
    cInterfaceObject* holder = QNEW cInterfaceObject;
    holder->SetName(holderName);
    holder->sortKey = key;
    holder->saveEnabled = false;
    holder->SetSize(parent.GetSize().x, parent.GetSize().y);
    parent.AddChild(holder);
    return holder;
}

float GridX(int side, int column, float screenWidth)
{
    // Side 0's grid starts at x 256; side 1's starts 709 left of the right edge. Example: with a
    // width of 1920, side 1's column 0 is at 1211 and column 3 at 1547.
    const float left = side == 0 ? kGridX : screenWidth - kGridInsetRight;
    return left + kColumnWidth * float(column);
}

cString Letter(int index)
{
    // Index 0 gives "A". The 24 choices get "A" to "X", while OnKey presses only "A" to "S".
    const char letter[2] = {char('A' + index), 0};
    return letter;
}
} // namespace

// ---- Building ----

void cBugSlots::Build(cGameInterface& display)
{
    // The screen holder must exist before BuildSide, which adds panels, titles, grids and start
    // buttons to it.
    screen = AddHolder(display, "ChoiceScreen", cGameInterface::kLayerChoice);
    for (int side = 0; side < 2; ++side)
        BuildSide(display, side);
    // The hint is parked below the screen, 1 wide, until LayoutChoice sets its text and width.
    spaceHint = HudElements::AddText(*screen, "SpaceHint", "menufont_02", 0.0f, kParkedY, 1.0f, 48.0f,
                                     cText::kAlignCentre, 28.0f, 34.0f, 0.0f, 0xCFFFFFC0, 0xCFFFC080, 4);
    // Clear runs last because it touches every slot, choice and start button that BuildSide
    // created.
    Clear();
}

void cBugSlots::BuildSide(cGameInterface& display, int side)
{
    using namespace HudElements;
    columns[side] = AddHolder(display, Numbered("SlotColumn", side), cGameInterface::kLayerButtons);
    for (int k = 0; k < kSlots; ++k)
    {
        ciBugButton* slot = QNEW ciBugButton(&display, side);
        slot->SetName(cString::Format("Bug%d_%d", side, k));
        slot->SetHandler(&display);
        columns[side]->AddChild(slot);
        slot->Build(cString::Format("Key%d_%d", side, k), cString::Format("Price%d_%d", side, k));
        // Slots start off screen: side 0 at -192 left of the edge, side 1 at x 2000.
        slot->SetPosition2D(side == 0 ? -192.0f : 2000.0f, kSlotTop + kRowHeight * float(k));
        slots[side].push_back(slot);
    }
    // The panel, title and name all wait at kParkedY, below the interface's height, until
    // LayoutChoice places them.
    panels[side] = AddImage(*screen, Numbered("ChoicePanel", side), "GUI/Menu/menu_briefing_panel", 0.0f,
                            kParkedY, 512.0f, 1024.0f, 1);
    titles[side] = AddText(*screen, Numbered("ChoiceTitle", side), "menufont_01", 0.0f, kParkedY, 512.0f,
                           72.0f, cText::kAlignCentre, 40.0f, 48.0f, -0.02f, 0x00FFFFC0, 0x00FFC080, 2);
    names[side] = AddText(*screen, Numbered("ChoiceName", side), "menufont_01", 0.0f, kParkedY, 512.0f, 48.0f,
                          cText::kAlignCentre, 32.0f, 36.0f, -0.02f, side == 0 ? 0xFFA0FFFF : 0xFFFFFFA0,
                          side == 0 ? 0xFF2040FF : 0xFFFF4020, 2);
    grids[side] = AddHolder(*screen, Numbered("ChoiceGrid", side), 3);
    for (int i = 0; i < kChoices; ++i)
    {
        ciBugButton* choice = QNEW ciBugButton(&display, side);
        choice->SetName(cString::Format("Choice%d_%d", side, i));
        choice->SetHandler(&display);
        grids[side]->AddChild(choice);
        choice->Build(cString::Format("ChoiceKey%d_%d", side, i),
                      cString::Format("ChoicePrice%d_%d", side, i));
        // Each grid button gets the choice role from the start, so Clear and AddChoice keep a role
        // it already has.
        choice->SetRole(ciBugButton::kRoleChoice);
        choices[side].push_back(choice);
    }
    cButton* start = QNEW cButton;
    start->SetName(Numbered("Start", side));
    start->sortKey = 4;
    start->saveEnabled = false;
    start->SetMouseTransparent(false);
    start->SetHandler(&display);
    // Push behaviour holds until LayoutChoice switches two-player games to toggle.
    start->Setup(cString(), "menufont_01", 36.0f, cButton::kLookImage, cButton::kPush, 0xFFC0C0FF, 0xFFFFFFC0,
                 -0.02f);
    start->CreateModels();
    start->SetSize(256.0f, 64.0f);
    start->SetImage("GUI/menu/menu_button_small");
    start->SetPosition2D(GridX(side, 3, display.ScreenWidth()), kParkedY);
    // The start button waits suspended at column 3 of its side's grid, under the grid's last row.
    start->SetSuspended(true);
    screen->AddChild(start);
    starts[side] = start;
}

// Every button loses its class. Slots go back to buying and unchecked; choices lose their captions
// and are suspended; start buttons are unchecked.
void cBugSlots::Clear()
{
    for (int side = 0; side < 2; ++side)
    {
        for (ciBugButton* slot : slots[side])
        {
            slot->SetBugClass(nullptr);
            slot->SetRole(ciBugButton::kRoleBuy);
            slot->SetChecked(false);
        }
        for (ciBugButton* choice : choices[side])
        {
            choice->SetBugClass(nullptr);
            choice->SetRole(ciBugButton::kRoleChoice);
            choice->SetCaption(cString());
            choice->SetSuspended(true);
        }
        starts[side]->SetChecked(false);
    }
}

// ---- Ordering by priority ----

// Walking up from the last button past the empty ones and those whose priority is not lower, the class
// goes into the last button passed and the ones from there on move down (the last falls out).
ciBugButton* cBugSlots::InsertByPriority(std::vector<ciBugButton*>& buttons, int count, ceBugInfo* info)
{
    // A null class places nothing. Example: priorities 1, 3, 5 in the first three of eight slots,
    // inserting 3: indices 7 to 3 are empty, 5 and 3 are not lower, and 1 stops the walk at 0. The
    // class goes into index 1 and the old 3 and 5 move to 2 and 3.
    if (!info)
        return nullptr;
    const float priority = info->GetPriority();
    int at = count - 1;
    while (at >= 0 && (!buttons[size_t(at)]->GetBugClass() ||
                       buttons[size_t(at)]->GetBugClass()->GetPriority() >= priority))
        --at;
    const int target = at + 1;
    // The target equals count when the last button already holds a lower priority (a full list),
    // or when count is 0. Nothing changes and null is returned.
    if (target >= count)
        return nullptr;
    // Shifting runs from the end backwards, so each class is copied before it is overwritten; the
    // class in the last button is dropped.
    for (int index = count - 1; index > target; --index)
        buttons[size_t(index)]->SetBugClass(buttons[size_t(index - 1)]->GetBugClass());
    buttons[size_t(target)]->SetBugClass(info);
    return buttons[size_t(target)];
}

ciBugButton* cBugSlots::AssignToSlot(int side, ceBugInfo* info)
{
    // Side & 1 maps any side number to 0 or 1.
    return InsertByPriority(slots[side & 1], kSlots, info);
}

ciBugButton* cBugSlots::AddChoice(int side, ceBugInfo* info)
{
    std::vector<ciBugButton*>& grid = choices[side & 1];
    ciBugButton* added = InsertByPriority(grid, kChoices, info);
    if (!added)
        return nullptr;
    // The inserted choice and those shifted after it, up to the first empty one, are reset to the
    // choice role. Buttons before the insertion keep their roles.
    const auto from = std::find(grid.begin(), grid.end(), added);
    for (auto moved = from; moved != grid.end() && (*moved)->GetBugClass(); ++moved)
        (*moved)->SetRole(ciBugButton::kRoleChoice);
    return added;
}

ciBugButton* cBugSlots::FirstFreeSlot(int side) const
{
    for (ciBugButton* slot : slots[side & 1])
    {
        if (!slot->GetBugClass())
            return slot;
    }
    return nullptr;
}

ciBugButton* cBugSlots::ChoiceOf(int side, const ceBugInfo& info) const
{
    for (ciBugButton* choice : choices[side & 1])
    {
        // Matching is by class name, not by pointer, so a class of the same name from another list
        // is found.
        if (choice->GetBugClass() && choice->GetBugClass()->GetBugClassName() == info.GetBugClassName())
            return choice;
    }
    return nullptr;
}

// ---- Filling the slots of a mission ----

std::vector<ceBugInfo*> cBugSlots::ClassesOf(const cePlayer* player)
{
    std::vector<ceBugInfo*> classes;
    // A null player yields an empty list. Only children that are ceBugInfo are kept, in child
    // order.
    for (int index = 0; player && index < player->children.Count(); ++index)
    {
        if (ceBugInfo* info = dynamic_cast<ceBugInfo*>(player->children.At(index)))
            classes.push_back(info);
    }
    return classes;
}

void cBugSlots::EmptySlots(int side)
{
    for (ciBugButton* slot : slots[side & 1])
    {
        slot->SetBugClass(nullptr);
        slot->SetRole(ciBugButton::kRoleBuy);
    }
}

bool cBugSlots::Populate(cGameInterface& display)
{
    cLevel* level = display.GetLevel();
    if (!level)
        return false;
    // A restored mission keeps its slots, unless the save names none the player owns.
    if (level->IsRestoring() && FillFromSave(display))
        return false;
    FillFromPlayers(display);
    // Random missions return false: both sides get their set without a choice screen.
    if (level->GetType() == "multirandom")
    {
        DrawRandomSets(display);
        return false;
    }
    bool choosing = false;
    for (int side = 0; side < 2; ++side)
        choosing = OfferChoices(display, side) || choosing;
    return choosing;
}

bool cBugSlots::FillFromSave(cGameInterface& display)
{
    cLevel* level = display.GetLevel();
    cePlayer* player = display.GetPlayer(0);
    bool filled = false;
    // Only side 0's slots are saved and restored. An entry that finds no class or gets no slot is
    // skipped.
    for (int k = 0; player && k < kSlots; ++k)
    {
        ceBugInfo* info = player->FindBugInfo(level->GetStringProperty(cString::Format("Save_Bug%d", k)));
        if (!info || !AssignToSlot(0, info))
            continue;
        // The reload is set only after the class has won a slot.
        info->SetReloadRemaining(level->GetProperty(cString::Format("Save_BugTime%d", k)));
        filled = true;
    }
    return filled;
}

void cBugSlots::FillFromPlayers(cGameInterface& display)
{
    for (int side = 0; side < 2; ++side)
    {
        // Emptying first stops a second fill from keeping classes from an earlier fill. In
        // one-player games GetPlayer(1) is null, so side 1 stays empty.
        EmptySlots(side);
        for (ceBugInfo* info : ClassesOf(display.GetPlayer(side)))
            AssignToSlot(side, info);
    }
}

// A side of nine or more classes chooses: "ant" waits in a slot that cannot be emptied, the others on
// the grid (at most the 19 it lays out).
bool cBugSlots::OfferChoices(cGameInterface& display, int side)
{
    const std::vector<ceBugInfo*> classes = ClassesOf(display.GetPlayer(side));
    // Eight classes or fewer fill the slots directly, with no choosing.
    if (int(classes.size()) <= kSlots)
        return false;
    EmptySlots(side);
    int offered = 0;
    for (ceBugInfo* info : classes)
    {
        if (info->GetBugClassName() == "ant")
        {
            // The slot role keeps "ant" in place while the other classes wait on the grid.
            if (ciBugButton* slot = AssignToSlot(side, info))
                slot->SetRole(ciBugButton::kRoleSlot);
            continue;
        }
        // The cap counts the first 19 non-ant classes in the player's order; priority then sorts
        // them on the grid.
        if (offered < kUsableChoices && AddChoice(side, info))
            ++offered;
    }
    // True even if nothing reached the grid, so the choice screen opens for any side over eight.
    return true;
}

// Both sides the same random set: "ant" first, then classes drawn from side 0's list until eight are
// placed or none is left to place.
void cBugSlots::DrawRandomSets(cGameInterface& display)
{
    const std::vector<ceBugInfo*> own = ClassesOf(display.GetPlayer(0));
    cePlayer* other = display.GetPlayer(1);
    EmptySlots(0);
    EmptySlots(1);
    int placed = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (ceBugInfo* info : ClassesOf(display.GetPlayer(side)))
        {
            // Each side places its own "ant", but only side 0's counts towards the eight.
            if (info->GetBugClassName() == "ant" && AssignToSlot(side, info) && side == 0)
                ++placed;
        }
    }
    // An empty list gives 0 wanted, so the loop below never divides by a zero size.
    const int wanted = std::min(kSlots, int(own.size()));
    uint32_t& seed = display.RandomSeed();
    size_t last = 0;
    while (placed < wanted)
    {
        // The seed lives in the display and is advanced in place, so each draw continues one
        // sequence that wraps at 32 bits.
        seed = seed * 69069u + 1u;
        // The index moves forward by 0 to 254 steps, modulo the list size. Example: last 3, a step
        // of 17 and ten classes give index 0.
        last = (last + (seed >> 1) % 255u) % own.size();
        ceBugInfo* drawn = own[last];
        const bool present =
            std::any_of(slots[0].begin(), slots[0].end(),
                        [&](const ciBugButton* slot) { return slot->GetBugClass() == drawn; });
        // A class already in side 0's slots is drawn again. The loop ends only when placed reaches
        // wanted.
        if (present)
            continue;
        AssignToSlot(0, drawn);
        ++placed;
        // Side 1 receives its own class of the same name, if it has one. Side 1's placements are
        // not counted.
        if (ceBugInfo* twin = other ? other->FindBugInfo(drawn->GetBugClassName()) : nullptr)
            AssignToSlot(1, twin);
    }
}

// ---- Every tick ----

void cBugSlots::Update(cGameInterface& display)
{
    const bool twoPlayer = display.IsTwoPlayer();
    for (int side = 0; side < 2; ++side)
    {
        // The keyboard player's buttons ignore the mouse: only its keys press them.
        const bool keyboard = twoPlayer && side == 0;
        const cePlayer* player = display.GetPlayer(side);
        const bool selecting = player && player->GetSelectedBugClass();
        for (int k = 0; k < kSlots; ++k)
        {
            ciBugButton* slot = slots[side][size_t(k)];
            slot->SetMouseTransparent(keyboard);
            slot->SetKeyText(keyboard ? cString::Format("%d", k + 1) : cString());
            // A buying slot stays checked while it is held or its player still carries a class;
            // otherwise it is released.
            if (!selecting && !slot->IsHeld() && slot->GetRole() == ciBugButton::kRoleBuy &&
                slot->IsChecked())
                slot->SetChecked(false);
            // Every button is marked dirty each tick, so captions, keys and states are drawn
            // again.
            slot->MarkDirty();
        }
        for (int i = 0; i < kChoices; ++i)
        {
            ciBugButton* choice = choices[side][size_t(i)];
            choice->SetMouseTransparent(keyboard);
            choice->SetKeyText(keyboard ? Letter(i) : cString());
            choice->MarkDirty();
        }
        starts[side]->SetMouseTransparent(keyboard);
    }
    const float width = display.ScreenWidth();
    // Every holder follows the screen width every tick, so a changed width moves nothing outside
    // them.
    for (cInterfaceObject* holder : {screen, columns[0], columns[1], grids[0], grids[1]})
        holder->SetSize(width, cInterface::kHeight);
}

// ---- The modes' slides ----

void cBugSlots::Hide(float screenWidth)
{
    for (int k = 0; k < kSlots; ++k)
    {
        const float y = kSlotTop + kRowHeight * float(k);
        // Both columns leave over 0.5 s with no delay: side 0 past the left edge, side 1 72 past
        // the right.
        slots[0][size_t(k)]->MoveTo(false, -192.0f, y, 0.5f, 0.0f);
        slots[1][size_t(k)]->MoveTo(false, screenWidth + 72.0f, y, 0.5f, 0.0f);
    }
    for (int side = 0; side < 2; ++side)
    {
        for (ciBugButton* choice : choices[side])
            choice->MoveTo(true, choice->GetPosition2D().x, kParkedY, 0.5f, 0.0f);
        for (cInterfaceObject* part :
             {static_cast<cInterfaceObject*>(panels[side]), static_cast<cInterfaceObject*>(titles[side]),
              static_cast<cInterfaceObject*>(names[side]), static_cast<cInterfaceObject*>(starts[side])})
            part->MoveTo(true, part->GetPosition2D().x, kParkedY, 0.5f, 0.0f);
    }
    spaceHint->MoveTo(true, 0.0f, kParkedY, 0.5f, 0.0f);
}

void cBugSlots::ShowForPlay(cGameInterface& display, float screenWidth)
{
    const bool twoPlayer = display.IsTwoPlayer();
    for (int k = 0; k < kSlots; ++k)
    {
        const float y = kSlotTop + kRowHeight * float(k);
        // Slots enter one after another: slot k waits 2.6 + 0.2k s, so slot 7 starts at 4.0 s.
        // Side 1's column enters only in two-player games.
        slots[0][size_t(k)]->MoveTo(false, kSlotX, y, 0.5f, 2.6f + 0.2f * float(k));
        slots[1][size_t(k)]->MoveTo(false, twoPlayer ? screenWidth - kSlotInset : screenWidth + 72.0f, y,
                                    0.5f, 2.6f + 0.2f * float(k));
    }
    for (int side = 0; side < 2; ++side)
    {
        // The slots filled on the choice screen buy from now on, none of them selected.
        for (ciBugButton* slot : slots[side])
        {
            // This also turns the "ant" slot role back into buying.
            slot->SetRole(ciBugButton::kRoleBuy);
            slot->SetChecked(false);
        }
        for (ciBugButton* choice : choices[side])
            choice->MoveTo(true, choice->GetPosition2D().x, kParkedY, 0.0f, 0.0f);
        for (cInterfaceObject* part :
             {static_cast<cInterfaceObject*>(panels[side]), static_cast<cInterfaceObject*>(titles[side]),
              static_cast<cInterfaceObject*>(names[side]), static_cast<cInterfaceObject*>(starts[side])})
            part->MoveTo(true, part->GetPosition2D().x, kParkedY, 0.0f, 0.0f);
    }
    spaceHint->MoveTo(true, 0.0f, kParkedY, 0.0f, 0.0f);
}

// The choosing sides' slots in their columns, their grids, panels, titles and start buttons, all sliding
// in once the screen has been entered for 3.5 s.
void cBugSlots::LayoutChoice(cGameInterface& display, float screenWidth)
{
    const bool twoPlayer = display.IsTwoPlayer();
    // In one-player games only side 0 chooses; side 1's column stays off screen.
    for (int side = 0; side < (twoPlayer ? 2 : 1); ++side)
    {
        for (int k = 0; k < kSlots; ++k)
            slots[side][size_t(k)]->MoveTo(false, side == 0 ? kSlotX : screenWidth - kSlotInset,
                                           kSlotTop + kRowHeight * float(k), 0.5f, 0.0f);
        for (int i = 0; i < kChoices; ++i)
        {
            ciBugButton* choice = choices[side][size_t(i)];
            const bool laidOut = i < kUsableChoices && choice->GetBugClass();
            // Each choice starts parked under its own column so its slide is straight up. Example:
            // i 6 is column 2, row 1, so side 0 goes to x 480, y 456.
            choice->SetPosition2D(GridX(side, i % 4, screenWidth), kParkedY);
            if (laidOut)
                choice->MoveTo(false, GridX(side, i % 4, screenWidth), kGridY + kRowHeight * float(i / 4),
                               0.5f, kChoiceDelay);
            else
                choice->SetSuspended(true);
        }
        // The panel begins 40 left of column 0: x 216 for side 0.
        const float panelX = GridX(side, 0, screenWidth) - kPanelMargin;
        panels[side]->SetPosition2D(panelX, kParkedY);
        // The panel starts with a zero top byte, and ShowChoice fades it in.
        panels[side]->SetColor(0x00FFFFFF);
        panels[side]->MoveTo(false, panelX, kPanelTop, 0.5f, kChoiceDelay);
        titles[side]->SetText(display.Text("GUI_CHOOSEBUGS"));
        titles[side]->SetColors(0x00FFFFC0, 0x00FFC080);
        titles[side]->SetPosition2D(panelX, kParkedY);
        titles[side]->MoveTo(false, panelX, kPanelTop + 32.0f, 0.5f, kChoiceDelay);
        names[side]->SetPosition2D(panelX, kParkedY);
        // Names appear only in two-player games, 56 above the panel top at y 176. In one-player
        // games the name stays parked.
        if (twoPlayer)
        {
            const cString control = display.Text(side == 0 ? "GUI_KEYBOARD" : "GUI_MOUSE");
            names[side]->SetText(display.PlayerName(side) + ", " + control);
            names[side]->MoveTo(false, panelX, kPanelTop - 56.0f, 0.5f, kChoiceDelay);
        }
        cButton* start = starts[side];
        // Two players toggle to mark themselves ready, and play starts only when both are checked.
        // A single player's push starts at once.
        start->SetBehaviour(twoPlayer ? cButton::kToggle : cButton::kPush);
        start->SetCaption(display.Text(twoPlayer ? "GUI_READY" : "GUI_START"));
        start->SetChecked(false);
        start->SetPosition2D(GridX(side, 3, screenWidth), kParkedY);
        start->MoveTo(false, GridX(side, 3, screenWidth), kStartY, 0.5f, kChoiceDelay);
    }
    if (twoPlayer)
    {
        spaceHint->SetText(display.Text("GUI_SPACE"));
        spaceHint->SetSize(screenWidth, 48.0f);
        // The hint slides to y 936, below the start buttons.
        spaceHint->MoveTo(false, 0.0f, kStartY + 120.0f, 0.5f, kChoiceDelay);
    }
}

void cBugSlots::ShowChoice()
{
    for (int side = 0; side < 2; ++side)
    {
        // Panels fade over 1 s and titles over 1.5 s, while the slides started by LayoutChoice
        // run.
        panels[side]->FadeTo(0xE0FFFFFF, 1.0f);
        titles[side]->FadeColors(0xCFFFFFC0, 0xCFFFC080, 1.5f);
    }
}

// ---- The keyboard player ----

bool cBugSlots::Press(cGameInterface& display, cButton* button)
{
    // A null, disabled or suspended button, such as an unused choice, plays the refusal sound and
    // does nothing else.
    if (!button || !button->IsEnabled() || button->IsSuspended())
    {
        display.PlaySound(cInterface::kRefusedSound, cInterface::kRefusedVolume);
        return false;
    }
    // Runs the button's own down, up and click handlers in the order a mouse press takes.
    button->OnMouseDown(0);
    button->OnMouseUp(0);
    button->OnClick(0);
    return true;
}

bool cBugSlots::BothReady() const
{
    // True only when both start buttons are checked.
    return starts[0]->IsChecked() && starts[1]->IsChecked();
}

// ---- Saving ----

void cBugSlots::StoreMissionState(cLevel& level) const
{
    // Writes the keys that FillFromSave reads back. An empty slot stores "null" and a reload of 0.
    for (int k = 0; k < kSlots; ++k)
    {
        const ceBugInfo* info = slots[0][size_t(k)]->GetBugClass();
        level.SetStringProperty(cString::Format("Save_Bug%d", k),
                                info ? info->GetBugClassName() : cString("null"));
        level.SetProperty(cString::Format("Save_BugTime%d", k), 0, info ? info->GetReloadRemaining() : 0.0f);
    }
}
