// cMenuHelp: the six help pages shown during a mission.
#pragma once

#include <cstdint>

class cButton;
class cMenuInterface;
class cText;
class ciImagePanel;

// Screen 22 pauses the mission and shows page HelpPage (0..5): a picture, the page's title ("Page 1/6"
// and its name) and its description; "GUI_HELP_PREV" and "GUI_HELP_NEXT" turn the pages and are enabled
// only where a page lies that way.
class cMenuHelp
{
public:
    static constexpr int kPages = 6;

    void Build(cMenuInterface& menu);
    // Clicks of the help panel; false when the id is not its.
    bool OnClick(cMenuInterface& menu, int32_t id);
    // While screen 22 is current, every tick.
    void Update(cMenuInterface& menu);
    int GetPage() const { return HelpPage; }

private:
    ciImagePanel* panel = nullptr;
    ciImagePanel* picture = nullptr;
    cText* pageTitle = nullptr;
    cText* description = nullptr;
    cButton* previous = nullptr;
    cButton* next = nullptr;
    int HelpPage = 0;
    // The page whose picture shows.
    int shownPage = -1;
};
