// cCatalogueButton: a bug class's picture in the results' catalogue or the hero choice, with its look by
// role.
#pragma once

#include "ui/cButton.h"

#include <cstdint>

class ceBugInfo;

// The catalogue shows every class for sale: hidden until the results reveal it (role 7), then dark with a
// "?" while the profile has not unlocked it (3), lit when it has (5), bright when the mission just won
// rescued it (4); a revealed entry fades in over a second. A hero button (8) offers a hero class to
// choose. Its tooltip is the class's name, description and figures.
class cCatalogueButton : public cButton
{
public:
    enum eRole
    {
        kRoleLocked = 3,
        kRoleRescued = 4,
        kRoleUnlocked = 5,
        kRoleHidden = 7,
        kRoleHero = 8,
    };

    cCatalogueButton();

    void Layout() override;
    // Runs the fade of a revealed entry, then the button's update.
    void Update(float step, float animationStep) override;

    // The class shown (none: an empty, disabled entry); texts are looked up through the text function.
    void SetBugClass(ceBugInfo* info, const cString& title, const cString& body);
    ceBugInfo* GetBugClass() const { return BugClass; }
    void SetRole(int role);
    int GetRole() const { return Role; }
    void SetFade(float fade);
    float GetFade() const { return Fade; }

private:
    ceBugInfo* BugClass = nullptr;
    int Role = kRoleHidden;
    float Fade = 1.0f;
    cString shownImage;
};
