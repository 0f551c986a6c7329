// Tests of the null graphics system and device: injected results, recorded calls, the lost-device cycle.
#include "platform/video/cNullRenderDevice.h"
#include "platform/video/cNullGraphicsSystem.h"

#include <gtest/gtest.h>

namespace
{
// Builds windowed present parameters with an X8R8G8B8 back buffer and leaves every other field at
// its default. The log line checked in the first test shows those defaults as size 0x0 and depth
// D24X8.
PresentParameters WindowedParameters()
{
    PresentParameters parameters;
    parameters.backBufferFormat = RenderFormat::X8R8G8B8;
    parameters.windowed = true;
    return parameters;
}
} // namespace

// Queued results are used in order, one per CreateDevice call. Once the queue is empty the default
// applies, which is Ok here because no default was set. Each attempt is recorded with its
// behaviour, its parameters and its result, whether it failed or not.
TEST(NullGraphicsSystem, QueuedCreateResultsAreTakenOnePerAttemptAndRecorded)
{
    cNullGraphicsSystem system;
    system.QueueCreateResult(RenderResult::NotAvailable);
    system.QueueCreateResult(RenderResult::OutOfVideoMemory);
    PresentParameters parameters = WindowedParameters();
    std::unique_ptr<cRenderDevice> device;

    EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, nullptr, BehaviourHardwareVertexProcessing,
                                  parameters, device),
              RenderResult::NotAvailable);
    // A failed attempt leaves the out pointer null, so a caller can test the pointer as well as
    // the result.
    EXPECT_EQ(device, nullptr);
    // The depth format is changed between attempts so that attempts[1] can show it recorded the
    // parameters passed on that call.
    parameters.autoDepthStencilFormat = RenderFormat::D16;
    EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, nullptr, BehaviourSoftwareVertexProcessing,
                                  parameters, device),
              RenderResult::OutOfVideoMemory);
    EXPECT_EQ(
        system.CreateDevice(0, DeviceType::Hardware, nullptr, BehaviourMultithreaded, parameters, device),
        RenderResult::Ok);
    ASSERT_NE(device, nullptr);

    const std::vector<NullCreateAttempt>& attempts = system.GetCreateAttempts();
    ASSERT_EQ(attempts.size(), 3u);
    // The recorded behaviour is a plain uint32_t, so the flag constant is cast before it is
    // compared.
    EXPECT_EQ(attempts[0].behaviour, uint32_t(BehaviourHardwareVertexProcessing));
    EXPECT_EQ(attempts[1].parameters.autoDepthStencilFormat, RenderFormat::D16);
    EXPECT_EQ(attempts[2].result, RenderResult::Ok);
    // Every attempt writes one log line, failures included, so three calls give three lines.
    EXPECT_EQ(system.GetLog()->LinesStartingWith("CreateDevice").size(), 3u);
    // This is the line for the first attempt. It prints the behaviour in hex, the unchanged
    // default depth and a zero size, and ends with the result that was taken from the queue.
    EXPECT_TRUE(system.GetLog()->Contains("CreateDevice adapter 0 type 1 behaviour 0x40 format X8R8G8B8 "
                                          "depth D24X8 size 0x0 windowed 1 -> NotAvailable"));
}

// The default result is not used up the way a queued one is. A back buffer size of zero is
// replaced by the window's client size.
TEST(NullGraphicsSystem, DefaultResultFailsEveryAttemptAndZeroSizeTakesTheClientSize)
{
    cNullGraphicsSystem system;
    system.SetWindowClientSize(640, 480);
    PresentParameters parameters = WindowedParameters();
    std::unique_ptr<cRenderDevice> device;
    system.SetDefaultCreateResult(RenderResult::NotAvailable);
    // Twelve repeats show that the same default answers every call.
    for (int attempt = 0; attempt < 12; ++attempt)
    {
        EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, nullptr, 0, parameters, device),
                  RenderResult::NotAvailable);
    }
    system.SetDefaultCreateResult(RenderResult::Ok);
    ASSERT_EQ(system.CreateDevice(0, DeviceType::Hardware, nullptr, 0, parameters, device), RenderResult::Ok);
    // The client width is written back into the caller's parameters, not only into the device's
    // back buffer.
    EXPECT_EQ(parameters.backBufferWidth, 640u);
    EXPECT_EQ(device->GetBackBuffer()->GetWidth(), 640u);
    EXPECT_EQ(device->GetBackBuffer()->GetHeight(), 480u);
}

