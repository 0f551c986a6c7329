// ceGrid: the editor's grid entity: a plane the pick ray meets, drawn as a square line grid.
#pragma once

#include "scene/cpPlane.h"

class cGrid;

// A static plane of class "GRID" in the group "Helpers" (never saved with a world), meeting only what
// looks for it (its own collision groups hold only "None"). Its properties read and write the line
// grid it draws: "Size" (lines each side of the centre), "Spacing", "HighlightEvery" (truncated), and
// "Color" and "ColorHighlight" as hexadecimal text (read back lower-case). A changed grid is built again
// when it is next drawn.
class ceGrid : public cpPlane
{
public:
    enum eGridProperty
    {
        kPropertySize = 14,
        kPropertySpacing = 15,
        kPropertyHighlightEvery = 16,
        kPropertyColor = 17,
        kPropertyColorHighlight = 18,
    };
    // Larger grids are refused: each line is four vertices, and a script could ask for millions.
    static constexpr int kMaxSize = 10000;

    ceGrid();

    // Joins "Helpers".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Meets the pick ray where it crosses; balls and everything else pass through it without a test,
    // so that an entity that collides with anything finds no grid in its way.
    void TestContact(Contact& contact, cPhysicsEntity* other, bool swap) override;

    cGrid* GetGrid() const { return Grid; }

private:
    cGrid* Grid = nullptr;
};
