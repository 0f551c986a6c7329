// Tests of the window procedure: system lines, closing, editor lines, input, mouse leave and the cursor.
#include "engine/cWindowProcedure.h"

#include "VideoEngineFixture.h"

#include "base/TrackedAllocator.h"
#include "tests/ui/RecordingHandler.h"
#include "ui/cInterface.h"

namespace
{
class WindowProcedureTest : public VideoEngineTest
{
protected:
    // Every test starts from a started, windowed 1024 x 768 engine, and the window is kept for
    // checks.
    WindowProcedureTest()
    {
        engine.screenWidth = 1024;
        engine.screenHeight = 768;
        engine.windowed = true;
        engine.Initialise();
        window = windows.GetWindow();
    }

    // An element over the top-left part of the screen that reports to handler.
    cInterfaceObject* Box()
    {
        // Made with QNEW and not owned by the fixture: each test deletes its box itself.
        // mouse-transparent is turned off so the box gets pointer events.
        cInterfaceObject* box = QNEW cInterfaceObject;
        box->SetName("Box");
        box->SetSize(800, 800);
        box->SetMouseTransparent(false);
        box->SetHandler(&handler);
        engine.GetInterface()->AddElement(box);
        return box;
    }

    cNullWindow* window = nullptr;
    cRecordingHandler handler;
};
} // namespace

TEST_F(WindowProcedureTest, SystemEventsPrintTheirLineAndOnlySomeAreLeftToTheSystem)
{
    ASSERT_NE(window, nullptr);
    // Each case gives the printed line (none when nullptr), whether the message went on to default
    // processing, and how often the window came to the front.
    const struct
    {
        WindowMessage message;
        const char* line;
        bool passedOn;
        int broughtToFront;
    } cases[] = {
        {MakeWindowMessage(eWindowMessage::Activate, 1), "System: Activate...", false, 0},
        {MakeWindowMessage(eWindowMessage::QueryOpen), "System: Query Open...", true, 1},
        {MakeWindowMessage(eWindowMessage::SystemCommand, uint64_t(eSystemCommand::Restore)),
         "System: Restore...", true, 1},
        {MakeWindowMessage(eWindowMessage::SystemCommand, uint64_t(eSystemCommand::Maximise)),
         "System: Restore...", true, 1},
        // The screen saver and the display's power saving never start.
        {MakeWindowMessage(eWindowMessage::SystemCommand, uint64_t(eSystemCommand::ScreenSaver)),
         "System: Power...", false, 0},
        {MakeWindowMessage(eWindowMessage::SystemCommand, uint64_t(eSystemCommand::MonitorPower)),
         "System: Power...", false, 0},
        {MakeWindowMessage(eWindowMessage::SystemCommand, uint64_t(eSystemCommand::Other)), nullptr, true, 0},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.line ? entry.line : "other");
        const size_t linesBefore = engine.lines.size();
        const size_t passedBefore = windows.defaultProcessed.size();
        const int frontBefore = window->timesBroughtToFront;
        // Minimised before each message, so a restore shows up as the window coming to the front.
        window->minimised = true;
        // Dispatch returns 0 for every case.
        EXPECT_EQ(cWindowProcedure::Dispatch(entry.message), 0);
        if (entry.line)
        {
            ASSERT_EQ(engine.lines.size(), linesBefore + 1);
            EXPECT_EQ(engine.lines.back(), entry.line);
        }
        EXPECT_EQ(windows.defaultProcessed.size(), passedBefore + (entry.passedOn ? 1 : 0));
        EXPECT_EQ(window->timesBroughtToFront, frontBefore + entry.broughtToFront);
    }
    EXPECT_FALSE(engine.IsQuitRequested());
}

TEST_F(WindowProcedureTest, ClosingPrintsAndEndsTheLoopThroughTheQuitFlag)
{
    EXPECT_EQ(cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::Close)), 0);
    EXPECT_EQ(engine.lines.back(), "System: Close...");
    EXPECT_TRUE(engine.IsQuitRequested());
    WindowMessage waiting;
    // No quit message is posted; the engine's quit flag alone ends the loop.
    EXPECT_FALSE(windows.PeekMessage(waiting)) << "no quit message is posted";
    EXPECT_TRUE(engine.Tick());
}

TEST_F(WindowProcedureTest, AnEditorLineRunsAndQuitEndsTheLoopAfterTheTick)
{
    WindowMessage copy = MakeWindowMessage(eWindowMessage::CopyData);
    copy.data = "screensize 800 600";
    cWindowProcedure::Dispatch(copy);
    EXPECT_EQ(engine.screenWidth, 800);
    // The editor line runs through the interpreter and is also passed on to default processing.
    EXPECT_EQ(windows.defaultProcessed.size(), 1u);

    copy.data = "quit";
    cWindowProcedure::Dispatch(copy);
    const size_t framesBefore = graphics.GetLog()->LinesStartingWith("Present").size();
    // The tick that sees the quit still draws, then returns true.
    EXPECT_TRUE(engine.Tick());
    EXPECT_EQ(graphics.GetLog()->LinesStartingWith("Present").size(), framesBefore + 1)
        << "the tick still ran";
}