// The injected mode is only reported for adapter 0. Index 1 is rejected with InvalidCall.
TEST(NullGraphicsSystem, ReportsTheInjectedDisplayModeAndCaps)
{
    cNullGraphicsSystem system;
    system.SetDisplayMode(DisplayMode{1280, 1024, 60, RenderFormat::A8R8G8B8});
    DisplayMode mode;
    ASSERT_EQ(system.GetAdapterDisplayMode(0, mode), RenderResult::Ok);
    EXPECT_EQ(mode.width, 1280u);
    EXPECT_EQ(mode.format, RenderFormat::A8R8G8B8);
    EXPECT_EQ(system.GetAdapterDisplayMode(1, mode), RenderResult::InvalidCall);
    DeviceCaps caps;
    ASSERT_EQ(system.GetDeviceCaps(0, DeviceType::Hardware, caps), RenderResult::Ok);
    // Only a lower bound is checked, so the exact caps value can change without breaking this
    // test.
    EXPECT_GE(caps.maxSimultaneousTextures, 8u);
}

TEST(NullRenderDevice, RecordsCallsAndKeepsStates)
{
    auto log = std::make_shared<cRenderCallLog>();
    cNullRenderDevice device(log, WindowedParameters(), 320, 200);
    // Before any Set call the device reports its default states, here counter-clockwise culling.
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), uint32_t(CullCounterClockwise));
    device.SetRenderState(RenderState::ZFunc, CompareLess);
    device.SetTextureStageState(1, StageState::ColorOp, StageModulate2x);
    // Stage 1 is accepted and stage 8 is rejected, so stage indices are bounded.
    EXPECT_EQ(device.SetTextureStageState(8, StageState::ColorOp, StageModulate), RenderResult::InvalidCall);
    EXPECT_EQ(device.BeginScene(), RenderResult::Ok);
    // A second BeginScene without an EndScene in between is refused.
    EXPECT_EQ(device.BeginScene(), RenderResult::InvalidCall);
    device.Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f);
    EXPECT_EQ(device.SetFVF(kVertexPositionDiffuseTex), RenderResult::Ok);
    const uint16_t indices[] = {0, 1, 2};
    // 18 floats are 72 bytes, which is three vertices at the 24-byte stride of the first draw.
    const float vertices[18] = {};
    EXPECT_EQ(device.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, indices,
                                            IndexFormat::Index16, vertices, 24),
              RenderResult::Ok);
    // The same draw with a 16-byte stride is refused, yet it still appears in the log, as the last
    // check shows.
    EXPECT_EQ(device.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, indices,
                                            IndexFormat::Index16, vertices, 16),
              RenderResult::InvalidCall);
    device.EndScene();
    EXPECT_EQ(device.Present(), RenderResult::Ok);

    EXPECT_EQ(device.GetRenderState(RenderState::ZFunc), uint32_t(CompareLess));
    EXPECT_EQ(device.GetStates().GetStageState(1, StageState::ColorOp), uint32_t(StageModulate2x));
    // The log writes enum values as numbers: CompareLess as 2, StageModulate2x as 5, and
    // ClearTarget|ClearZBuffer as 3, with the colour in hex.
    EXPECT_TRUE(log->Contains("SetRenderState ZFunc 2"));
    EXPECT_TRUE(log->Contains("SetTextureStageState 1 ColorOp 5"));
    EXPECT_TRUE(log->Contains("Clear 3 FF000000 1"));
    EXPECT_TRUE(log->Contains("DrawIndexedPrimitiveUP TriangleList 3 1 16 0x142"));
}

// A log that lets its lines go records nothing, while the device keeps its states all the same; once it
// keeps them again the calls are written down as before.
TEST(NullRenderDevice, ALogThatLetsItsLinesGoRecordsNothingAndTheStatesStay)
{
    auto log = std::make_shared<cRenderCallLog>();
    cNullRenderDevice device(log, WindowedParameters(), 320, 200);
    // Turning line keeping off after construction affects only the log. The device still applies
    // every call.
    log->SetKeepingLines(false);
    device.SetRenderState(RenderState::ZFunc, CompareLess);
    device.Clear(ClearTarget, 0xFF000000, 1.0f);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(device.GetRenderState(RenderState::ZFunc), uint32_t(CompareLess));
    log->SetKeepingLines(true);
    device.SetRenderState(RenderState::ZFunc, CompareEqual);
    // Only the call made after keeping was turned back on is present, so nothing from the earlier
    // calls was held back.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{"SetRenderState ZFunc 3"});
}

