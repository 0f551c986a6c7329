// Tests of the screen on the null window and device: size rules, creation chain, fallbacks and failures.
#include "graphics/cScreen.h"

#include "base/cConsole.h"
#include "platform/MessageBox.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Message boxes are collected here as caption, a space, then text. It is a global because the
// presenter is a plain function pointer with no place to store a fixture.
std::vector<std::string> boxes;

void RecordBox(const char* caption, const char* text)
{
    boxes.push_back(std::string(caption) + " " + text);
}

// A console host that keeps every composed line, in the order printed; Lines() reads it from a
// given index.
class cLineRecorder : public cConsoleHost
{
public:
    void OnLinePrinted(const cString& composedLine) override { lines.push_back(composedLine.Text()); }
    std::vector<std::string> lines;
};

// These are the twelve attempt lines in the order the device is tried: the three formats with
// hardware processing, then with software processing, then both again with a 16-bit depth buffer.
// TheChainTriesFormatsProcessingAndDepthsInOrderUntilOneWorks matches the attempts to this order.
const char* const kChainLines[] = {
    "Screen[SCREEN]: Trying backbuffer format ARGB32...",
    "Screen[SCREEN]: Trying backbuffer format XRGB32...",
    "Screen[SCREEN]: Trying backbuffer format DESKTOP...",
    "Screen[SCREEN]: Trying backbuffer format ARGB32 with software vertex processing...",
    "Screen[SCREEN]: Trying backbuffer format XRGB32 with software vertex processing...",
    "Screen[SCREEN]: Trying backbuffer format DESKTOP with software vertex processing...",
    "Screen[SCREEN]: Trying backbuffer format ARGB32 with 16 bit depth buffer...",
    "Screen[SCREEN]: Trying backbuffer format XRGB32 with 16 bit depth buffer...",
    "Screen[SCREEN]: Trying backbuffer format DESKTOP with 16 bit depth buffer...",
    "Screen[SCREEN]: Trying backbuffer format ARGB32 with 16 bit depth buffer and software processing...",
    "Screen[SCREEN]: Trying backbuffer format XRGB32 with 16 bit depth buffer and software processing...",
    "Screen[SCREEN]: Trying backbuffer format DESKTOP with 16 bit depth buffer and software processing...",
};

class ScreenTest : public ::testing::Test
{
protected:
    // The console is hooked and the presenter swapped before the screen is initialised, so
    // everything the screen prints or shows is recorded from the start.
    ScreenTest()
    {
        console.Initialise();
        console.SetHost(&recorder);
        previousPresenter = SetMessageBoxPresenter(&RecordBox);
        boxes.clear();
        // The desktop's mode is 1920×1200 in R5G6B5. The windowed back-buffer format checks expect
        // R5G6B5 because of this; the size test sets its own mode for each case.
        graphics.SetDisplayMode(DisplayMode{1920, 1200, 60, RenderFormat::R5G6B5});
        screen.Initialise(&graphics);
    }
    ~ScreenTest() override
    {
        // The screen is destroyed first, while the recorder and presenter are still hooked; the
        // presenter is restored afterwards so later tests show real boxes again.
        screen.Destroy();
        SetMessageBoxPresenter(previousPresenter);
        console.SetHost(nullptr);
        console.Shutdown();
    }

    // The lines printed from the given one on, or all.
    std::vector<std::string> Lines(size_t from = 0) const
    {
        // from is an index into recorder.lines, usually its size taken just before an action. It
        // is cast to long for iterator arithmetic.
        return std::vector<std::string>(recorder.lines.begin() + long(from), recorder.lines.end());
    }

    cConsole console;
    cLineRecorder recorder;
    MessageBoxPresenter previousPresenter = nullptr;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    // screen is declared after windows, which it takes by reference, so windows is built first and
    // outlives it.
    cScreen screen{windows};
};
} // namespace

