// cLightSource: a light a layer shines on its bodies; the light entities implement it.
#pragma once

struct RenderLight;

class cLightSource
{
public:
    virtual ~cLightSource() = default;

    // The light as the device takes it, for this frame.
    virtual void GetLight(RenderLight& light) const = 0;
};
