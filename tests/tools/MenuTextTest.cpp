// Tests of the menus' texts in the Data folder the build makes, laid out in the game's own fonts: texts
// wrap at any glyph, so a text shown in a box of fixed width must carry line breaks that fit that box.
#include "RunFolderGame.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/cMenuHelp.h"
#include "game/menu/cMenuInterface.h"
#include "ui/cText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace
{
class MenuTextTest : public RunFolderGame
{
protected:
    static void SetUpTestSuite() { StartGame("qorn-menu-text-", false); }
    static void TearDownTestSuite() { StopGame(); }

    // The text element at the path of element names below the menu, or null.
    static cText* MenuText(std::initializer_list<const char*> path)
    {
        cModule* at = game->GetMenu();
        for (const char* name : path)
            at = at ? at->FindChild(name) : nullptr;
        return dynamic_cast<cText*>(at);
    }

    // The lines the text lays out in (it runs down, CharHeight apart, from the top of its box).
    static int LaidOutLines(cText& text)
    {
        text.Layout();
        return int(std::lround(text.GetTextHeight() / text.GetCharHeight()));
    }

    // The lines its own line breaks make.
    static int BrokenLines(const cText& text)
    {
        int lines = 1;
        for (int at = 0; at < text.GetText().Length(); ++at)
            lines += text.GetText()[at] == '\n' ? 1 : 0;
        return lines;
    }
};
} // namespace

// Every help page's description keeps to the lines its text breaks it into, within the description's box
// beside the picture: no word is broken where the box is full.
TEST_F(MenuTextTest, EveryHelpPageDescriptionFitsItsLinesInItsBox)
{
    cMenuInterface& menu = *game->GetMenu();
    cText* description = MenuText({"HelpPanel", "HelpDescription"});
    ASSERT_NE(description, nullptr);
    ASSERT_NE(description->GetFont(), nullptr);
    for (int page = 0; page < cMenuHelp::kPages; ++page)
    {
        menu.GetHelp().Update(menu);
        ASSERT_EQ(menu.GetHelp().GetPage(), page);
        SCOPED_TRACE("page " + std::to_string(page + 1) + ": " + description->GetText().Text());
        ASSERT_FALSE(description->GetText().IsEmpty());
        EXPECT_EQ(LaidOutLines(*description), BrokenLines(*description));
        EXPECT_LE(description->GetTextHeight(), description->GetSize().y);
        menu.GetHelp().OnClick(menu, kIdHelpNext);
    }
}