TEST_F(ScreenTest, TheSizeFollowsTheDesktopInAWindowAndInFullScreen)
{
    const struct
    {
        bool windowed;
        int width, height, desktopWidth, desktopHeight, expectedWidth, expectedHeight;
        const char* line;
    } cases[] = {
        {true, 1920, 1200, 1920, 1200, 1440, 900, "Window 1440X900."},
        {true, 1024, 768, 1920, 1200, 1024, 768, "Window 1024X768."},
        {true, 1680, 1050, 1920, 1200, 1680, 1050, "Window 1680X1050."}, // exactly seven eighths
        {true, 1681, 600, 1920, 1200, 1440, 900, "Window 1440X900."},
        {true, 0, 0, 1920, 1200, 1440, 900, "Window 1440X900."},
        {true, 1024, 0, 1920, 1200, 1440, 900, "Window 1440X900."},
        {true, -800, 600, 1920, 1200, 1440, 900, "Window 1440X900."},
        {true, 1000, 700, 1366, 768, 1023, 576, "Window 1023X576."}, // eighths and quarters in integers
        {false, 0, 0, 1920, 1200, 1920, 1200, "Fullscreen 1920X1200."},
        {false, 1024, 768, 1920, 1200, 1024, 768, "Fullscreen 1024X768."},
        {false, 2560, 1600, 1920, 1200, 2560, 1600, "Fullscreen 2560X1600."},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.line);
        graphics.SetDisplayMode(DisplayMode{uint32_t(entry.desktopWidth), uint32_t(entry.desktopHeight), 60,
                                            RenderFormat::X8R8G8B8});
        // Lines printed from here on belong to this case only.
        const size_t firstLine = recorder.lines.size();
        ASSERT_NE(screen.Create("Vexmoor", entry.width, entry.height, 32, entry.windowed), nullptr);
        EXPECT_EQ(screen.GetWidth(), entry.expectedWidth);
        EXPECT_EQ(screen.GetHeight(), entry.expectedHeight);
        EXPECT_EQ(screen.IsWindowed(), entry.windowed);
        // windows.created records the description of each window made, so its last entry is the
        // window for this Create.
        const WindowDescription& made = windows.created.back();
        EXPECT_EQ(made.width, entry.expectedWidth);
        EXPECT_EQ(made.height, entry.expectedHeight);
        EXPECT_EQ(made.fullScreen, !entry.windowed);
        // On the first successful attempt, the output is the creation line, the size line, one
        // attempt line, the success line and a blank line.
        EXPECT_EQ(Lines(firstLine),
                  (std::vector<std::string>{"Screen[SCREEN]: Creating DirectX 9 device...",
                                            std::string("Screen[SCREEN]: ") + entry.line, kChainLines[0],
                                            "Screen[SCREEN]: Device successfully created.", " "}));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenTest, TheWindowAndThePresentationParametersAreThoseOfTheMainWindow)
{
    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(cScreen::GetMainWindow(), window);
    EXPECT_EQ(window->description.className, "QornEngine");
    EXPECT_EQ(window->description.title, "Vexmoor");
    EXPECT_TRUE(window->visible);
    // The window is shown and brought to the front exactly once per creation.
    EXPECT_EQ(window->timesBroughtToFront, 1);
    EXPECT_TRUE(screen.IsCreated());
    EXPECT_EQ(screen.bitsPerPixel, 32);

    const PresentParameters& windowed = screen.GetPresentParameters();
    EXPECT_EQ(windowed.backBufferWidth, 0u) << "the client size, at creation and at every reset";
    EXPECT_EQ(windowed.backBufferHeight, 0u);
    EXPECT_EQ(windowed.backBufferFormat, RenderFormat::R5G6B5) << "the desktop's format";
    EXPECT_EQ(windowed.backBufferCount, 1u);
    EXPECT_EQ(windowed.swapEffect, SwapEffect::Discard);
    EXPECT_EQ(windowed.deviceWindow, window->GetNativeHandle());
    EXPECT_TRUE(windowed.windowed);
    EXPECT_TRUE(windowed.enableAutoDepthStencil);
    // The first attempt asks for a D24X8 depth buffer; only the last six attempts of the chain use
    // D16.
    EXPECT_EQ(windowed.autoDepthStencilFormat, RenderFormat::D24X8);
    EXPECT_EQ(windowed.presentationInterval, PresentInterval::Immediate);
    // The device is created as a hardware device, with the window's native handle as its focus
    // window.
    const NullCreateAttempt& attempt = graphics.GetCreateAttempts().back();
    EXPECT_EQ(attempt.type, DeviceType::Hardware);
    EXPECT_EQ(attempt.focusWindow, window->GetNativeHandle());

    // A second creation replaces the window.
    ASSERT_NE(screen.Create("Vexmoor", 800, 600, 32, false), nullptr);
    EXPECT_EQ(windows.created.size(), 2u);
    EXPECT_NE(windows.GetWindow(), nullptr);
    const PresentParameters& full = screen.GetPresentParameters();
    EXPECT_EQ(full.backBufferWidth, 800u);
    EXPECT_EQ(full.backBufferHeight, 600u);
    // In full screen, the first attempt takes A8R8G8B8, whereas the windowed creation above kept
    // the desktop's format.
    EXPECT_EQ(full.backBufferFormat, RenderFormat::A8R8G8B8);
    EXPECT_FALSE(full.windowed);

    screen.Destroy();
    EXPECT_EQ(windows.GetWindow(), nullptr);
    EXPECT_EQ(cScreen::GetMainWindow(), nullptr);
    EXPECT_FALSE(windows.IsClassRegistered("QornEngine"));
    EXPECT_FALSE(screen.IsCreated());
    // Destroy clears the device and the main window and unregisters the class, so the screen reads
    // as never created.
    EXPECT_EQ(screen.GetDevice(), nullptr);
    EXPECT_EQ(screen.GetWidth(), 0);
}