TEST_F(WindowProcedureTest, InputGoesToTheInterfaceAndActivationTakesTheKeyboardAgain)
{
    // 1024 x 768 pixels are 1600 x 1200 interface units.
    cInterfaceObject* box = Box();
    // The move at (64, 128) pixels lands at (100, 200) units: 64 * 1600 / 1024 = 100 and 128 *
    // 1200 / 768 = 200.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(64, 128)));
    engine.Tick();
    // Events are queued and handed to the interface on the next tick; buttons are numbered 0 left,
    // 1 middle, 2 right.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::LeftButtonDown));
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::LeftButtonUp));
    engine.Tick();
    // A second press within half a second would be a double click.
    clock.Advance(1.0);
    engine.Tick();
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MiddleButtonDown));
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MiddleButtonUp));
    engine.Tick();
    // The wheel delta -120 travels in the high 16 bits of the parameter.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseWheel, uint64_t(uint16_t(-120)) << 16));
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::Character, 0xE9));
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::Character, 8));
    EXPECT_EQ(handler.Take(),
              (std::vector<std::string>{"Box enter", "Box move 100 200", "Box down 0", "Box up 0",
                                        "Box click 0", "Box down 1", "Box up 1", "Box click 1",
                                        "Box wheel -120", "Box character 233", "Box character 8"}));

    // In the background the keyboard cannot be read; activation takes it again.
    window->inFront = false;
    // Key 30 is held while the window is behind, so no key down is sent.
    windows.SetKey(30, true);
    engine.Tick();
    window->inFront = true;
    engine.Tick();
    EXPECT_TRUE(handler.Take().empty());
    // Activation takes the keyboard again, and the next tick sends the key that is still held.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::Activate, 1));
    engine.Tick();
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"Box key down 30"}));
    delete box;

    // Without the interface, input is the system's.
    engine.DestroyGraphics();
    const size_t passedBefore = windows.defaultProcessed.size();
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::LeftButtonDown));
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove));
    EXPECT_EQ(windows.defaultProcessed.size(), passedBefore + 2);
}

TEST_F(WindowProcedureTest, LeavingWithTheRightButtonHeldReleasesIt)
{
    cInterfaceObject* box = Box();
    // Moves are not recorded, so only the enter and the button events remain.
    handler.recordMoves = false;
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(10, 10)));
    engine.Tick();
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::RightButtonDown));
    engine.Tick();
    // Leaving the window while the right button is held sends up and click, as if it were released
    // over the box.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseLeave));
    engine.Tick();
    EXPECT_EQ(handler.Take(),
              (std::vector<std::string>{"Box enter", "Box down 2", "Box up 2", "Box click 2"}));
    // The leave also clears the mouse tracking.
    EXPECT_FALSE(cWindowProcedure::IsMouseTracked());
    delete box;
}

TEST_F(WindowProcedureTest, CustomCursorsHideTheSystemCursorOverTheWindowOnly)
{
    ASSERT_TRUE(engine.customCursors);
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(1, 1)));
    EXPECT_FALSE(windows.IsCursorVisible());
    EXPECT_TRUE(window->trackingMouseLeave);
    EXPECT_TRUE(cWindowProcedure::IsMouseTracked());
    const int count = windows.GetCursorCount();
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(2, 2)));
    // The second move over the window does not change the cursor count, so the cursor is hidden
    // only once per visit.
    EXPECT_EQ(windows.GetCursorCount(), count) << "hidden once per visit";
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseLeave));
    EXPECT_TRUE(windows.IsCursorVisible());

    engine.GetInterpreter()->Execute("customcursors 0", nullptr);
    // Tracking is reset by hand to check that the next move asks for it again.
    window->trackingMouseLeave = false;
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(1, 1)));
    EXPECT_TRUE(windows.IsCursorVisible());
    EXPECT_TRUE(window->trackingMouseLeave) << "the leave is still wanted for the buttons";
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseLeave));
    EXPECT_TRUE(windows.IsCursorVisible());

    // Switched off while over the window: the cursor comes back when the pointer leaves.
    engine.GetInterpreter()->Execute("customcursors 1", nullptr);
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(1, 1)));
    engine.GetInterpreter()->Execute("customcursors 0", nullptr);
    // Custom cursors are turned off while the cursor is hidden; the leave must still show it.
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseLeave));
    EXPECT_TRUE(windows.IsCursorVisible());
}

TEST_F(WindowProcedureTest, DestroyingTheScreenForgetsTheMouseTracking)
{
    cWindowProcedure::Dispatch(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(1, 1)));
    ASSERT_TRUE(cWindowProcedure::IsMouseTracked());
    engine.DestroyGraphics();
    // DestroyGraphics clears the tracking, so a new window starts untracked.
    EXPECT_FALSE(cWindowProcedure::IsMouseTracked());
}
