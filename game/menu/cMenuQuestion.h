// cMenuQuestion: the question panel of the confirmations: abort, start again, continue, delete a profile.
#pragma once

#include "base/cString.h"

class cButton;
class cMenuInterface;
class cText;
class ciImagePanel;

// One panel serves screens 17 to 21: a title, a question and the buttons "GUI_YES" and "GUI_NO". The hero
// choice (screen 20) borrows its frame and title, without the buttons.
class cMenuQuestion
{
public:
    static constexpr float kPanelWidth = 1024.0f;
    static constexpr float kPanelHeight = 512.0f;

    void Build(cMenuInterface& menu);
    // Title and question (texts as shown), with the two buttons.
    void Ask(const cString& title, const cString& question);
    // The hero choice: the title alone.
    void ShowTitleOnly(const cString& title);

    ciImagePanel* GetPanel() const { return panel; }
    cText* GetTitle() const { return title; }
    cText* GetQuestion() const { return question; }

private:
    ciImagePanel* panel = nullptr;
    cText* title = nullptr;
    cText* question = nullptr;
    cButton* yes = nullptr;
    cButton* no = nullptr;
};
