// cmatBlur: a material that makes its own texture each frame by blurring, with feedback, the picture copied into its render target.
#pragma once

#include "graphics/cMaterial.h"

#include <cstdint>

class cTexture;

// After Setup the material owns three local textures of width x height: "rt", a render target a
// layer copies the screen into; "input", the CPU copy of rt; "output", bound to stage 0 and drawn
// additively without depth test. Each frame Prepare blends input into the history (1/32 new, 31/32
// old), smooths the history across rows and then columns, and writes it to output.
class cmatBlur : public cMaterial
{
public:
    cmatBlur();
    ~cmatBlur() override;

    void Setup();
    void Prepare(float elapsed) override;

    cTexture* GetRenderTarget() const { return FindLocalTexture("rt"); }
    float GetPhase() const { return phase; }
    // The blurred picture as blue, green, red, alpha bytes, width x height, top row first.
    const uint8_t* GetHistory() const { return history; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    void Feedback(const uint8_t* input, int inputPitch);
    void SmoothRows();
    void SmoothColumns();

    int width = 128;
    int height = 128;
    uint8_t* history = nullptr;
    uint8_t* scratch = nullptr;
    float phase = 0.0f;
};
