// cHudTooltip: which element the tooltip tells of, its fades and its place beside the mouse.
#include "game/ui/cHudTooltip.h"

#include "game/ui/HudElements.h"
#include "game/ui/cGameInterface.h"
#include "ui/cInterface.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>

namespace
{
constexpr float kTextOffset = 48.0f;
constexpr float kPanelMargin = 16.0f;
constexpr float kRightMargin = 32.0f;
constexpr float kBottomMargin = 112.0f;
// Both texts are laid out at this width; the panel's width comes from the measured text instead.
constexpr float kTextWidth = 560.0f;

// The walk goes up the parents, so the display itself counts as its own element, and a null
// element gives false.
bool IsOwnElement(const cInterfaceObject* element, const cInterfaceObject& display)
{
    for (const cInterfaceObject* at = element; at; at = at->GetParentElement())
    {
        if (at == &display)
            return true;
    }
    return false;
}
} // namespace

// The texts and panel start with a zero top byte in their colours; Clear then suspends all three.
void cHudTooltip::Build(cInterfaceObject& display)
{
    using namespace HudElements;
    panel = AddImage(display, "Tooltip", "GUI/main/maingui_black", 0.0f, 0.0f, 64.0f, 64.0f,
                     cGameInterface::kLayerTooltip);
    title = AddText(display, "TooltipTitle", "menufont_01", 0.0f, 0.0f, kTextWidth, 48.0f, 0, 32.0f, 36.0f,
                    -0.02f, 0x00FFFFFF, 0x00FFFFFF, cGameInterface::kLayerTooltip + 1);
    body = AddText(display, "TooltipBody", "menufont_02", 0.0f, 0.0f, kTextWidth, 200.0f, 0, 22.0f, 28.0f,
                   0.0f, 0x00FFFFFF, 0x00FFFFFF, cGameInterface::kLayerTooltip + 1);
    Clear();
}

// Unlike FadeOut, this empties and hides everything at once.
void cHudTooltip::Clear()
{
    shownTitle.Clear();
    panelShown = false;
    title->SetText(cString());
    body->SetText(cString());
    title->SetColors(0x00FFFFFF, 0x00FFFFFF);
    body->SetColors(0x00FFFFFF, 0x00FFFFFF);
    panel->SetColor(0x00000000);
    for (cInterfaceObject* part :
         {static_cast<cInterfaceObject*>(panel), static_cast<cInterfaceObject*>(title),
          static_cast<cInterfaceObject*>(body)})
        part->SetSuspended(true);
}

// Pick returns the element under the mouse. ResolveTooltip lets the display fill in that element's
// tooltip before its title is read. If element is null, IsOwnElement is false, so the check stops
// before element is dereferenced.
void cHudTooltip::Update(cGameInterface& display, bool choosing)
{
    cInterface* root = GetInterface();
    cInterfaceObject* element = root ? root->Pick(true) : nullptr;
    if (element && IsOwnElement(element, display))
        display.ResolveTooltip(*element);
    if (display.IsTwoPlayer() || !IsOwnElement(element, display) || element->GetTooltipTitle().IsEmpty())
    {
        FadeOut();
        return;
    }
    // The display's own surface never gets a panel. A button gets one only while choosing.
    const bool withPanel = element != &display && (element->className != "BUTTON" || choosing);
    // Show runs only when the title or the panel choice changes, so fades are not restarted each
    // tick. Place still runs every tick, so the tooltip follows the mouse.
    if (element->GetTooltipTitle() != shownTitle || withPanel != panelShown)
        Show(*element, withPanel);
    const InterfacePoint& mouse = root->GetMouse();
    Place(mouse.x, mouse.y, display.ScreenWidth());
}

// An empty title means the tooltip is already fading or hidden, so repeated calls do not restart
// the fade.
void cHudTooltip::FadeOut()
{
    if (shownTitle.IsEmpty())
        return;
    shownTitle.Clear();
    panelShown = false;
    title->FadeColors(0x00FFFFFF, 0x00FFFFFF, kFadeOut);
    body->FadeColors(0x00FFFFFF, 0x00FFFFFF, kFadeOut);
    panel->FadeTo(0x00000000, kFadeOut);
}

void cHudTooltip::Show(const cInterfaceObject& element, bool withPanel)
{
    shownTitle = element.GetTooltipTitle();
    panelShown = withPanel;
    title->SetText(shownTitle);
    body->SetText(element.GetTooltipBody());
    title->FadeColors(element.GetTooltipTitleColor(0), element.GetTooltipTitleColor(1), kFadeIn);
    body->FadeColors(element.GetTooltipBodyColor(0), element.GetTooltipBodyColor(1), kFadeIn);
    // Without a panel, the panel is emptied and suspended at once rather than faded.
    if (withPanel)
    {
        panel->FadeTo(kPanelColour, kFadeIn);
        return;
    }
    panel->FadeTo(0x00000000, 0.0f);
    panel->SetColor(0x00000000);
    panel->SetSuspended(true);
}

// Layout comes first so the measured sizes match the new text. For example, mouse x 1800, screen
// width 1920 and text width 300 give a panel width of 320 and x = min(1848, 1584) = 1584. The
// panel then spans 1568 to 1888, 32 units from the edge.
void cHudTooltip::Place(float mouseX, float mouseY, float screenWidth)
{
    title->Layout();
    body->Layout();
    const float textWidth = std::max(title->GetTextWidth(), body->GetTextWidth());
    const float panelWidth = textWidth + 20.0f;
    float x = mouseX + kTextOffset;
    x = std::min(x, screenWidth - kRightMargin - panelWidth + kPanelMargin);
    // Since the panel is title height + 92 tall and starts 8 above y, its bottom stays at most
    // kHeight - 120, whatever the body's length.
    const float y = std::min(mouseY, cInterface::kHeight - kBottomMargin - title->GetTextHeight() - 92.0f);
    title->SetPosition2D(x, y);
    body->SetPosition2D(x, y + title->GetTextHeight() + 8.0f);
    panel->SetPosition2D(x - kPanelMargin, y - 8.0f);
    panel->SetSize(panelWidth, title->GetTextHeight() + 92.0f);
}
