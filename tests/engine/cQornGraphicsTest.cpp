// Tests of the engine's graphics: the renderer at start-up and reset, the black frame, time in the background.
#include "VideoEngineFixture.h"

#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "platform/cInstanceGuard.h"
#include "platform/video/cNullRenderDevice.h"

#include "ui/cFader.h"
#include "ui/cInterface.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// Count counts graphics-log calls by prefix; Device gives the engine's device as
// cNullRenderDevice, so tests can use its loss and reset controls.
class EngineGraphicsTest : public VideoEngineTest
{
protected:
    size_t Count(const std::string& prefix) const
    {
        return graphics.GetLog()->LinesStartingWith(prefix).size();
    }
    cNullRenderDevice* Device() const { return static_cast<cNullRenderDevice*>(engine.GetDevice()); }
};
} // namespace

TEST_F(EngineGraphicsTest, StartUpOpensTheWindowAndEachTickDrawsAFrameOverBlack)
{
    engine.screenWidth = 1024;
    engine.screenHeight = 768;
    engine.windowed = true;
    engine.Initialise();
    ASSERT_NE(engine.GetDevice(), nullptr);
    EXPECT_TRUE(engine.graphicsCreated);
    const cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->description.title, "Vexmoor");
    EXPECT_EQ(window->description.width, 1024);
    EXPECT_TRUE(Printed("Screen[SCREEN]: Window 1024X768."));

    // Clearing the log leaves only the first tick's calls to check.
    graphics.GetLog()->Clear();
    clock.Advance(0.1);
    // Tick returns false while the loop should go on; later tests see true once quit is asked for.
    EXPECT_FALSE(engine.Tick());
    // Cleared to black; the interface draws the fader that fades the start in, and the pointer its arrow
    // and disc (no cursor picture without data).
    std::vector<std::string> outline;
    for (const std::string& call : graphics.GetLog()->Lines())
    {
        for (const char* kind : {"Clear 3", "BeginScene", "DrawIndexedPrimitiveUP", "EndScene", "Present"})
        {
            // Only "Clear 3" is kept whole, so its colour and last argument are compared too; the
            // other calls are compared by kind, in order.
            if (call.rfind(kind, 0) == 0)
                outline.push_back(std::strcmp(kind, "Clear 3") == 0 ? call : kind);
        }
    }
    EXPECT_EQ(outline, (std::vector<std::string>{"Clear 3 FF000000 1", "BeginScene", "DrawIndexedPrimitiveUP",
                                                 "DrawIndexedPrimitiveUP", "DrawIndexedPrimitiveUP",
                                                 "EndScene", "Present"}));

    // Shut down inside the test so the closed window and the unregistered class can be checked
    // before the fixture's teardown.
    engine.Shutdown();
    EXPECT_EQ(windows.GetWindow(), nullptr);
    EXPECT_FALSE(windows.IsClassRegistered("QornEngine"));
}

TEST_F(EngineGraphicsTest, NoTimePassesWhileTheWindowIsMinimisedOrBehindButFramesAreDrawn)
{
    engine.Initialise();
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    window->minimised = true;
    clock.Advance(0.5);
    engine.Tick();
    window->minimised = false;
    window->inFront = false;
    clock.Advance(0.5);
    engine.Tick();
    window->inFront = true;
    clock.Advance(0.25);
    engine.Tick();
    // The 0.5 s spent minimised or behind is dropped, not saved: the third update gets 0.25, not
    // 1.25. All three ticks still present a frame.
    EXPECT_EQ(engine.updates, (std::vector<float>{0.0f, 0.0f, 0.25f}));
    EXPECT_EQ(Count("Present"), 3u);
}

