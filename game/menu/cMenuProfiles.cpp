// cMenuProfiles: the profile and name screens, the slots, name entry and the creation and deletion of
// profiles.
#include "game/menu/cMenuProfiles.h"

#include "base/TrackedAllocator.h"
#include "game/cGame.h"
#include "game/menu/cMenuInterface.h"
#include "game/progress/cProfile.h"
#include "game/ui/HudElements.h"
#include "script/cInterpreter.h"
#include "ui/cButton.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

namespace
{
constexpr float kPanelWidth = 512.0f;
constexpr float kProfilePanelHeight = 1024.0f;
constexpr float kProfilePanelY = 88.0f;
constexpr float kNamePanelHeight = 512.0f;
constexpr float kNamePanelY = 300.0f;
constexpr float kSlotWidth = 400.0f;
constexpr float kSlotHeight = 64.0f;
constexpr float kDeleteX = 348.0f;
constexpr float kDeleteY = 6.0f;
constexpr float kDeleteSize = 52.0f;
constexpr int kScanDelete = 211;
constexpr int kScanEnter = 28;
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr uint8_t kExtended = 0xFF;

const char* const kProfileButton = "GUI/menu/menu_profile_button";
const char* const kCreateButton = "GUI/menu/menu_profilecreate_button";

bool IsBlank(uint8_t byte)
{
    return byte == ' ' || byte == 0xA0;
}
} // namespace

// ---- Names in font character codes ----

int cMenuProfiles::CharacterCount(const cString& name)
{
    int extended = 0;
    for (int index = 0; index < name.Length(); ++index)
    {
        if (uint8_t(name[index]) == kExtended)
            ++extended;
    }
    return name.Length() - 2 * extended;
}

cString cMenuProfiles::WithoutLastCharacter(const cString& name)
{
    const int length = name.Length();
    if (length == 0)
        return name;
    // The last character is a three-byte one when the byte three places from the end is 0xFF; for
    // example, "A" followed by one extended character is 4 bytes with name[1] equal to 0xFF, so
    // Left(1) gives "A" back. An empty name comes back unchanged.
    const bool extended = length >= 3 && uint8_t(name[length - 3]) == kExtended;
    return name.Left(length - (extended ? 3 : 1));
}

cString cMenuProfiles::WithGlyph(const cString& name, int glyph)
{
    if (glyph < kExtended)
    {
        // A code below 255 fits in one byte; the array adds the terminator that the string append
        // needs.
        const char single[2] = {char(glyph), 0};
        return name + single;
    }
    // A code of 255 or more becomes a lead 0xFF byte, then the high bits and then the low seven
    // bits, each with the top bit set. For example, glyph 300 gives FF, (2 + 128) = 130 and (128 |
    // 44) = 172.
    const char triple[4] = {char(kExtended), char((glyph >> 7) + 128), char(128 | (glyph & 127)), 0};
    return name + triple;
}

// ---- Building ----

