// cSheetPicture: a page of the contact sheet: square cells on a checkered grey ground, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Cells come from the renderer as premultiplied ARGB (what a blended draw over transparent black leaves),
// so a cell is laid over the ground by its alpha: see-through wings and texture edges show the checks.
class cSheetPicture
{
public:
    // One rendered cell, rows from the top, 0xAARRGGBB.
    struct Cell
    {
        int size = 0;
        std::vector<uint32_t> pixels;
    };

    cSheetPicture(int columns, int rows, int cellSize);
    // A page of width x height pixels on the checkered ground, for pieces laid out freely.
    cSheetPicture(int pageWidth, int pageHeight);

    // Lays the cell over the ground at (column, row); cells of another size or outside the grid are ignored.
    void Place(int column, int row, const Cell& cell);
    // Lays the top-left width x height pixels of the cell over the page with their top left at (x, y);
    // what falls outside the cell or the page is left out.
    void PlaceAt(int x, int y, const Cell& cell, int pieceWidth, int pieceHeight);
    // Paints a box of the page in one opaque colour (0xRRGGBB), such as a dark ground for light art.
    void Fill(int x, int y, int boxWidth, int boxHeight, uint32_t rgb);
    // The composed colour at a pixel (0xFFRRGGBB); 0 outside.
    uint32_t At(int x, int y) const;
    // The ground's colour at a pixel, for telling drawn pixels from empty ones.
    uint32_t GroundAt(int x, int y) const;
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    // Writes an 8-bit RGB PNG; false with the reason in error.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int width;
    int height;
    int cellSize;
    std::vector<uint32_t> pixels;
};
