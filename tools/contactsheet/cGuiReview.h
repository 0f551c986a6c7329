// cGuiReview: the contact sheet's pages of the interface's pictures, drawn by the engine's renderer.
#pragma once

#include "tools/contactsheet/cModelStage.h"
#include "tools/contactsheet/cSheetPicture.h"

#include <cstdint>
#include <string>
#include <vector>

// The pages, each a PNG with a text index beside it:
//
//   gui_hud        the head-up display assembled on a 1600 x 1200 screen over the review scene: both top
//                  bars with their counters, the hive plates at 100 % and at 40 %, side 0's eight bug
//                  buttons live, reloading and too poor, side 1's eight live, a tooltip, a medal being
//                  announced and a carried bug at the pointer
//   gui_main, gui_menu, gui_map
//                  every picture of those folders (and the gizmos with the HUD's) at its own size, once
//                  on the checkered ground and once on a dark one
//   gui_map_open   the campaign map open (1200 units high) with every one-player level's button where the
//                  map puts it: the first levels completed, the next new ones ringed, a challenge ringed in
//                  blue, the rest locked
//   gui_medals     the ten medals in the three grades, and the gold ones under the results' two dimmings
//   gui_portraits  every class's portrait at 128 on its socket, as the locked catalogue's silhouette, and
//                  at 48 as the carried bug, on the checks and on dark ground
//
// Every picture is drawn as the interface draws one (upright, blended by its alpha, tinted), so a
// picture stored the wrong way up shows so here.
class cGuiReview
{
public:
    struct Page
    {
        std::string name;
        cSheetPicture picture;
        std::string index;
    };

    explicit cGuiReview(cModelStage& modelStage) : stage(modelStage) {}

    // The pages for the Data folder below baseFolder; what cannot be drawn is added to problems.
    std::vector<Page> Draw(const std::string& baseFolder, std::vector<std::string>& problems);

    // The interface's pictures below Data/Textures/GUI, by the name the game asks for, sorted.
    static std::vector<std::string> FindPictures(const std::string& baseFolder);

private:
    struct Picture
    {
        std::string name;
        int width = 0; // the part of the texture the picture covers
        int height = 0;
    };
    // A line of text in one of the game's fonts, drawn glyph by glyph as the interface's texts are.
    void AddText(std::vector<cModelStage::Sprite>& sprites, const std::string& text, float x, float y,
                 float cell, uint32_t colour) const;
    void AddBugButton(std::vector<cModelStage::Sprite>& sprites, float x, float y, const std::string& bug,
                      int look, float progress) const;
    void AddTopBar(std::vector<cModelStage::Sprite>& sprites, float x, bool essence) const;
    void AddHivePlate(std::vector<cModelStage::Sprite>& sprites, bool own, float strength) const;
    Page HudPage(std::vector<std::string>& problems);
    Page PicturesPage(const std::string& name, const std::vector<Picture>& pictures,
                      std::vector<std::string>& problems);
    Page MedalsPage(std::vector<std::string>& problems);
    Page OpenMapPage(std::vector<std::string>& problems);
    Page PortraitsPage(const std::vector<std::string>& bugs, std::vector<std::string>& problems);
    cSheetPicture::Cell Draw(const std::vector<cModelStage::Sprite>& sprites, int pixels,
                             std::vector<std::string>& problems);
    int PriceOf(const std::string& bug) const;

    cModelStage& stage;
    std::string base;
    std::vector<uint16_t> fontWidths; // menufont_01's advances, in 1/64 of a cell
};