TEST(NullRenderDevice, LostDeviceCycleEndsWithASuccessfulReset)
{
    auto log = std::make_shared<cRenderCallLog>();
    cNullRenderDevice device(log, WindowedParameters(), 320, 200);
    // Lighting is set away from its default so the check after the reset can see the default come
    // back.
    device.SetRenderState(RenderState::Lighting, 0);
    device.LoseDevice();
    EXPECT_EQ(device.TestCooperativeLevel(), RenderResult::DeviceLost);
    EXPECT_EQ(device.Present(), RenderResult::DeviceLost);
    PresentParameters parameters = WindowedParameters();
    // While the device is lost, Reset fails with DeviceLost until AllowReset is called.
    EXPECT_EQ(device.Reset(parameters), RenderResult::DeviceLost);
    device.AllowReset();
    // After AllowReset the device reports DeviceNotReset, and Reset becomes possible.
    EXPECT_EQ(device.TestCooperativeLevel(), RenderResult::DeviceNotReset);
    // A queued reset result is used for one Reset only. The device then stays not reset, and the
    // next Reset, with nothing queued, succeeds.
    device.QueueResetResult(RenderResult::OutOfVideoMemory);
    EXPECT_EQ(device.Reset(parameters), RenderResult::OutOfVideoMemory);
    EXPECT_EQ(device.TestCooperativeLevel(), RenderResult::DeviceNotReset);
    EXPECT_EQ(device.Reset(parameters), RenderResult::Ok);
    EXPECT_EQ(device.TestCooperativeLevel(), RenderResult::Ok);
    // A reset restores the default states.
    EXPECT_EQ(device.GetRenderState(RenderState::Lighting), 1u);
}

TEST(NullRenderDevice, RenderTargetsAndCopiesCheckTheirSurfaces)
{
    auto log = std::make_shared<cRenderCallLog>();
    cNullRenderDevice device(log, WindowedParameters(), 64, 64);
    std::unique_ptr<cRenderTexture> target;
    std::unique_ptr<cRenderTexture> copy;
    std::unique_ptr<cRenderTexture> plain;
    // A render target in the Default pool, a SystemMemory texture as a copy destination, and a
    // plain Managed texture give one surface of each kind to check against.
    ASSERT_EQ(device.CreateTexture(64, 64, 1, UsageRenderTarget, RenderFormat::X8R8G8B8, MemoryPool::Default,
                                   target),
              RenderResult::Ok);
    ASSERT_EQ(device.CreateTexture(64, 64, 1, 0, RenderFormat::X8R8G8B8, MemoryPool::SystemMemory, copy),
              RenderResult::Ok);
    ASSERT_EQ(device.CreateTexture(64, 64, 1, 0, RenderFormat::X8R8G8B8, MemoryPool::Managed, plain),
              RenderResult::Ok);
    // A render target in the Managed pool is refused.
    EXPECT_EQ(device.CreateTexture(64, 64, 1, UsageRenderTarget, RenderFormat::X8R8G8B8, MemoryPool::Managed,
                                   plain),
              RenderResult::InvalidCall);
    // The texture is created again so that plain is known to hold a valid managed texture,
    // whatever the failed call left in its out parameter.
    ASSERT_EQ(device.CreateTexture(64, 64, 1, 0, RenderFormat::X8R8G8B8, MemoryPool::Managed, plain),
              RenderResult::Ok);

    // Only surfaces of render-target textures are accepted as targets.
    EXPECT_EQ(device.SetRenderTarget(plain->GetSurfaceLevel(0)), RenderResult::InvalidCall);
    EXPECT_EQ(device.SetRenderTarget(target->GetSurfaceLevel(0)), RenderResult::Ok);
    // The device returns the very surface it was given, so pointer equality holds.
    EXPECT_EQ(device.GetRenderTarget(), target->GetSurfaceLevel(0));
    std::unique_ptr<cRenderTexture> small;
    ASSERT_EQ(device.CreateTexture(32, 16, 1, UsageRenderTarget, RenderFormat::A8R8G8B8, MemoryPool::Default,
                                   small),
              RenderResult::Ok);
    // The scissor is set before the switch so the check after it can show the switch replacing it.
    device.SetScissorRect(RenderRect{1, 2, 3, 4});
    // Switching to the 32x16 target resets the viewport to the target's size and the scissor to
    // cover the whole target, so left is 0 and right is 32.
    ASSERT_EQ(device.SetRenderTarget(small->GetSurfaceLevel(0)), RenderResult::Ok);
    EXPECT_EQ(device.GetViewport().width, 32u);
    EXPECT_EQ(device.GetViewport().height, 16u);
    EXPECT_EQ(device.GetStates().scissor.right, 32);
    EXPECT_EQ(device.GetStates().scissor.left, 0);
    // StretchRect accepts a render-target surface as destination and refuses a managed one.
    EXPECT_EQ(device.StretchRect(device.GetBackBuffer(), nullptr, target->GetSurfaceLevel(0), nullptr,
                                 FilterLinear),
              RenderResult::Ok);
    EXPECT_EQ(
        device.StretchRect(device.GetBackBuffer(), nullptr, plain->GetSurfaceLevel(0), nullptr, FilterLinear),
        RenderResult::InvalidCall);
    // GetRenderTargetData copies into the SystemMemory surface but refuses a managed destination.
    EXPECT_EQ(device.GetRenderTargetData(target->GetSurfaceLevel(0), copy->GetSurfaceLevel(0)),
              RenderResult::Ok);
    EXPECT_EQ(device.GetRenderTargetData(target->GetSurfaceLevel(0), plain->GetSurfaceLevel(0)),
              RenderResult::InvalidCall);
}
