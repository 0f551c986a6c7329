// cPortraitPainter: the bug classes' portraits, drawn from their generated models by the contact sheet's
// model stage.
#include "tools/datagen/cPortraitPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// A premultiplied colour with its coverage, 0..1 each.
struct Covered
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

float Channel(uint32_t argb, int shift)
{
    // Takes the byte at the given bit offset of 0xAARRGGBB as a value from 0 to 1: shift 24 is
    // alpha, 16 red, 8 green, 0 blue.
    return float((argb >> shift) & 0xFF) / 255.0f;
}

std::vector<Covered> Separate(const std::vector<uint32_t>& cell)
{
    std::vector<Covered> covered(cell.size());
    for (size_t i = 0; i < covered.size(); ++i)
    {
        // The square root undoes the squared alpha of a translucent surface drawn over nothing.
        // For example, a wing of opacity 0.5 is stored with alpha 0.25 and colour times 0.5; the
        // root gives 0.5, which matches the colour's premultiplication.
        const float alpha = std::sqrt(Channel(cell[i], 24));
        // Each colour channel is capped at the recovered alpha, so the premultiplied colour never
        // exceeds its coverage.
        covered[i] = {std::min(Channel(cell[i], 16), alpha), std::min(Channel(cell[i], 8), alpha),
                      std::min(Channel(cell[i], 0), alpha), alpha};
    }
    return covered;
}

Covered Sample(const std::vector<Covered>& pixels, int size, float x, float y)
{
    // Bilinear between the four pixel centres around (x, y); outside the cell is empty.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // Pixel centres sit at half-integer coordinates. For x = 10.75, fx is 10.25, x0 is 10 and tx
    // is 0.25, so pixel 10 weighs 0.75 and pixel 11 weighs 0.25.
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const float tx = fx - float(x0);
    const float ty = fy - float(y0);
    Covered sum;
    for (int dy = 0; dy <= 1; ++dy)
    {
        for (int dx = 0; dx <= 1; ++dx)
        {
            const int px = x0 + dx;
            const int py = y0 + dy;
            // Neighbours outside the cell add nothing, so samples near an edge fade toward
            // transparent instead of repeating the border.
            if (px < 0 || py < 0 || px >= size || py >= size)
                continue;
            const float weight = (dx ? tx : 1.0f - tx) * (dy ? ty : 1.0f - ty);
            const Covered& p = pixels[size_t(py) * size_t(size) + size_t(px)];
            sum.r += p.r * weight;
            sum.g += p.g * weight;
            sum.b += p.b * weight;
            sum.a += p.a * weight;
        }
    }
    return sum;
}

int Byte(float value)
{
    // Rounds to the nearest step of 1/255 and clamps, since the colour divided by averaged alpha
    // can slightly overshoot 1.
    return std::clamp(int(std::lround(value * 255.0f)), 0, 255);
}
} // namespace

cPortraitPainter::cPortraitPainter() = default;
cPortraitPainter::~cPortraitPainter() = default;

bool cPortraitPainter::Open(const std::string& baseFolder, std::string& error)
{
    // The last argument 0 keeps a video driver already set in the environment; otherwise SDL uses
    // its offscreen driver and needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    stage = std::make_unique<cModelStage>();
    if (stage->Open(baseFolder, kDrawnSize, error))
    {
        stage->SetElevation(kElevation);
        return true;
    }
    // On failure no stage is kept, so Paint fails with its own message and GetMessageCount returns
    // 0.
    stage.reset();
    return false;
}

int cPortraitPainter::GetMessageCount() const
{
    return stage ? stage->GetMessageCount() : 0;
}

