// cMenuProfiles: choosing, creating and deleting profiles: the profile screen, the name screen and name
// entry.
#pragma once

#include "base/cString.h"

#include <cstdint>
#include <vector>

class cButton;
class cInterfaceObject;
class cMenuInterface;
class cProfile;
class cText;
class ciImagePanel;

// Screen 13 lists a slot button per profile (its "PlayerName"; a delete button at its end) and, below
// fewer than eight, an empty slot for a new player; screen 14 asks for the new player's name.
//
// A name is kept in font character codes: a code below 255 is one byte, a larger code g the three bytes
// 0xFF, (g >> 7) + 128, 128 | (g & 127); it holds at most 14 characters. The character map decides what
// may be typed: a character without a glyph, and '"', '#' and '\'', are refused. A name is acceptable when
// it holds a character other than a blank and is no profile's name already ("GUI_EXISTS" then shows).
//
// Deleting goes by the slot's file name: the file and its mission saves go, every player slot holding the
// profile is emptied, and the player's current profile and config.qsc stay unless they were the deleted one.
class cMenuProfiles
{
public:
    static constexpr int kMaxNameCharacters = 14;
    static constexpr int kMaxSlots = 9;
    static constexpr float kSlotX = 48.0f;
    static constexpr float kSlotTop = 120.0f;
    static constexpr float kSlotStep = 72.0f;

    void Build(cMenuInterface& menu);

    // The slots: AddSlot(none) is the empty slot of a new player, below the last profile and not counted.
    void AddSlot(cMenuInterface& menu, cProfile* profile);
    void ClearSlots(cMenuInterface& menu);
    int GetSlotCount() const { return slotCount; }
    bool HasEmptySlot() const { return int(slotNames.size()) > slotCount; }
    const std::vector<cString>& GetSlotProfileNames() const { return slotNames; }

    // Screen entries.
    void EnterChoose(cMenuInterface& menu);
    void EnterName(cMenuInterface& menu);
    // The profile screen's back button: disabled after a deletion until the screen changes.
    void SetBackEnabled(bool enabled);
    bool IsBackEnabled() const;
    // The slot of a delete button was asked about: the question names its player.
    cString DeleteQuestion(cMenuInterface& menu) const;

    // Events of the two screens; false when the id is not theirs.
    bool OnClick(cMenuInterface& menu, int32_t id);
    // Typed characters (8 is backspace, 13 return, as Enter) and the keys Delete and Enter on screen 14.
    void OnCharacter(cMenuInterface& menu, int character);
    void OnKey(cMenuInterface& menu, int scanCode);
    // "GUI_YES" on screen 21.
    void DeleteAsked(cMenuInterface& menu);

    void Update(cMenuInterface& menu, float step);
    // Every screen change fades the "GUI_EXISTS" warning out.
    void FadeWarningOut();

    const cString& GetEnteredName() const { return EnteredName; }
    // The name's length in characters.
    static int CharacterCount(const cString& name);
    // The name with its last character removed (three bytes for an extended one).
    static cString WithoutLastCharacter(const cString& name);
    // The font character code of a glyph appended to the name.
    static cString WithGlyph(const cString& name, int glyph);

private:
    void ChooseSlot(cMenuInterface& menu, int slot);
    void AskDelete(cMenuInterface& menu, int slot);
    void CreateProfile(cMenuInterface& menu);
    void NameChanged(cMenuInterface& menu);
    bool IsNameAcceptable() const;
    bool NameExists() const;
    int PlayerSlot(const cMenuInterface& menu) const;

    ciImagePanel* profilePanel = nullptr;
    cText* profileTitle = nullptr;
    cButton* profileBack = nullptr;
    ciImagePanel* namePanel = nullptr;
    cText* nameText = nullptr;
    cText* exists = nullptr;
    cButton* nameOk = nullptr;
    cButton* nameBack = nullptr;
    std::vector<cButton*> slotButtons;
    std::vector<cButton*> deleteButtons;
    std::vector<cString> slotNames;
    std::vector<cString> slotCaptions;
    int slotCount = 0;
    int ProfileToDelete = -1;
    cString EnteredName;
    float CursorClock = 0.0f;
};
