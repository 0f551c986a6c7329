// Tests of the SDL window layer on the offscreen driver: scan codes, the letterbox, SDL events as messages.
#include "platform/video/cSdlWindowSystem.h"
#include "platform/video/SdlScanCodes.h"
#include "platform/video/cKeyboard.h"
#include "platform/video/cSdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// SDL scan codes and the DirectInput codes they must become. Extended keys carry 128 on top of
// their base key: keypad Enter is 156 = 28 + 128, and right Ctrl is 157 = 29 + 128. A key without
// a code gives 0.
TEST(SdlScanCodeTest, KeysMapToTheirDirectInputCodes)
{
    const struct
    {
        SDL_Scancode key;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_BACKSPACE, 14},
        {SDL_SCANCODE_TAB, 15},       {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_M, 50},         {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_F10, 68},       {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_HOME, 199},  {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_PAGEUP, 201},   {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_END, 207},      {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(DirectInputScanCode(entry.key), entry.code) << SDL_GetScancodeName(entry.key);
}

// Each case gives the shown size, the back-buffer size, a pointer position and the expected buffer
// position. For 1920x1080 over 1024x768 the scale is min(1.875, 1.40625) = 1.40625. The picture is
// 1440 wide, so each bar is 240. Position 1679 maps to 1439 / 1.40625 = 1023.3, which gives 1023.
// On the left bar, 100 maps to -140 / 1.40625 = -99.56, which is rounded down to -100.
TEST(SdlWindowTest, FullScreenPointerPositionsAreUndoneFromTheLetterbox)
{
    const struct
    {
        int shownWidth, shownHeight, bufferWidth, bufferHeight, x, y, expectedX, expectedY;
    } cases[] = {
        {1024, 768, 1024, 768, 10, 20, 10, 20}, // same size: unchanged
        {1920, 1080, 1024, 768, 240, 0, 0, 0},  // bars left and right: 1.40625 times, 240 pixels each
        {1920, 1080, 1024, 768, 1679, 1079, 1023, 767},
        {1920, 1080, 1024, 768, 100, 500, -100, 355}, // on the left bar: outside the buffer
        {1280, 1024, 1280, 720, 640, 152, 640, 0},    // bars above and below
        {2048, 1536, 1024, 768, 2047, 1535, 1023, 767},
    };
    for (const auto& entry : cases)
    {
        int x = entry.x;
        int y = entry.y;
        // MapLetterboxed changes x and y in place.
        cSdlWindow::MapLetterboxed(entry.shownWidth, entry.shownHeight, entry.bufferWidth, entry.bufferHeight,
                                   x, y);
        EXPECT_EQ(x, entry.expectedX) << entry.shownWidth << "x" << entry.shownHeight << " at " << entry.x;
        EXPECT_EQ(y, entry.expectedY) << entry.shownWidth << "x" << entry.shownHeight << " at " << entry.y;
    }
}

namespace
{
class SdlWindowSystemTest : public ::testing::Test
{
protected:
    // Runs once before the suite's tests, so SDL uses the offscreen driver and needs no display.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Registers the class and opens a 640x480 window. If registration fails, window stays null,
    // and each test that needs it fails at its own ASSERT_NE.
    SdlWindowSystemTest()
    {
        if (!system.RegisterWindowClass("QornEngine"))
            return;
        WindowDescription description;
        description.className = "QornEngine";
        description.title = "Vexmoor";
        description.width = 640;
        description.height = 480;
        window = static_cast<cSdlWindow*>(system.CreateWindow(description));
        // Drops the messages from opening the window, so each test sees only the events it pushes.
        Drain();
    }

    // Takes every queued message until PeekMessage returns false.
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        while (system.PeekMessage(message))
            messages.push_back(message);
        return messages;
    }

    // SDL_PushEvent returns 1 when the event was queued, so anything else fails the test with
    // SDL's error text.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushWindowEvent(SDL_WindowEventID id)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        // Window events reach the window with this id.
        event.window.windowID = window->GetId();
        event.window.event = id;
        Push(event);
    }

    cSdlWindowSystem system;
    cSdlWindow* window = nullptr;
};
} // namespace

TEST_F(SdlWindowSystemTest, OpensTheMainWindowForOpenGl)
{
    ASSERT_TRUE(system.StartVideo("QornEngine")) << SDL_GetError();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Window* native = static_cast<SDL_Window*>(window->GetNativeHandle());
    EXPECT_STREQ(SDL_GetWindowTitle(native), "Vexmoor");
    EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(window->GetClientWidth(), 640);
    EXPECT_EQ(window->GetClientHeight(), 480);
    EXPECT_TRUE(window->IsVisible());
    window->Hide();
    EXPECT_FALSE(window->IsVisible());
    // Starting video turns SDL's screen saver off.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // A default description names no registered class, so no window is made.
    EXPECT_EQ(system.CreateWindow(WindowDescription()), nullptr) << "a class that was never registered";
}

