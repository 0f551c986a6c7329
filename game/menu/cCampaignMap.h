// cCampaignMap: the campaign map (screen 6): mission buttons, marks, labels, hint, zoom and pan, and the
// tooltip.
#pragma once

#include "base/cString.h"

#include <cstdint>
#include <vector>

class cButton;
class cInterfaceObject;
class cMenuInterface;
class cProfile;
class cText;
class ciImagePanel;

// A picture of the moor (1821 × 1024 texture units) holds a mission button per level at the level's map
// place (given in the picture's 1024-unit height, scaled to the 1200-unit screen), its completion mark
// ("xcomp_" + level) and its label ("ztext_" + level).
//
// Opening (screen 6): the map zooms from about 4.4 times its size into place over 1 s (MapZoom 0 → 1),
// then the marks fade in over 1 s (MarksFade 0 → 1): unlocked missions, completion ticks, blinking markers
// on new or waiting missions, "new" labels, the last completed level's tick zooming in. Open, the map pans
// with the cursor so that its edges meet the screen's at the screen's edges (on screens wider than the map
// it stays centred). Closing (any of the screens that follow the map): the marks fade out in a third of a
// second, the profile forgets what was new, and the map zooms away and is suspended.
//
// The same tooltip box serves the map's buttons and the medals and bug pictures of the results: beside
// the cursor, the hovered element's title and text (a level's briefing, a challenge's best times); over a
// locked level only "GUI_LOCKED" shows, without the box.
class cCampaignMap
{
public:
    static constexpr float kMapWidth = 1821.0f;
    static constexpr float kMapHeight = 1024.0f;
    static constexpr float kScale = 1200.0f / 1024.0f;
    static constexpr float kTooltipWidth = 512.0f;

    void Build(cMenuInterface& menu);
    void AddLevelButton(cMenuInterface& menu, const cString& type, const cString& levelName, float x,
                        float y);

    // Screen 6 opens the map; the screens listed close it.
    void Open(cMenuInterface& menu);
    void Close();
    // A mission button (or the map's own buttons) was clicked; false when the id is not the map's.
    bool OnClick(cMenuInterface& menu, int32_t id);
    void Update(cMenuInterface& menu, float step);
    // The tooltip, every tick outside a mission.
    void UpdateTooltip(cMenuInterface& menu, float step);
    // Registers an element the tooltip tells of by its role: locked elements say "GUI_LOCKED".
    bool IsZooming() const { return MapZoomSpeed != 0.0f; }

    float GetMapZoom() const { return MapZoom; }
    float GetMarksFade() const { return MarksFade; }
    ciImagePanel* GetBackground() const { return background; }

private:
    struct MissionButton
    {
        cButton* button = nullptr;
        ciImagePanel* mark = nullptr;
        cText* label = nullptr;
        cString levelName;
        cString type;
        cString picture;
        cString markPicture;
        float x = 0.0f;
        float y = 0.0f;
    };

    void Zoom(cMenuInterface& menu, float step);
    void Pan(cMenuInterface& menu);
    void FadeMarks(cMenuInterface& menu, float step);
    void UpdateHint(cMenuInterface& menu);
    void UpdateButton(cMenuInterface& menu, MissionButton& mission);
    void UpdateUnlocked(cMenuInterface& menu, MissionButton& mission);
    void UpdateMark(cMenuInterface& menu, MissionButton& mission);
    void ShowMarker(MissionButton& mission, uint32_t colour, cMenuInterface& menu);
    void ShowLabel(MissionButton& mission, const cString& text, uint32_t top, uint32_t bottom);
    void SetPicture(MissionButton& mission, const char* picture);
    void SetMarkPicture(MissionButton& mission, const char* picture);
    bool IsUnlocked(cMenuInterface& menu, const cString& levelName) const;
    bool BelongsToMode(cMenuInterface& menu, const cString& type) const;
    cString Briefing(cMenuInterface& menu, const cString& levelName);
    void PlaceTooltip(cMenuInterface& menu, bool locked);

    ciImagePanel* background = nullptr;
    cInterfaceObject* buttons = nullptr;
    cButton* menuButton = nullptr;
    cButton* statusButton = nullptr;
    cText* hint = nullptr;
    ciImagePanel* tooltipBox = nullptr;
    cText* tooltipTitle = nullptr;
    cText* tooltipBody = nullptr;
    std::vector<MissionButton> missions;
    float MapZoom = 0.0f;
    float MapZoomSpeed = 0.0f;
    float MarksFade = 0.0f;
    float MarksFadeSpeed = 0.0f;
    float TooltipHideTimer = 0.0f;
    float pan = 0.0f;
};
