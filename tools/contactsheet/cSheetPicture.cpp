// cSheetPicture: the grid of cells, their ground and the PNG encoding through libpng.
#include "tools/contactsheet/cSheetPicture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// Two greys, light enough for dark shells and dark enough for white petals, in checks of 16 pixels
// that alternate per cell as well so neighbouring cells stand apart.
uint32_t Ground(int x, int y, int cellSize)
{
    // Cell parity picks one pair of greys and the parity of the 16-pixel check picks within it:
    // with cellSize 160, pixel (20, 5) lies in cell (0, 0), which is even, and in check (1, 0),
    // which is odd, so it gets 0x9E.
    const bool cellOdd = ((x / cellSize) + (y / cellSize)) % 2 != 0;
    const bool checkOdd = ((x / 16) + (y / 16)) % 2 != 0;
    const uint32_t grey = cellOdd ? (checkOdd ? 0x8C : 0x96) : (checkOdd ? 0x9E : 0xA8);
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

// Source-over for a premultiplied colour: each channel is the cell's own value plus the ground's
// weighted by 255 - alpha, rounded to nearest. With alpha 128, top 100 and ground 200 that is 100
// + (200 * 127 + 127) / 255 = 200. The result's alpha is always 255.
uint32_t Over(uint32_t premultiplied, uint32_t ground)
{
    const uint32_t alpha = premultiplied >> 24;
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t top = (premultiplied >> shift) & 0xFF;
        const uint32_t below = (ground >> shift) & 0xFF;
        const uint32_t value = top + (below * (255 - alpha) + 127) / 255;
        // A premultiplied channel larger than its alpha would sum past 255, so the sum is clamped.
        result |= (value > 255 ? 255 : value) << shift;
    }
    return result;
}

// Lets unique_ptr close the file on each return path of WritePng.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
} // namespace

cSheetPicture::cSheetPicture(int columns, int rows, int cellPixels)
    : width(columns * cellPixels), height(rows * cellPixels), cellSize(cellPixels),
      pixels(size_t(width) * size_t(height))
{
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = Ground(x, y, cellSize);
    }
}

// Uses the grid constructor only to set up the members, then rebuilds the buffer. Because cellSize
// is at least as large as either side, x / cellSize and y / cellSize are always 0, so the page
// shows only the even cell's checks, 0x9E and 0xA8.
cSheetPicture::cSheetPicture(int pageWidth, int pageHeight) : cSheetPicture(1, 1, 1)
{
    width = pageWidth;
    height = pageHeight;
    cellSize = std::max(pageWidth, pageHeight);
    pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = Ground(x, y, cellSize);
    }
}

void cSheetPicture::PlaceAt(int x, int y, const Cell& cell, int pieceWidth, int pieceHeight)
{
    // The piece is first clipped to the cell's size and then, pixel by pixel, to the page, so a
    // piece hanging off any edge keeps its visible part.
    for (int row = 0; row < std::min(pieceHeight, cell.size); ++row)
    {
        for (int column = 0; column < std::min(pieceWidth, cell.size); ++column)
        {
            const int px = x + column;
            const int py = y + row;
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            uint32_t& target = pixels[size_t(py) * size_t(width) + size_t(px)];
            target = Over(cell.pixels[size_t(row) * size_t(cell.size) + size_t(column)], target);
        }
    }
}

void cSheetPicture::Fill(int x, int y, int boxWidth, int boxHeight, uint32_t rgb)
{
    // The box is clamped to the page; a box wholly outside leaves both loops empty.
    for (int py = std::max(y, 0); py < std::min(y + boxHeight, height); ++py)
    {
        for (int px = std::max(x, 0); px < std::min(x + boxWidth, width); ++px)
            pixels[size_t(py) * size_t(width) + size_t(px)] = 0xFF000000u | rgb;
    }
}

void cSheetPicture::Place(int column, int row, const Cell& cell)
{
    // Unlike PlaceAt, a cell must match the grid's size and fit wholly inside the page, or nothing
    // is drawn.
    if (cell.size != cellSize || cell.pixels.size() != size_t(cellSize) * size_t(cellSize))
        return;
    const int left = column * cellSize;
    const int top = row * cellSize;
    if (column < 0 || row < 0 || left + cellSize > width || top + cellSize > height)
        return;
    for (int y = 0; y < cellSize; ++y)
    {
        for (int x = 0; x < cellSize; ++x)
        {
            uint32_t& target = pixels[size_t(top + y) * size_t(width) + size_t(left + x)];
            target = Over(cell.pixels[size_t(y) * size_t(cellSize) + size_t(x)], target);
        }
    }
}

uint32_t cSheetPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

uint32_t cSheetPicture::GroundAt(int x, int y) const
{
    return Ground(x, y, cellSize);
}

bool cSheetPicture::WritePng(const std::string& path, std::string& error) const
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        error = "Cannot write '" + path + "'.";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // Every stored pixel is opaque, so the alpha byte is dropped and the buffer holds three bytes
    // per pixel in row order; this is why the stride given below is width * 3.
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        rows[i * 3] = uint8_t(pixels[i] >> 16);
        rows[i * 3 + 1] = uint8_t(pixels[i] >> 8);
        rows[i * 3 + 2] = uint8_t(pixels[i]);
    }
    if (!png_image_write_to_stdio(&image, file.get(), 0, rows.data(), png_int_32(width) * 3, nullptr))
    {
        error = "Cannot encode '" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
