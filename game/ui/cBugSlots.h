// cBugSlots: each side's eight bug buttons, the choice screen of a mission with more classes than buttons,
// and the keyboard player's presses.
#pragma once

#include "base/cString.h"

#include <cstdint>
#include <vector>

class cButton;
class cGameInterface;
class cInterfaceObject;
class cLevel;
class cText;
class ceBugInfo;
class cePlayer;
class ciBugButton;
class ciImagePanel;

// The slots keep a side's classes sorted by their "Priority", lowest first; among equal priorities the
// class added later comes first, and a ninth class beyond the last slot is not shown. Once per mission,
// when play begins, the slots are filled: from the saved mission ("Save_Bug0".."Save_Bug7" with their
// reloads), or from the classes each player owns. A side that owns nine or more classes chooses eight
// of them first ("ant" always among them) on the choice screen; in "multirandom" missions both sides get
// the same random set instead.
//
// Elements: "SlotColumn<side>" holds the side's slots "Bug<side>_<k>" (their key labels "Key<side>_<k>",
// their prices "Price<side>_<k>"); "ChoiceScreen" holds "ChoicePanel<side>", "ChoiceTitle<side>",
// "ChoiceName<side>", "SpaceHint", the start buttons "Start0" and "Start1", and "ChoiceGrid<side>" with
// the choices "Choice<side>_<i>". Each column and grid is a parent of its own, so that a radio button
// releases only its own side's.
class cBugSlots
{
public:
    static constexpr int kSlots = 8;
    static constexpr int kChoices = 24;
    // The choices the screen lays out: the twentieth cell of the grid is the start button's.
    static constexpr int kUsableChoices = 19;
    static constexpr float kParkedY = 1320.0f;

    void Build(cGameInterface& display);
    // Every slot and choice empty, the choice screen below the screen.
    void Clear();

    // Puts the class into the side's slots by its priority; the slot used, or none.
    ciBugButton* AssignToSlot(int side, ceBugInfo* info);
    // The same over the side's choices; the inserted and moved choices become free choices (role 1).
    ciBugButton* AddChoice(int side, ceBugInfo* info);
    // The side's first slot without a class, or none.
    ciBugButton* FirstFreeSlot(int side) const;
    // The side's choice showing a class of that name, or none.
    ciBugButton* ChoiceOf(int side, const ceBugInfo& info) const;
    ciBugButton* GetSlot(int side, int k) const { return slots[side & 1][k & 7]; }
    ciBugButton* GetChoice(int side, int i) const { return choices[side & 1][i]; }
    cButton* GetStart(int side) const { return starts[side & 1]; }

    // Fills the slots of a mission once it plays; true when a side chooses (the choice screen opens).
    bool Populate(cGameInterface& display);
    // Every tick: which buttons take the mouse, their key labels, the releasing of slots no longer
    // selected, and a fresh look.
    void Update(cGameInterface& display);

    // The modes' slides: hidden (0 and 7), play (4), the choice screen laid out (5) and shown (6).
    void Hide(float screenWidth);
    void ShowForPlay(cGameInterface& display, float screenWidth);
    void LayoutChoice(cGameInterface& display, float screenWidth);
    void ShowChoice();

    // The keyboard player's keys: a press (down, up, click) of an enabled button, the refusal sound
    // otherwise. True when the button was pressed.
    bool Press(cGameInterface& display, cButton* button);
    // Both start buttons are checked (two-player games start then).
    bool BothReady() const;
    // Side 0's slots into the level's save properties: class names ("null" for none) and reloads.
    void StoreMissionState(cLevel& level) const;

private:
    void BuildSide(cGameInterface& display, int side);
    bool FillFromSave(cGameInterface& display);
    void FillFromPlayers(cGameInterface& display);
    bool OfferChoices(cGameInterface& display, int side);
    void DrawRandomSets(cGameInterface& display);
    void EmptySlots(int side);
    static std::vector<ceBugInfo*> ClassesOf(const cePlayer* player);
    static ciBugButton* InsertByPriority(std::vector<ciBugButton*>& buttons, int count, ceBugInfo* info);

    std::vector<ciBugButton*> slots[2];
    std::vector<ciBugButton*> choices[2];
    cInterfaceObject* columns[2] = {};
    cInterfaceObject* grids[2] = {};
    cInterfaceObject* screen = nullptr;
    ciImagePanel* panels[2] = {};
    cText* titles[2] = {};
    cText* names[2] = {};
    cText* spaceHint = nullptr;
    cButton* starts[2] = {};
};
