// cCampaignTrails: the trails of the campaign map, drawn from each level to the levels that unlock it.
#pragma once

#include <string>
#include <vector>

// Reads the level scripts ("sp "MapX" 1320", "sp "MapY" 420", "sp "Type" "battle"", "UnlockLevel
// "level_03"") and writes the SVG elements the map's layers style by class:
//
//   path.trail-edge, path.trail   one pair per level and prerequisite, every edge before every trail
//   circle.clearing               the trampled ground under each mission button
//
// in the map picture's pixels (a level's MapX, MapY is the top-left corner of its button).
class cCampaignTrails
{
public:
    struct Level
    {
        std::string name;
        std::string type;
        float x = 0.0f;
        float y = 0.0f;
        bool placed = false;                 // has both MapX and MapY
        std::vector<std::string> unlockedBy; // its own prerequisites
    };

    // Where a mission button's picture has its middle, from the button's corner, in map pixels: the
    // icon is 102 x 100 units in the button's top-left corner, and the map draws 1200 units over its
    // 1024 pixels.
    static constexpr float kCentreX = 51.0f * 1024.0f / 1200.0f;
    static constexpr float kCentreY = 50.0f * 1024.0f / 1200.0f;
    // The clearing reaches a little beyond the button's picture.
    static constexpr float kClearingRadius = 52.0f;

    // Every "*.qsc" of the folder, in name order; false with the reason in error.
    bool Load(const std::string& folder);
    bool AddLevel(const std::string& name, const std::string& script);
    const std::vector<Level>& GetLevels() const { return levels; }
    const std::string& GetError() const { return error; }

    std::string Fragment() const;

private:
    const Level* Find(const std::string& name) const;

    std::vector<Level> levels;
    std::string error;
};