void cMenuProfiles::Build(cMenuInterface& menu)
{
    using namespace HudElements;
    // Both panels are built below the screen. AddSlide moves each one to its centred place when
    // its own screen is shown, and back below the screen otherwise.
    profilePanel = AddImage(menu, "ProfilePanel", "GUI/menu/menu_profile_panel", 0.0f, kBelowScreen,
                            kPanelWidth, kProfilePanelHeight, 100);
    profilePanel->SetMouseTransparent(true);
    menu.AddSlide(*profilePanel, {kScreenChooseProfile}, SlidePlace::Centred(kPanelWidth, kProfilePanelY),
                  SlidePlace::Centred(kPanelWidth, kBelowScreen));
    profileTitle = AddText(*profilePanel, "ProfileTitle", "menufont_01", 0.0f, 32.0f, kPanelWidth, 72.0f,
                           cText::kAlignCentre, 40.0f, 48.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    // The profile screen's back button. SetBackEnabled and IsBackEnabled read and write its
    // enabled state.
    profileBack = menu.AddButton(*profilePanel, "GUI_BACK", kIdProfileBack, kCreateButton, "GUI_BACK", 128.0f,
                                 896.0f, 256.0f, 64.0f);

    namePanel = AddImage(menu, "NamePanel", "GUI/menu/menu_profilecreate_panel", 0.0f, kBelowScreen,
                         kPanelWidth, kNamePanelHeight, 100);
    menu.AddSlide(*namePanel, {kScreenEnterName}, SlidePlace::Centred(kPanelWidth, kNamePanelY),
                  SlidePlace::Centred(kPanelWidth, kBelowScreen));
    cText* title = AddText(*namePanel, "NameTitle", "menufont_01", 0.0f, 32.0f, kPanelWidth, 72.0f,
                           cText::kAlignCentre, 40.0f, 48.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    menu.SetTextId(*title, "GUI_ENTERNAME");
    nameText = AddText(*namePanel, "NameText", "menufont_02", 40.0f, 150.0f, 432.0f, 64.0f,
                       cText::kAlignCentre, 40.0f, 48.0f, 0.0f, 0xFFFFFFFF, 0xFFFFFFC0, 10);
    // The warning is built with the same colours that FadeWarningOut fades it back to. It starts
    // suspended, and only NameChanged shows it.
    exists = AddText(*namePanel, "GUI_EXISTS", "menufont_02", 0.0f, 240.0f, kPanelWidth, 48.0f,
                     cText::kAlignCentre, 32.0f, 40.0f, 0.0f, 0x00FF8040, 0x00FF0000, 10);
    menu.SetTextId(*exists, "GUI_EXISTS");
    exists->SetSuspended(true);
    nameOk = menu.AddButton(*namePanel, "GUI_OK", kIdNameOk, kCreateButton, "GUI_OK", 40.0f, 400.0f, 200.0f,
                            64.0f);
    nameBack = menu.AddButton(*namePanel, "GUI_BACK", kIdNameBack, kCreateButton, "GUI_BACK", 272.0f, 400.0f,
                              200.0f, 64.0f);
}

// ---- Slots ----

void cMenuProfiles::AddSlot(cMenuInterface& menu, cProfile* profile)
{
    // At most kMaxSlots buttons are made. A profile is taken only while every earlier slot holds a
    // profile (slotCount equals index), so a profile added after the empty slot is dropped.
    const int index = int(slotButtons.size());
    if (index >= kMaxSlots || (profile && slotCount != index))
        return;
    const cString caption = profile ? profile->GetStringProperty("PlayerName") : cString();
    // Slots stack downward: slot 2, for example, sits at y = 120 + 72 × 2 = 264. Its click id is
    // kIdSlotFirst plus its index, which OnClick turns back into the index.
    cButton* slot = menu.AddButton(*profilePanel, HudElements::Numbered("Slot", index), kIdSlotFirst + index,
                                   kProfileButton, nullptr, kSlotX, kSlotTop + kSlotStep * float(index),
                                   kSlotWidth, kSlotHeight);
    // Players' names in green; "New player" in warm amber, which reads on the dark leaf as red did not.
    slot->Setup(caption, "menufont_01", 32.0f, cButton::kLookImage, cButton::kPush,
                profile ? 0xFF80FF80 : 0xFFFFFF00, profile ? 0xFF00FF00 : 0xFFFFC040, -0.05f);
    slot->SetTextOffset(profile ? -10.0f : -2.0f, -12.0f, 0.0f);
    if (!profile)
        menu.SetTextId(*slot, "GUI_NEWPLAYER");
    // slotButtons, slotCaptions and slotNames grow together and share one index. Captions hold
    // players' names, and names hold file names; both are empty for the new player's slot.
    slotButtons.push_back(slot);
    slotCaptions.push_back(profile ? caption : cString());
    if (!profile)
    {
        slotNames.push_back(cString());
        return;
    }
    slotNames.push_back(profile->GetFileName());
    // The delete button is a child of the slot, placed so that 348 + 52 ends at the slot's 400
    // width. Delete buttons exist only for profile slots, so their indices match the slot indices.
    cButton* remove =
        menu.AddButton(*slot, HudElements::Numbered("Delete", index), kIdDeleteFirst + index,
                       "GUI/menu/menu_delete_button", nullptr, kDeleteX, kDeleteY, kDeleteSize, kDeleteSize);
    remove->Setup(" ", "menufont_01", 40.0f, cButton::kLookImage, cButton::kPush, 0xFFFFFFFF, 0xFFFFFFFF,
                  0.0f);
    remove->SetImageStyle(1);
    deleteButtons.push_back(remove);
    // Only profile slots are counted. HasEmptySlot and the `slot >= slotCount` tests rely on this
    // to tell the new player's slot apart.
    ++slotCount;
}

void cMenuProfiles::ClearSlots(cMenuInterface& menu)
{
    // Deleting a button removes it from the interface, which forgets it as hovered or held.
    for (cButton* slot : slotButtons)
    {
        // The texts the menu holds for the slot are dropped before the button is detached and
        // freed. The delete buttons are children of the slots and are not freed one by one here.
        menu.ForgetTexts(*slot);
        profilePanel->RemoveChild(slot);
        delete slot;
    }
    slotButtons.clear();
    deleteButtons.clear();
    slotNames.clear();
    slotCaptions.clear();
    slotCount = 0;
}

int cMenuProfiles::PlayerSlot(const cMenuInterface& menu) const
{
    // In two-player mode the profile being chosen belongs to the second player, in player slot 1.
    return menu.IsTwoPlayer() ? 1 : 0;
}

void cMenuProfiles::SetBackEnabled(bool enabled)
{
    profileBack->SetEnabled(enabled);
}

bool cMenuProfiles::IsBackEnabled() const
{
    return profileBack->IsEnabled();
}

// ---- Screens ----

void cMenuProfiles::EnterChoose(cMenuInterface& menu)
{
    const bool twoPlayers = menu.IsTwoPlayer();
    // The title and the enabled states are worked out again on every entry, so a slot disabled for
    // an earlier second-player choice is enabled again.
    profileTitle->SetText(menu.Text(twoPlayers ? "GUI_2NDPLAYER" : "GUI_CHOOSEPLAYER"));
    const cProfile* first = menu.GetProfile(0);
    for (size_t index = 0; index < slotButtons.size(); ++index)
    {
        // The first player cannot be the second one too.
        const bool taken =
            twoPlayers && first && int(index) < slotCount && slotNames[index] == first->GetFileName();
        slotButtons[index]->SetEnabled(!taken);
        if (index < deleteButtons.size())
            deleteButtons[index]->SetEnabled(!taken);
    }
}

void cMenuProfiles::EnterName(cMenuInterface& menu)
{
    EnteredName.Clear();
    CursorClock = 0.0f;
    // An empty name is never acceptable, so OK starts disabled. Back is offered only when at least
    // one profile exists.
    nameOk->SetEnabled(false);
    nameBack->SetEnabled(slotCount != 0);
    exists->SetSuspended(true);
    (void)menu;
}

cString cMenuProfiles::DeleteQuestion(cMenuInterface& menu) const
{
    // An index that is out of range gives the question without a name.
    const cString name = ProfileToDelete >= 0 && ProfileToDelete < slotCount
                             ? slotCaptions[size_t(ProfileToDelete)]
                             : cString();
    return menu.Text("GUI_DELETESURE") + name;
}

// ---- Events ----

bool cMenuProfiles::OnClick(cMenuInterface& menu, int32_t id)
{
    // The slot and delete ids are ranges, offset by the slot index, so they are checked before the
    // fixed ids in the switch.
    if (id >= kIdSlotFirst && id <= kIdSlotLast)
    {
        ChooseSlot(menu, id - kIdSlotFirst);
        return true;
    }
    if (id >= kIdDeleteFirst && id <= kIdDeleteLast)
    {
        AskDelete(menu, id - kIdDeleteFirst);
        return true;
    }
    switch (id)
    {
    case kIdProfileBack:
        menu.SetScreen(kScreenMain);
        return true;
    case kIdNameOk:
        // When the name is not acceptable, the click is still taken as handled, but nothing
        // happens.
        if (IsNameAcceptable())
            CreateProfile(menu);
        return true;
    case kIdNameBack:
        menu.SetScreen(kScreenChooseProfile);
        return true;
    default:
        return false;
    }
}

void cMenuProfiles::ChooseSlot(cMenuInterface& menu, int slot)
{
    // An index at or beyond slotCount can only be the new player's slot, so it leads to name
    // entry.
    if (slot >= slotCount)
    {
        menu.SetScreen(kScreenEnterName);
        return;
    }
    cGame* game = menu.GetGame();
    game->SetProfile(PlayerSlot(menu), slotNames[size_t(slot)]);
    if (menu.IsTwoPlayer())
    {
        menu.SetScreen(kScreenMap);
        return;
    }
    // Only in one-player mode is the welcome refreshed before going back to the main screen.
    menu.GetFront().SetWelcome(menu);
    menu.SetScreen(kScreenMain);
}

void cMenuProfiles::AskDelete(cMenuInterface& menu, int slot)
{
    if (slot >= slotCount)
        return;
    // The index is kept until the screen asking for confirmation answers through DeleteAsked.
    ProfileToDelete = slot;
    menu.SetScreen(kScreenDelete);
}

void cMenuProfiles::DeleteAsked(cMenuInterface& menu)
{
    const int slot = ProfileToDelete;
    // The index is cleared before use, so a second DeleteAsked does nothing. It is checked against
    // the current slot count.
    ProfileToDelete = -1;
    if (slot >= 0 && slot < slotCount)
    {
        const cString fileName = slotNames[size_t(slot)];
        menu.GetGame()->DeleteProfile(fileName);
        // Only a change away from the profile screen brings the back button back.
        SetBackEnabled(false);
    }
    menu.SetScreen(kScreenChooseProfile);
}

void cMenuProfiles::CreateProfile(cMenuInterface& menu)
{
    cGame* game = menu.GetGame();
    cProfile* created = game->CreateProfile(EnteredName);
    // When the game returns no profile, the player stays on the name screen with the name as
    // typed.
    if (!created)
        return;
    const cString fileName = created->GetFileName();
    if (menu.IsTwoPlayer())
    {
        game->SetProfile(1, fileName);
        menu.SetScreen(kScreenMap);
        return;
    }
    game->SetProfile(0, fileName);
    menu.GetFront().GreetNewcomer(fileName);
    menu.GetFront().SetWelcome(menu);
    menu.SetScreen(kScreenMain);
}

// ---- Name entry ----

void cMenuProfiles::OnCharacter(cMenuInterface& menu, int character)
{
    cInterpreter* interpreter = cInterpreter::Get();
    // Return typed confirms as the Enter key does (a short press between two polls of the keyboard still
    // arrives as a character); it never becomes part of the name.
    if (character == kReturn)
    {
        // Return is handled before the glyph lookup, so it is never checked against the character
        // map.
        menu.Log(cString::Format("%04X = 0", unsigned(character)));
        if (IsNameAcceptable())
            CreateProfile(menu);
        return;
    }
    if (character == kBackspace)
    {
        EnteredName = WithoutLastCharacter(EnteredName);
        NameChanged(menu);
        return;
    }
    // Without an interpreter the glyph is 0, so every character is refused.
    const int glyph = interpreter ? interpreter->GetGlyph(uint16_t(character)) : 0;
    menu.Log(cString::Format("%04X = %d", unsigned(character & 0xFFFF), glyph));
    // Control characters below a space are refused, as are the three characters that are kept out
    // of names.
    const bool refused = character == '"' || character == '#' || character == '\'' || character < ' ';
    // The limit counts characters through CharacterCount, not bytes: 14 extended characters take
    // 42 bytes.
    if (glyph == 0 || refused || CharacterCount(EnteredName) >= kMaxNameCharacters)
        return;
    EnteredName = WithGlyph(EnteredName, glyph);
    NameChanged(menu);
}

void cMenuProfiles::OnKey(cMenuInterface& menu, int scanCode)
{
    if (scanCode == kScanDelete)
    {
        EnteredName = WithoutLastCharacter(EnteredName);
        NameChanged(menu);
        return;
    }
    // Enter with a name that is not acceptable is ignored, as on OK.
    if (scanCode == kScanEnter && IsNameAcceptable())
        CreateProfile(menu);
}

void cMenuProfiles::FadeWarningOut()
{
    // Only a warning that is showing fades, over 0.5 s.
    if (!exists->IsSuspended())
        exists->FadeColors(0x00FF8040, 0x00FF0000, 0.5f);
}

void cMenuProfiles::NameChanged(cMenuInterface& menu)
{
    (void)menu;
    // The warning fades out first and is faded in again only when the new name is taken. As a
    // result, it follows the name after every change.
    FadeWarningOut();
    if (NameExists())
    {
        exists->SetSuspended(false);
        exists->FadeColors(0xCFFF8040, 0xCFFF0000, 0.5f);
    }
    nameOk->SetEnabled(IsNameAcceptable());
}

bool cMenuProfiles::NameExists() const
{
    // Names are compared byte for byte with the players' names of profile slots only, so the empty
    // slot's blank caption never matches.
    for (int index = 0; index < slotCount; ++index)
    {
        if (slotCaptions[size_t(index)] == EnteredName)
            return true;
    }
    return false;
}

bool cMenuProfiles::IsNameAcceptable() const
{
    bool someCharacter = false;
    for (int index = 0; index < EnteredName.Length(); ++index)
    {
        // The check is done byte by byte: a name made only of spaces and 0xA0 bytes stays
        // unacceptable.
        if (!IsBlank(uint8_t(EnteredName[index])))
            someCharacter = true;
    }
    return someCharacter && !NameExists();
}

void cMenuProfiles::Update(cMenuInterface& menu, float step)
{
    // The cursor blinks only while the name screen is shown.
    if (menu.GetScreen() != kScreenEnterName)
        return;
    CursorClock += step;
    // The clock wraps every 0.5 s; for example, 0.3 + 0.3 gives 0.6, which becomes 0.1. For the
    // first 0.25 s of each cycle the first cursor markup is shown, and the second one for the
    // rest.
    if (CursorClock > 0.5f)
        CursorClock -= 0.5f;
    nameText->SetText(EnteredName + (CursorClock < 0.25f ? "#o3#O3|" : "#o1#O1|"));
}