TEST_F(ScreenTest, TheChainTriesFormatsProcessingAndDepthsInOrderUntilOneWorks)
{
    // With every attempt failing, a windowed Create returns null after the twelve attempts and
    // shows one fatal box.
    graphics.SetDefaultCreateResult(RenderResult::NotAvailable);
    EXPECT_EQ(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error! Suitable video mode cannot be found!"});
    EXPECT_FALSE(screen.IsCreated());

    const std::vector<NullCreateAttempt>& attempts = graphics.GetCreateAttempts();
    ASSERT_EQ(attempts.size(), 12u);
    const RenderFormat desktop = RenderFormat::R5G6B5;
    const RenderFormat argb = RenderFormat::A8R8G8B8;
    const RenderFormat xrgb = RenderFormat::X8R8G8B8;
    // These are the expected back-buffer formats of the twelve recorded attempts, in the order of
    // kChainLines, with the desktop format R5G6B5.
    const RenderFormat formats[12] = {desktop, xrgb, desktop, argb, xrgb, desktop,
                                      argb,    xrgb, desktop, argb, xrgb, desktop};
    for (size_t k = 0; k < 12; ++k)
    {
        SCOPED_TRACE(k + 1);
        // Attempts 3–5 and 9–11 use software processing. For example, k = 4 gives 4/3 = 1, which
        // is odd, so software; k = 7 gives 2, which is even, so hardware.
        const bool software = (k / 3) % 2 == 1;
        EXPECT_EQ(attempts[k].parameters.backBufferFormat, formats[k]);
        EXPECT_EQ(attempts[k].parameters.autoDepthStencilFormat,
                  k < 6 ? RenderFormat::D24X8 : RenderFormat::D16);
        // Every attempt asks for multithreading plus exactly one of the two vertex processing
        // flags.
        EXPECT_EQ(attempts[k].behaviour,
                  BehaviourMultithreaded |
                      (software ? BehaviourSoftwareVertexProcessing : BehaviourHardwareVertexProcessing));
    }
    std::vector<std::string> expected = {"Screen[SCREEN]: Creating DirectX 9 device...",
                                         "Screen[SCREEN]: Window 1024X768."};
    expected.insert(expected.end(), std::begin(kChainLines), std::end(kChainLines));
    EXPECT_EQ(Lines(), expected);

    // The first success ends the chain, after its own line.
    const size_t firstLine = recorder.lines.size();
    // Queued results are used before the default: the four failures are consumed, then the fifth
    // attempt gets Ok. That makes 12 + 5 = 17 attempts in all, and the fifth is XRGB32 with
    // software processing.
    for (int k = 0; k < 4; ++k)
        graphics.QueueCreateResult(RenderResult::NotAvailable);
    graphics.SetDefaultCreateResult(RenderResult::Ok);
    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, false), nullptr);
    EXPECT_EQ(graphics.GetCreateAttempts().size(), 12u + 5u);
    EXPECT_EQ(graphics.GetCreateAttempts().back().parameters.backBufferFormat, RenderFormat::X8R8G8B8);
    EXPECT_EQ(screen.GetPresentParameters().backBufferFormat, RenderFormat::X8R8G8B8);
    expected = {"Screen[SCREEN]: Creating DirectX 9 device...", "Screen[SCREEN]: Fullscreen 1024X768."};
    expected.insert(expected.end(), std::begin(kChainLines), std::begin(kChainLines) + 5);
    expected.push_back("Screen[SCREEN]: Device successfully created.");
    expected.push_back(" ");
    EXPECT_EQ(Lines(firstLine), expected);
}

