// cMenuQuestion: building the question panel and filling it for each question.
#include "game/menu/cMenuQuestion.h"

#include "game/menu/cMenuInterface.h"
#include "game/menu/cMissionResults.h"
#include "game/ui/HudElements.h"
#include "ui/cButton.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

namespace
{
// The height the question panel slides to while shown; Build passes it to the slide's shown place.
constexpr float kPanelY = 344.0f;
const char* const kPopupButton = "GUI/menu/menu_popup_button";
} // namespace

// Call this once before Ask or ShowTitleOnly, because they use the pointers it fills. The panel
// starts below the screen. On the abort, start-again, continue, heroes and delete screens it
// slides to kPanelY, centred over the results panel's span; on any other screen it slides back
// down. The texts and buttons are children of the panel, so they move with it.
void cMenuQuestion::Build(cMenuInterface& menu)
{
    using namespace HudElements;
    panel = AddImage(menu, "QuestionPanel", "GUI/menu/menu_popup_panel", 0.0f, kBelowScreen, kPanelWidth,
                     kPanelHeight, 110);
    menu.AddSlide(*panel, {kScreenAbort, kScreenStartAgain, kScreenContinue, kScreenHeroes, kScreenDelete},
                  SlidePlace::Centred(cMissionResults::kPanelSpan, kPanelY),
                  SlidePlace::Centred(cMissionResults::kPanelSpan, kBelowScreen));
    title = AddText(*panel, "QuestionTitle", "menufont_01", 0.0f, 36.0f, kPanelWidth, 72.0f,
                    cText::kAlignCentre, 44.0f, 56.0f, -0.02f, 0xCFFFFFC0, 0xCFFFC080, 10);
    // The question is inset 96 units on each side, so its box is 1024 - 192 = 832 wide.
    question = AddText(*panel, "QuestionText", "menufont_02", 96.0f, 140.0f, kPanelWidth - 192.0f, 220.0f,
                       cText::kAlignCentre, 36.0f, 44.0f, 0.0f, 0xCFFFFFFF, 0xCFFFFFC0, 10);
    // The buttons sit symmetrically on the 1024-wide panel: yes covers 200 to 456 and no covers
    // 568 to 824.
    yes = menu.AddButton(*panel, "GUI_YES", kIdYes, kPopupButton, "GUI_YES", 200.0f, 384.0f, 256.0f, 64.0f);
    no = menu.AddButton(*panel, "GUI_NO", kIdNo, kPopupButton, "GUI_NO", 568.0f, 384.0f, 256.0f, 64.0f);
}

// This undoes the suspension that ShowTitleOnly leaves on the buttons.
void cMenuQuestion::Ask(const cString& titleText, const cString& questionText)
{
    title->SetText(titleText);
    question->SetText(questionText);
    yes->SetSuspended(false);
    no->SetSuspended(false);
}

// The question is emptied so that text from an earlier Ask does not show under the hero choice.
void cMenuQuestion::ShowTitleOnly(const cString& titleText)
{
    title->SetText(titleText);
    question->SetText(cString());
    yes->SetSuspended(true);
    no->SetSuspended(true);
}
