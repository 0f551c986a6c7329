// ciBugButton: a button that shows a bug class: its picture, price and reload, and what pressing it does.
#pragma once

#include "ui/cButton.h"

#include <cstdint>

class cGame;
class cGameInterface;
class cText;
class ceBugInfo;
class ciImagePanel;

// The round button of a bug class. Its role says what it is for: buying (0, the eight slots of a side in
// a mission), choosing (1 a choice still free, 2 a filled slot, 6 a choice taken), the catalogue of the
// menus (3 locked, 4 just rescued, 5 unlocked, 7 hidden) and the choice of a hero (8). Its side says whose
// player, nectar and bug count apply.
//
// Its look follows its state at every layout (the display marks its buttons dirty every tick): a buying
// button is live when the side has fewer than 20 bugs, the class has reloaded and the player can pay;
// otherwise it waits, greyed, its picture grown with the reload and its caption counting the reload down,
// and its tooltip says why (too many bugs before too little nectar before the reload).
class ciBugButton : public cButton
{
public:
    enum eRole
    {
        kRoleBuy = 0,
        kRoleChoice = 1,
        kRoleSlot = 2,
        kRoleLocked = 3,
        kRoleRescued = 4,
        kRoleUnlocked = 5,
        kRoleTaken = 6,
        kRoleHidden = 7,
        kRoleHero = 8,
    };
    static constexpr const char* kCircle = "GUI/main/maingui_circle";
    static constexpr float kSize = 128.0f;
    static constexpr int kMaxBugs = 20;
    // The tooltip colours of a class and of a waiting button.
    static constexpr uint32_t kTitleTop = 0xFFFFFFC0;
    static constexpr uint32_t kTitleBottom = 0xFFFFC080;
    static constexpr uint32_t kWaitTop = 0xC0FFC0C0;
    static constexpr uint32_t kWaitBottom = 0x80FF4040;

    // A button of the side; display (may be none, as in the menus) answers for the players and the texts.
    ciBugButton(cGameInterface* display, int side);
    // The game whose slot-0 profile a hero button unlocks its class for (the display's game by default).
    void SetGame(cGame* owner) { Game = owner; }

    // The picture, the price bar with its icon and text, and the key label; the key label and the price
    // text take the names given ("Key0_3", "Price0_3").
    void Build(const cString& keyName, const cString& priceName);
    void Layout() override;
    // Runs the catalogue's fade, then the button's update.
    void Update(float step, float animationStep) override;
    // What the role does (only with a class and a world), then the button's own click.
    void OnClick(int button) override;

    // The class shown; its name becomes the tooltip title. None empties the button.
    void SetBugClass(ceBugInfo* info);
    ceBugInfo* GetBugClass() const { return BugClass; }
    void SetRole(int role);
    int GetRole() const { return Role; }
    int GetSide() const { return Side; }
    void SetFade(float fade);
    float GetFade() const { return Fade; }
    // Live: a buying button that would buy now.
    bool IsLive() const;
    // The key that presses the button in two-player games ("" for none).
    void SetKeyText(const cString& key);

    ciImagePanel* GetPicture() const { return Picture; }
    ciImagePanel* GetPriceBar() const { return PriceBar; }
    cText* GetPriceText() const { return PriceText; }
    cText* GetKeyLabel() const { return KeyLabel; }

private:
    // Why a buying button waits, in order of precedence.
    enum eWaiting
    {
        kWaitNone,
        kWaitTooManyBugs,
        kWaitNectar,
        kWaitReload,
    };
    eWaiting WaitingReason() const;
    void LayoutNormal();
    void LayoutWaiting();
    void LayoutEmpty();
    void ShowPicture(float scale, uint32_t colour);
    void ShowPrice(bool shown);
    cString Text(const cString& id) const;
    int BugCount() const;

    cGameInterface* Display = nullptr;
    cGame* Game = nullptr;
    ciImagePanel* Picture = nullptr;
    ciImagePanel* PriceBar = nullptr;
    ciImagePanel* PriceIcon = nullptr;
    cText* PriceText = nullptr;
    cText* KeyLabel = nullptr;
    ceBugInfo* BugClass = nullptr;
    int Role = kRoleBuy;
    int Side = 0;
    float Fade = 1.0f;
    cString KeyText;
    cString shownImage;
};