TEST_F(EngineGraphicsTest, ALostDeviceSkipsUpdatesAndFramesUntilItIsReset)
{
    engine.Initialise();
    ASSERT_NE(Device(), nullptr);
    Device()->LoseDevice();
    // The frame finds the loss; the update before it still ran.
    clock.Advance(0.1);
    engine.Tick();
    EXPECT_EQ(engine.updates.size(), 1u);
    EXPECT_TRUE(Printed("Renderer[RENDERER]: Device lost."));
    clock.Advance(0.1);
    // While the device stays lost, the update is skipped as well as the frame.
    engine.Tick();
    EXPECT_EQ(engine.updates.size(), 1u);
    EXPECT_EQ(Count("Present"), 0u);

    Device()->AllowReset();
    // No time is advanced here; this tick only does the reset and still presents nothing.
    engine.Tick();
    EXPECT_EQ(Count("Reset"), 1u);
    EXPECT_EQ(Count("Present"), 0u) << "the frame of the reset is skipped too";
    EXPECT_EQ(engine.updates.size(), 1u);
    clock.Advance(0.1);
    engine.Tick();
    EXPECT_EQ(engine.updates.size(), 2u);
    EXPECT_EQ(Count("Present"), 1u);
    std::vector<std::string> said;
    for (const std::string& line : engine.lines)
    {
        if (line.rfind("Renderer[RENDERER]: Device", 0) == 0)
            said.push_back(line);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"Renderer[RENDERER]: Device initialized.",
                                              "Renderer[RENDERER]: Device lost.",
                                              "Renderer[RENDERER]: Device tries to reset...",
                                              "Renderer[RENDERER]: Device reset."}));
}

TEST_F(EngineGraphicsTest, ScreenSizeHideAndShowWorkOnTheOpenWindow)
{
    engine.windowed = true;
    engine.Initialise();
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    // The commands act on the open window at once, with no tick needed.
    engine.GetInterpreter()->Execute("screensize 800 600", nullptr);
    EXPECT_EQ(window->GetClientWidth(), 800);
    EXPECT_EQ(window->GetClientHeight(), 600);
    EXPECT_EQ(engine.GetScreen()->GetWidth(), 800);

    engine.GetInterpreter()->Execute("hide", nullptr);
    EXPECT_FALSE(window->visible);
    EXPECT_FALSE(engine.windowVisible);
    engine.GetInterpreter()->Execute("show", nullptr);
    EXPECT_TRUE(window->visible);
}

TEST_F(EngineGraphicsTest, AHiddenEngineOpensItsWindowHidden)
{
    engine.windowVisible = false;
    engine.Initialise();
    ASSERT_NE(windows.GetWindow(), nullptr);
    EXPECT_FALSE(windows.GetWindow()->visible);
    // A hidden window is never brought to the front at start-up.
    EXPECT_EQ(windows.GetWindow()->timesBroughtToFront, 0);
}

TEST_F(EngineGraphicsTest, ResetFromFullScreenPassesThroughAWindowAndRereadsTheConfiguration)
{
    engine.Initialise();
    // created records every window made, in order, so the full-screen/windowed path of a reset can
    // be traced.
    ASSERT_EQ(windows.created.size(), 1u);
    EXPECT_TRUE(windows.created[0].fullScreen);
    engine.GetInterpreter()->Execute("fullscreen 0", nullptr);
    engine.GetInterpreter()->Execute("fullscreen 1", nullptr);
    // The fullscreen commands only change the setting; the pending reset on the next tick rebuilds
    // the window.
    engine.resetPending = true;
    clock.Advance(0.1);
    EXPECT_FALSE(engine.Tick());
    ASSERT_EQ(windows.created.size(), 3u);
    EXPECT_FALSE(windows.created[1].fullScreen) << "the display mode is given back first";
    EXPECT_TRUE(windows.created[2].fullScreen);
    EXPECT_EQ(windows.GetWindow()->description.fullScreen, true);

    engine.GetInterpreter()->Execute("fullscreen 0", nullptr);
    // The reset command acts at once: the fourth window exists without a tick.
    engine.GetInterpreter()->Execute("reset", nullptr);
    ASSERT_EQ(windows.created.size(), 4u);
    EXPECT_FALSE(windows.created[3].fullScreen);
    EXPECT_TRUE(engine.GetScreen()->IsWindowed());
}

TEST_F(EngineGraphicsTest, WithoutAnyDeviceTheBoxIsShownAndTheProgramEnds)
{
    engine.windowed = true;
    graphics.SetDefaultCreateResult(RenderResult::NotAvailable);
    engine.Initialise();
    // RecordBox joins the caption and text with a space, so this is the caption "Fatal Error!"
    // followed by the box's text.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Fatal Error! Suitable video mode cannot be found!"});
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_NE(engine.GetExitCode(), 0) << "the program does not end as if all went well";
    clock.Advance(0.1);
    // The quit asked for during start-up ends the loop on the first tick.
    EXPECT_TRUE(engine.Tick());
}