TEST_F(SdlWindowSystemTest, AFullScreenWindowCoversTheDesktopWhateverTheBackBufferAsks)
{
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    // A back buffer of 640 and one of 100000, far larger than a display, both give a window of the
    // desktop's size. The client size stays the one asked for.
    for (int size : {640, 100000})
    {
        SCOPED_TRACE(size);
        WindowDescription description;
        description.className = "QornEngine";
        description.width = size;
        description.height = size;
        description.fullScreen = true;
        cWindow* fullScreen = system.CreateWindow(description);
        ASSERT_NE(fullScreen, nullptr) << SDL_GetError();
        int shownWidth = 0;
        int shownHeight = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(fullScreen->GetNativeHandle()), &shownWidth, &shownHeight);
        EXPECT_EQ(shownWidth, desktop.w);
        EXPECT_EQ(shownHeight, desktop.h);
        EXPECT_EQ(fullScreen->GetClientWidth(), size)
            << "pointer positions still arrive in back-buffer pixels";
        system.DestroyWindow(fullScreen);
    }
}

TEST_F(SdlWindowSystemTest, TextBecomesUtf16UnitsAndControlKeysAreMadeFromPresses)
{
    ASSERT_NE(window, nullptr);
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window->GetId();
    // Three characters. The four-byte one lies outside the 16-bit range and becomes the surrogate
    // pair 0xD83D 0xDC1C.
    std::strcpy(text.text.text, "a\xC3\xA9\xF0\x9F\x90\x9C"); // a, e acute, an ant
    Push(text);
    // Backspace, Return and Escape presses produce the characters 8, 13 and 27. A letter press
    // produces none, because letters come from text input.
    for (SDL_Scancode key :
         {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_A})
    {
        SDL_Event press = {};
        press.type = SDL_KEYDOWN;
        press.key.windowID = window->GetId();
        press.key.keysym.scancode = key;
        Push(press);
    }
    std::vector<uint64_t> characters;
    for (const WindowMessage& message : Drain())
    {
        if (message.type == eWindowMessage::Character)
            characters.push_back(message.wParam);
    }
    EXPECT_EQ(characters, (std::vector<uint64_t>{'a', 0xE9, 0xD83D, 0xDC1C, 8, 13, 27}));
}

TEST_F(SdlWindowSystemTest, KeyPressesAndReleasesBecomeScanCodeMessagesWithoutRepeats)
{
    ASSERT_NE(window, nullptr);
    const struct
    {
        Uint32 type;
        SDL_Scancode key;
        Uint8 repeat;
    } events[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_SPACE, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1},
        {SDL_KEYUP, SDL_SCANCODE_SPACE, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_F12, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_KP_HEXADECIMAL, 0}, // no DirectInput code: dropped
    };
    for (const auto& entry : events)
    {
        SDL_Event key = {};
        key.type = entry.type;
        key.key.windowID = window->GetId();
        key.key.keysym.scancode = entry.key;
        key.key.repeat = entry.repeat;
        Push(key);
    }
    std::vector<std::pair<eWindowMessage, uint64_t>> keys;
    for (const WindowMessage& message : Drain())
    {
        if (message.type == eWindowMessage::KeyDown || message.type == eWindowMessage::KeyUp)
            keys.emplace_back(message.type, message.wParam);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<eWindowMessage, uint64_t>>{{eWindowMessage::KeyDown, 57},
                                                                      {eWindowMessage::KeyUp, 57},
                                                                      {eWindowMessage::KeyDown, 88}}));
}

// A wheel turned before the pointer moved in the window: the pointer's place comes first, so the turn
// reaches what lies under it; a second turn at the same place needs no move.
TEST_F(SdlWindowSystemTest, AWheelBeforeAnyMoveFirstTellsWhereThePointerIs)
{
    ASSERT_NE(window, nullptr);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window->GetId();
    // A wheel step of 1 becomes 120 in the high word of wParam; the step of -2 in the next test
    // becomes -240.
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = 120;
    wheel.wheel.mouseY = 80;
    Push(wheel);
    Push(wheel);
    const std::vector<WindowMessage> messages = Drain();
    // One move and two wheels: the second wheel, at the same place, adds no move.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, eWindowMessage::MouseMove);
    EXPECT_EQ(LowWordSigned(messages[0].lParam), 120);
    EXPECT_EQ(HighWordSigned(messages[0].lParam), 80);
    EXPECT_EQ(messages[1].type, eWindowMessage::MouseWheel);
    EXPECT_EQ(int16_t(HighWord(messages[1].wParam)), 120);
    EXPECT_EQ(messages[2].type, eWindowMessage::MouseWheel);
}

