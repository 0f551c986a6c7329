// cMenuHelp: building the help panel and showing its pages.
#include "game/menu/cMenuHelp.h"

#include "game/menu/cMenuInterface.h"
#include "game/ui/HudElements.h"
#include "ui/cButton.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>

namespace
{
constexpr float kPanelSize = 1024.0f;
constexpr float kPanelY = 88.0f;
constexpr float kPictureWidth = 512.0f;
constexpr float kPictureHeight = 256.0f;
const char* const kPopupButton = "GUI/menu/menu_popup_button";

// Where each page's picture stands in the panel.
struct PicturePlace
{
    float x;
    float y;
};
// Indexed by HelpPage. The third page's picture stands 5 further left, and the fourth and fifth
// stand 52 lower than the rest.
const PicturePlace kPicturePlaces[cMenuHelp::kPages] = {{148.0f, 302.0f}, {148.0f, 302.0f}, {143.0f, 302.0f},
                                                        {148.0f, 354.0f}, {148.0f, 354.0f}, {148.0f, 302.0f}};
} // namespace

void cMenuHelp::Build(cMenuInterface& menu)
{
    using namespace HudElements;
    // Starts below the screen and slides to 88 from the top only on screen 22. The title, picture,
    // texts and buttons are its children and move with it.
    panel = AddImage(menu, "HelpPanel", "GUI/menu/menu_status_panel", 0.0f, kBelowScreen, kPanelSize,
                     kPanelSize, 100);
    menu.AddSlide(*panel, {kScreenHelp}, SlidePlace::Centred(kPanelSize, kPanelY),
                  SlidePlace::Centred(kPanelSize, kBelowScreen));
    cText* title = AddText(*panel, "HelpTitle", "menufont_01", 0.0f, 32.0f, kPanelSize, 72.0f,
                           cText::kAlignCentre, 44.0f, 56.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    // Like every caption, applied only once the panel is on screen.
    menu.SetTextId(*title, "GUI_HELP_TITLE");
    pageTitle = AddText(*panel, "HelpPageTitle", "menufont_01", 0.0f, 130.0f, kPanelSize, 140.0f,
                        cText::kAlignCentre, 36.0f, 48.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    picture = AddImage(*panel, "HelpPicture", "GUI/menu/help_page_01", kPicturePlaces[0].x,
                       kPicturePlaces[0].y, kPictureWidth, kPictureHeight, 10);
    description = AddText(*panel, "HelpDescription", "menufont_02", 680.0f, 302.0f, 304.0f, 500.0f,
                          cText::kAlignLeft, 26.0f, 34.0f, 0.0f, 0xCFFFFFFF, 0xCFFFFFC0, 10);
    previous = menu.AddButton(*panel, "GUI_HELP_PREV", kIdHelpPrev, kPopupButton, "GUI_HELP_PREV", 96.0f,
                              860.0f, 256.0f, 64.0f);
    menu.AddButton(*panel, "GUI_OK", kIdHelpOk, kPopupButton, "GUI_OK", 384.0f, 860.0f, 256.0f, 64.0f);
    next = menu.AddButton(*panel, "GUI_HELP_NEXT", kIdHelpNext, kPopupButton, "GUI_HELP_NEXT", 672.0f, 860.0f,
                          256.0f, 64.0f);
}

bool cMenuHelp::OnClick(cMenuInterface& menu, int32_t id)
{
    switch (id)
    {
    case kIdHelpOk:
        // OK goes back to the mission. EnterMission then sees the help screen as the previous one
        // and brings the in-game buttons back without delay.
        menu.SetScreen(kScreenMission);
        return true;
    case kIdHelpNext:
        // Clamped at both ends instead of wrapping: Next on page index 5 stays on 5, and Previous
        // on 0 stays on 0.
        HelpPage = std::min(HelpPage + 1, kPages - 1);
        return true;
    case kIdHelpPrev:
        HelpPage = std::max(HelpPage - 1, 0);
        return true;
    default:
        return false;
    }
}

void cMenuHelp::Update(cMenuInterface& menu)
{
    // The texts number pages from 1, with a zero before the single digit: page index 2 reads
    // "GUI_HELP_PAGE_03" and "GUI_HELP_DESC_03". This holds while kPages stays below 10.
    const int number = HelpPage + 1;
    // The texts are set on every tick; only the picture waits for a change of page.
    pageTitle->SetText(menu.Text("GUI_HELP_PAGE") + cString::Format(" %d/%d\n", number, kPages) +
                       menu.Text(cString::Format("GUI_HELP_PAGE_0%d", number)));
    description->SetText(menu.Text(cString::Format("GUI_HELP_DESC_0%d", number)));
    // shownPage starts at −1, so the first Update also sets page 0's picture, size and place.
    if (shownPage != HelpPage)
    {
        shownPage = HelpPage;
        const PicturePlace& place = kPicturePlaces[HelpPage];
        picture->SetImage(cString::Format("GUI/menu/help_page_0%d", number));
        picture->SetSize(kPictureWidth, kPictureHeight);
        picture->SetPosition2D(place.x, place.y);
    }
    // Previous is disabled on page index 0, and Next on index 5.
    previous->SetEnabled(HelpPage >= 1);
    next->SetEnabled(HelpPage < kPages - 1);
}