TEST_F(ScreenTest, FullScreenFallsBackTo800x600AndThenToAWindow)
{
    // Full screen has two fallbacks: each of 960×600 full screen, 800×600 full screen and an
    // 800×600 window runs the whole chain of 12, so 36 attempts and three windows are made before
    // the fatal box.
    graphics.SetDefaultCreateResult(RenderResult::NotAvailable);
    EXPECT_EQ(screen.Create("Vexmoor", 960, 600, 32, false), nullptr);
    ASSERT_EQ(windows.created.size(), 3u);
    EXPECT_TRUE(windows.created[0].fullScreen);
    EXPECT_EQ(windows.created[0].width, 960);
    EXPECT_TRUE(windows.created[1].fullScreen);
    EXPECT_EQ(windows.created[1].width, 800);
    EXPECT_EQ(windows.created[1].height, 600);
    EXPECT_FALSE(windows.created[2].fullScreen);
    EXPECT_EQ(windows.created[2].width, 800);
    EXPECT_EQ(graphics.GetCreateAttempts().size(), 36u);
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error! Suitable video mode cannot be found!"});

    std::vector<std::string> summary;
    // The attempt lines are dropped here, so only the steps between the three chains are compared.
    for (const std::string& line : Lines())
    {
        if (line.find("Trying backbuffer") == std::string::npos)
            summary.push_back(line);
    }
    EXPECT_EQ(summary, (std::vector<std::string>{
                           "Screen[SCREEN]: Creating DirectX 9 device...",
                           "Screen[SCREEN]: Fullscreen 960X600.",
                           "Screen[SCREEN]: Trying 800x600 mode...",
                           "Screen[SCREEN]: Creating DirectX 9 device...",
                           "Screen[SCREEN]: Fullscreen 800X600.",
                           "Screen[SCREEN]: Trying windowed mode...",
                           "Screen[SCREEN]: Creating DirectX 9 device...",
                           "Screen[SCREEN]: Window 800X600.",
                       }));

    // Another full-screen size goes straight to a window of the same size.
    boxes.clear();
    graphics.SetDefaultCreateResult(RenderResult::Ok);
    // The twelve queued failures use up the full-screen chain at 1280×720. The default Ok then
    // lets the first attempt in a window of the same size succeed, and no box is shown.
    for (int k = 0; k < 12; ++k)
        graphics.QueueCreateResult(RenderResult::NotAvailable);
    ASSERT_NE(screen.Create("Vexmoor", 1280, 720, 32, false), nullptr);
    EXPECT_TRUE(screen.IsWindowed());
    EXPECT_EQ(screen.GetWidth(), 1280);
    EXPECT_EQ(screen.GetHeight(), 720);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenTest, TheDevicesReasonFollowsEachFailedAttempt)
{
    // The device's error text is printed after each failed attempt; the two queued failures are
    // followed by success on the third attempt.
    graphics.SetCreateError("The back buffer is larger than the device can draw.");
    graphics.QueueCreateResult(RenderResult::InvalidCall);
    graphics.QueueCreateResult(RenderResult::NotAvailable);
    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    // Lines(2) skips the creation and window lines, leaving the attempts and their warnings.
    EXPECT_EQ(Lines(2),
              (std::vector<std::string>{
                  kChainLines[0],
                  "Screen[SCREEN]: Warning: Cannot create the device. The back buffer is larger than the "
                  "device can draw.",
                  kChainLines[1],
                  "Screen[SCREEN]: Warning: Cannot create the device. The back buffer is larger than the "
                  "device can draw.",
                  kChainLines[2],
                  "Screen[SCREEN]: Device successfully created.",
                  " ",
              }));
}