// Without a display the game must not go on into its own start-up, which builds on the renderer's
// resources: the program ends with its failure status, not by a signal.
TEST_F(EngineGraphicsTest, WithoutADisplayTheApplicationIsNeitherStartedNorStopped)
{
    windows.noDisplay = true;
    engine.Initialise();
    EXPECT_EQ(engine.GetDevice(), nullptr);
    EXPECT_EQ(engine.applicationStarts, 0);
    EXPECT_TRUE(Printed("Qorn: Application not started: there is no device to draw with."));
    EXPECT_FALSE(Printed("Qorn: Application initialized."));
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_EQ(engine.GetExitCode(), 1);
    clock.Advance(0.1);
    EXPECT_TRUE(engine.Tick());
    engine.Shutdown();
    // No start was made, so shutdown calls no ShutdownApplication either.
    EXPECT_EQ(engine.applicationStops, 0);
}

TEST_F(EngineGraphicsTest, ASecondStartBringsTheWindowToTheFront)
{
    // The guard name includes the process id, so tests in other processes do not collide.
    const std::string name = "QornEngine/VexmoorTest" + std::to_string(getpid());
    cInstanceGuard first(name);
    engine.SetInstanceGuard(&first);
    engine.Initialise();
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    window->minimised = true;
    const int before = window->timesBroughtToFront;
    cInstanceGuard second(name);
    // A failed second acquire is how the second start reaches the first engine.
    EXPECT_FALSE(second.Acquire());
    // The signal is handled on a later tick, so the test ticks up to 200 times at 5 ms, about a
    // second, and stops as soon as the window comes to the front.
    for (int k = 0; k < 200 && window->timesBroughtToFront == before; ++k)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.Tick();
    }
    EXPECT_EQ(window->timesBroughtToFront, before + 1);
    // Bringing the window to the front also restores it from minimised.
    EXPECT_FALSE(window->minimised);
    engine.Shutdown();
}

TEST_F(EngineGraphicsTest, TheInterfaceComesWithTheGraphicsAndMeasuresTheMouseInTheScreensPixels)
{
    engine.screenWidth = 800;
    engine.screenHeight = 600;
    engine.windowed = true;
    engine.Initialise();
    cInterface* ui = engine.GetInterface();
    ASSERT_NE(ui, nullptr);
    // The global GetInterface must give the same object as the engine.
    EXPECT_EQ(ui, GetInterface());
    EXPECT_EQ(engine.FindChild("Interface"), ui);
    // The interface is the renderer's last layer, so it is drawn over the others.
    EXPECT_EQ(engine.GetRenderer()->GetLayer(engine.GetRenderer()->GetLayerCount() - 1), ui);
    EXPECT_EQ(ui->sortKey, 5000);
    ui->SetRawMouse(800, 600);
    // The screen's height is always 1200 units: 600 pixels scale by 2, so 800 x 600 pixels become
    // 1600 x 1200.
    EXPECT_EQ(ui->GetMousePosition(), cVector(1600, 1200, 0)) << "the bottom-right corner";

    engine.GetInterpreter()->Execute("screensize 640 400", nullptr);
    ui->SetRawMouse(640, 400);
    // 640 x 400 keeps the height at 1200 units, so the width becomes 640 * 1200 / 400 = 1920.
    EXPECT_EQ(ui->GetMousePosition(), cVector(1920, 1200, 0)) << "a wider screen is wider in units";

    // A reset makes it again, from scratch.
    engine.GetInterpreter()->Execute("reset", nullptr);
    ASSERT_NE(engine.GetInterface(), nullptr);
    EXPECT_EQ(GetInterface(), engine.GetInterface());
    // An uncovering top fader shows the reset's interface is new and is starting its fade-in.
    EXPECT_EQ(engine.GetInterface()->GetTopFader()->GetState(), cFader::kUncovering);
    engine.Shutdown();
    // Shutdown clears the global interface pointer.
    EXPECT_EQ(GetInterface(), nullptr);
}
