// cHudTooltip: the tooltip of the display: the title and body of the element under the mouse, beside it.
#pragma once

#include "base/cString.h"

class cGameInterface;
class cInterfaceObject;
class cText;
class ciImagePanel;

// Only the display's own elements (and its surface, which shows the world's hover text without a
// panel) get a tooltip, and none in two-player games. A new title fades in over 0.2 s; nothing to show
// fades the tooltip out over 0.3 s. The texts sit 48 units right of the mouse, their dark panel 16 units
// left of them, never closer than 32 units to the right edge nor lower than 112 above the bottom.
class cHudTooltip
{
public:
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kFadeOut = 0.3f;
    static constexpr uint32_t kPanelColour = 0x80000000;

    void Build(cInterfaceObject& display);
    // Shows nothing at once.
    void Clear();
    void Update(cGameInterface& display, bool choosing);

    const cString& GetShownTitle() const { return shownTitle; }
    const ciImagePanel* GetPanel() const { return panel; }
    const cText* GetTitle() const { return title; }
    const cText* GetBody() const { return body; }

private:
    void FadeOut();
    void Show(const cInterfaceObject& element, bool withPanel);
    void Place(float mouseX, float mouseY, float screenWidth);

    ciImagePanel* panel = nullptr;
    cText* title = nullptr;
    cText* body = nullptr;
    cString shownTitle;
    bool panelShown = false;
};