TEST_F(SdlWindowSystemTest, MouseEventsBecomeMessagesAndLeaveOnlyWhenAskedFor)
{
    ASSERT_NE(window, nullptr);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->GetId();
    motion.motion.x = 300;
    motion.motion.y = 200;
    Push(motion);
    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = window->GetId();
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 300;
    button.button.y = 200;
    Push(button);
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_MIDDLE;
    Push(button);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window->GetId();
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = 300;
    wheel.wheel.mouseY = 200;
    Push(wheel);
    // No leave was asked for, so this leave gives no message. The wheel at the pointer's known
    // place adds no move either, leaving four messages.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);

    std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].type, eWindowMessage::MouseMove);
    EXPECT_EQ(LowWordSigned(messages[0].lParam), 300);
    EXPECT_EQ(HighWordSigned(messages[0].lParam), 200);
    EXPECT_EQ(messages[1].type, eWindowMessage::RightButtonDown);
    EXPECT_EQ(messages[2].type, eWindowMessage::MiddleButtonUp);
    EXPECT_EQ(messages[3].type, eWindowMessage::MouseWheel);
    EXPECT_EQ(int16_t(HighWord(messages[3].wParam)), -240);

    // TrackMouseLeave arms one leave: of the two leave events, only the first gives a message.
    window->TrackMouseLeave();
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u) << "one leave per request";
    EXPECT_EQ(messages[0].type, eWindowMessage::MouseLeave);
}

TEST_F(SdlWindowSystemTest, WindowEventsBecomeActivateCloseAndRestoreMessages)
{
    ASSERT_NE(window, nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // Seven events give five messages. The two restores after one minimize yield a single Restore
    // command, and the close event and the quit together yield a single Close.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    Push(quit);
    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].type, eWindowMessage::Activate);
    EXPECT_EQ(messages[0].wParam, 1u);
    EXPECT_EQ(messages[1].type, eWindowMessage::Activate);
    EXPECT_EQ(messages[1].wParam, 0u);
    EXPECT_EQ(messages[2].type, eWindowMessage::QueryOpen);
    EXPECT_EQ(messages[3].type, eWindowMessage::SystemCommand);
    EXPECT_EQ(messages[3].wParam, uint64_t(eSystemCommand::Restore));
    EXPECT_EQ(messages[4].type, eWindowMessage::Close);
}

TEST_F(SdlWindowSystemTest, TheKeyboardFollowsTheWindowsFocus)
{
    ASSERT_NE(window, nullptr);
    cKeyboard* keyboard = system.CreateKeyboard(window);
    uint8_t state[cKeyboard::kKeyCount];
    // Filling the buffer with 0x55 shows whether a read wrote anything.
    std::memset(state, 0x55, sizeof state);
    // The offscreen driver may or may not give the window keyboard focus, so the expectation
    // follows whichever it did.
    const bool focused = SDL_GetKeyboardFocus() == window->GetNativeHandle();
    EXPECT_EQ(keyboard->Acquire(), focused);
    EXPECT_EQ(keyboard->ReadState(state), focused);
    if (!focused)
    {
        EXPECT_EQ(state[0], 0x55) << "a failed read changes nothing";
    }
    // The caller owns a keyboard from CreateKeyboard and deletes it.
    delete keyboard;
    // A keyboard without a window never acquires and never reads.
    cKeyboard* orphan = system.CreateKeyboard(nullptr);
    EXPECT_FALSE(orphan->Acquire());
    EXPECT_FALSE(orphan->ReadState(state));
    delete orphan;
}

namespace
{
// Sets or clears an environment variable for the life of the object.
class cScopedVariable
{
public:
    // Keeps the variable's previous value, if it had one, and sets or unsets it. A null value
    // unsets the variable.
    cScopedVariable(const char* variableName, const char* value) : name(variableName)
    {
        const char* previous = std::getenv(name);
        hadValue = previous != nullptr;
        if (hadValue)
            saved = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the saved value, or unsets a variable that had none.
    ~cScopedVariable()
    {
        if (hadValue)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name;
    std::string saved;
    bool hadValue = false;
};
} // namespace

TEST(SdlVideoStartTest, WithoutADisplayOnlyADriverNamedByTheUserStarts)
{
    // No X11 display, no Wayland display, and no Wayland socket in an empty runtime folder.
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("qorn-no-display-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    const cScopedVariable noX11("DISPLAY", nullptr);
    const cScopedVariable noWayland("WAYLAND_DISPLAY", nullptr);
    // An empty runtime folder holds no Wayland socket. Together with the two unset variables, no
    // display is found.
    const cScopedVariable emptyRuntime("XDG_RUNTIME_DIR", runtime.c_str());
    const struct
    {
        const char* driver; // SDL_VIDEODRIVER, or null for none
        bool starts;
        bool displayMissing;
    } cases[] = {
        {nullptr, false, true}, // SDL would fall back to drawing into memory, unseen
        {"", false, true},
        {"offscreen", true, false},
        {"x11", false, false}, // the driver asked for fails for its own reason
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.driver ? entry.driver : "no driver named");
        const cScopedVariable driver("SDL_VIDEODRIVER", entry.driver);
        // A new system for each case, made after the variable is set, so each start reads that
        // case's value.
        cSdlWindowSystem system;
        EXPECT_EQ(system.RegisterWindowClass("QornEngine"), entry.starts);
        EXPECT_EQ(system.IsDisplayMissing(), entry.displayMissing);
    }
    // The scoped variables still point at this folder until the end of the test.
    std::filesystem::remove_all(runtime);
}