bool cPortraitPainter::Paint(const std::string& model, const std::string& idle, int size, float circle,
                             cImage& portrait, std::string& error)
{
    if (!stage || !stage->ShowModel(model))
    {
        error = "Cannot load the model '" + model + "' for its portrait.";
        return false;
    }
    // A length of zero or less marks an animation that failed to load.
    const float length = stage->LoadAnimation(idle, 1);
    if (length <= 0.0f)
    {
        error = "Cannot load the animation '" + idle + "' for the portrait of '" + model + "'.";
        return false;
    }
    // The pose is a third of the way into the idle animation.
    const cSheetPicture::Cell cell = stage->DrawModel(kTurn, 1, length / 3.0f);
    // A cell of any other size means the draw failed; Fit assumes kDrawnSize squared pixels.
    if (cell.size != kDrawnSize)
    {
        error = "The model '" + model + "' could not be drawn for its portrait.";
        return false;
    }
    portrait = Fit(cell.pixels, kDrawnSize, size, circle);
    return true;
}

cImage cPortraitPainter::Fit(const std::vector<uint32_t>& cell, int size, int portraitSize, float circle)
{
    const std::vector<Covered> pixels = Separate(cell);
    // The middle of what is drawn (its box), and the farthest covered pixel from it.
    int left = size;
    int top = size;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Pixels below 0.1 coverage after the square root are ignored, so a faint fringe
            // neither widens the box nor pushes the reach out.
            if (pixels[size_t(y) * size_t(size) + size_t(x)].a < 0.1f)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    cImage portrait(portraitSize, portraitSize, 0);
    // Nothing covered: the portrait stays fully transparent.
    if (right < 0)
        return portrait;
    // Centre of the box in pixel-edge coordinates: for columns 10 to 19, (10 + 19 + 1) / 2 is 15,
    // the border between columns 14 and 15.
    const float middleX = float(left + right + 1) / 2.0f;
    const float middleY = float(top + bottom + 1) / 2.0f;
    // Starts at 1 so that a single covered pixel still gives a non-zero scale.
    float reach = 1.0f;
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            if (pixels[size_t(y) * size_t(size) + size_t(x)].a >= 0.1f)
                reach = std::max(reach, std::hypot(float(x) + 0.5f - middleX, float(y) + 0.5f - middleY));
        }
    }
    // Drawn pixels per portrait pixel, and enough samples across each portrait pixel to cover them.
    const float step = reach / (circle / 2.0f);
    // One more sample than the step per axis. With reach 200 and circle 100 the step is 4, so 5 by
    // 5 samples cover the 4 by 4 drawn pixels behind each portrait pixel.
    const int samples = std::max(1, int(std::ceil(step)) + 1);
    const float half = float(portraitSize) / 2.0f;
    for (int y = 0; y < portraitSize; ++y)
    {
        for (int x = 0; x < portraitSize; ++x)
        {
            Covered sum;
            for (int sy = 0; sy < samples; ++sy)
            {
                for (int sx = 0; sx < samples; ++sx)
                {
                    // Offsets from the portrait's centre, in portrait pixels; multiplied by step
                    // they become drawn pixels around the drawn middle, so a portrait radius of
                    // circle/2 maps to reach.
                    const float px = float(x) + (float(sx) + 0.5f) / float(samples) - half;
                    const float py = float(y) + (float(sy) + 0.5f) / float(samples) - half;
                    const Covered c = Sample(pixels, size, middleX + px * step, middleY + py * step);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                    sum.a += c.a;
                }
            }
            const float count = float(samples * samples);
            const float alpha = sum.a / count;
            // Portrait pixels that no sample covers keep the transparent zero they were made with.
            if (alpha <= 0.0f)
                continue;
            // Averages stay premultiplied until here; dividing by the averaged alpha turns them
            // into the straight colour that the portrait stores.
            portrait.SetPixel(x, y,
                              uint32_t(Byte(alpha)) << 24 | uint32_t(Byte(sum.r / count / alpha)) << 16 |
                                  uint32_t(Byte(sum.g / count / alpha)) << 8 |
                                  uint32_t(Byte(sum.b / count / alpha)));
        }
    }
    return portrait;
}