TEST_F(ScreenTest, WindowSystemFailuresAreShownAndLeaveNothingBehind)
{
    windows.failRegisterClass = true;
    // A failed class registration shows a box and stops before any device attempt or console line.
    EXPECT_EQ(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error! Cannot register window class."});
    EXPECT_TRUE(recorder.lines.empty()) << "nothing is tried without a class";

    boxes.clear();
    windows.failRegisterClass = false;
    windows.noDisplay = true;
    // Without a display, Create shows a box explaining how to run without one and returns null.
    EXPECT_EQ(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Fatal Error! No display found. The game shows its window on an "
                                       "X11 or Wayland desktop; to run it without one, set "
                                       "SDL_VIDEODRIVER=offscreen."});

    boxes.clear();
    windows.noDisplay = false;
    windows.failCreateWindow = true;
    // When window creation fails, no device is attempted and the class is unregistered again,
    // which the next Create below relies on to register it anew.
    EXPECT_EQ(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error! Cannot create window."});
    EXPECT_TRUE(graphics.GetCreateAttempts().empty());
    EXPECT_FALSE(windows.IsClassRegistered("QornEngine")) << "so that the next creation can register it";

    boxes.clear();
    windows.failCreateWindow = false;
    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    EXPECT_TRUE(boxes.empty());

    const size_t firstLine = recorder.lines.size();
    windows.failDestroyWindow = true;
    windows.failUnregisterClass = true;
    // Destroy warns about each window-system failure but still clears the device and the main
    // window.
    screen.Destroy();
    EXPECT_EQ(Lines(firstLine),
              (std::vector<std::string>{"Screen[SCREEN]: Warning: Cannot destroy window.",
                                        "Screen[SCREEN]: Warning: Cannot unregister class."}));
    EXPECT_EQ(screen.GetDevice(), nullptr);
    EXPECT_EQ(cScreen::GetMainWindow(), nullptr);
}

TEST_F(ScreenTest, AWindowedScreenResizesKeepingItsDevice)
{
    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, true), nullptr);
    // A windowed screen resizes its client area and its reported width while keeping the same
    // device.
    screen.Resize(800, 600);
    EXPECT_EQ(screen.GetWidth(), 800);
    EXPECT_EQ(windows.GetWindow()->GetClientWidth(), 800);
    EXPECT_EQ(windows.GetWindow()->GetClientHeight(), 600);
    EXPECT_NE(screen.GetDevice(), nullptr);

    ASSERT_NE(screen.Create("Vexmoor", 1024, 768, 32, false), nullptr);
    // Full screen ignores Resize; its size changes only with the next Create.
    screen.Resize(800, 600);
    EXPECT_EQ(screen.GetWidth(), 1024) << "full screen keeps its size until the next creation";
    EXPECT_EQ(windows.GetWindow()->GetClientWidth(), 1024);
}
