// GLProbeFixture: what the tests that draw on the OpenGL device (SDL offscreen) and probe its pixels share.
#pragma once

#include "graphics/cRenderer.h"
#include "platform/video/cGLGraphicsSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// A machine without an OpenGL 3.3 device skips these tests, unless QORN_REQUIRE_GL (set, and not "0") says
// that it must have one, as CI does.
inline bool OpenGLRequired()
{
    const char* required = std::getenv("QORN_REQUIRE_GL");
    return required && required[0] && std::strcmp(required, "0") != 0;
}

// Ends the test for want of an OpenGL 3.3 device: a failure when one is required, else a skip.
#define FAIL_OR_SKIP_WITHOUT_OPENGL(reason)                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        const std::string why = (reason);                                                                    \
        if (OpenGLRequired())                                                                                \
            FAIL() << why << " (QORN_REQUIRE_GL is set)";                                                    \
        GTEST_SKIP() << why;                                                                                 \
    } while (false)

// A renderer on the OpenGL device of a window of size x size pixels, or none when the device cannot be made.
template <class WindowSystem, class Clock>
std::unique_ptr<cRenderer> StartGLRenderer(WindowSystem& windows, cGLGraphicsSystem& gl, Clock* clock,
                                           int size)
{
    auto renderer = std::make_unique<cRenderer>(windows);
    renderer->SetClock(clock);
    if (!renderer->Initialise(&gl) || !renderer->CreateDevice("probe", size, size, true))
        return nullptr;
    return renderer;
}
