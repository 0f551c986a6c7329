// Tests of the console tool's player lines: what the interface's elements and the console receive from each.
#include "tools/console/cPlayerInput.h"

#include "base/TrackedAllocator.h"
#include "tests/engine/VideoEngineFixture.h"
#include "tests/ui/RecordingHandler.h"
#include "ui/cInterface.h"

namespace
{
// A 1024x768 window holding one 400x400 box at (100, 100). The box is not mouse-transparent, and
// it reports its events to `handler`.
class PlayerInputTest : public VideoEngineTest
{
protected:
    PlayerInputTest()
    {
        engine.screenWidth = 1024;
        engine.screenHeight = 768;
        engine.windowed = true;
        engine.Initialise();
        box = QNEW cInterfaceObject;
        box->SetName("Box");
        box->SetPosition2D(100, 100);
        box->SetSize(400, 400);
        box->SetMouseTransparent(false);
        box->SetHandler(&handler);
        engine.GetInterface()->AddElement(box);
    }
    // The fixture deletes the box it created.
    ~PlayerInputTest() override { delete box; }

    // Runs one line and discards the quit flag.
    cPlayerInput::eResult Play(const std::string& line)
    {
        bool quit = false;
        return player.Handle(line, quit);
    }

    // The step the player calls: the clock moves on 0.01, then the engine ticks, and Tick's result
    // is passed back.
    cPlayerInput player{engine, windows,
                        [this]()
                        {
                            clock.Advance(0.01);
                            return engine.Tick();
                        }};
    cRecordingHandler handler;
    cInterfaceObject* box = nullptr;
};
} // namespace

// The lines run in order on one fixture, so the mouse position and any held buttons or keys carry
// from one line to the next. The box sits at (100, 100), so unit (200, 300) is (100, 200) inside
// it.
TEST_F(PlayerInputTest, EachLineReachesTheElementsAsThePlayersOwnInputWould)
{
    const struct
    {
        const char* line;
        std::vector<std::string> events;
    } lines[] = {
        // 1024 x 768 pixels are 1600 x 1200 units; (200, 300) is pixel (128, 192).
        {"@mouse 200 300", {"Box enter", "Box move 100 200"}},
        {"@down 0", {"Box down 0"}},
        {"@up 0", {"Box up 0", "Box click 0"}},
        {"@click 2", {"Box down 2", "Box up 2", "Box double click"}},
        {"@key 30", {"Box key down 30", "Box key up 30"}},
        // A held key stays down across other lines.
        {"@keydown 42", {"Box key down 42"}},
        {"@down 0", {"Box down 0"}},
        {"@keyup 42", {"Box key up 42"}},
        {"@up 0", {"Box up 0", "Box click 0"}},
        // A tap faster than a frame still counts once, and a chord opens and closes in order.
        {"@tap 57", {"Box key down 57", "Box key up 57"}},
        {"@tap 56 28", {"Box key down 56", "Box key down 28", "Box key up 28", "Box key up 56"}},
        {"@type \xC3\xA9\\r", {"Box character 233", "Box character 13"}},
        {"@type \xF0\x9F\x90\x9C", {"Box character 55357", "Box character 56348"}},
        {"@mouse 1599.9 0", {"Box leave"}},
    };
    for (const auto& entry : lines)
    {
        // SCOPED_TRACE labels each failure with its line. Take empties the recorded events, so
        // each line is compared only with what it caused.
        SCOPED_TRACE(entry.line);
        EXPECT_EQ(Play(entry.line), cPlayerInput::kHandled);
        EXPECT_EQ(handler.Take(), entry.events);
    }
    // 1599.9 units times 1024/1600 is pixel 1023.936, which rounds to 1024 and reads back as 1600
    // units.
    EXPECT_EQ(engine.GetInterface()->GetMouse(), (InterfacePoint{1600, 0})) << "rounded to the nearest pixel";
}

TEST_F(PlayerInputTest, UnreadableLinesDoNothingAndOtherLinesAreNotTheirs)
{
    // Besides recording no events, the unreadable and foreign lines must leave the console's lines
    // exactly as they were.
    const std::vector<std::string> before = engine.lines;
    for (const char* line : {"@mouse 1", "@mouse 1 2 3", "@mouse x 2", "@down 3", "@up -1", "@click left",
                             "@key 256", "@key", "@mouse 1e9 0", "@keydown 256", "@keyup", "@keydown 4 2",
                             "@tap", "@tap 0", "@tap 57 x", "@tap 300"})
        EXPECT_EQ(Play(line), cPlayerInput::kUnreadable) << line;
    for (const char* line : {"@wait 1", "@mousex 1 2", "echo @mouse", ""})
        EXPECT_EQ(Play(line), cPlayerInput::kNotPlayerInput) << line;
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_EQ(engine.lines, before);
}

// Typing before the console key opens the console runs nothing. In the test's sequence, key 1
// closes the console with "echo half" still unfinished; after reopening, only whole lines run.
TEST_F(PlayerInputTest, TheConsoleKeyLetsTypedLinesRunAsScript)
{
    Play("@type echo not run\\r");
    EXPECT_FALSE(Printed("not run"));
    Play("@key 41");
    Play("@type echo typed\\r");
    Play("@type echo half");
    Play("@key 1");
    EXPECT_FALSE(engine.GetInterface()->IsConsoleOpen());
    Play("@key 41");
    Play("@type echo whole\\r");
    EXPECT_TRUE(Printed("typed"));
    EXPECT_TRUE(Printed("whole")) << "Escape emptied the half-typed line";
    EXPECT_FALSE(Printed("echo halfecho whole"));
}

TEST(PlayerInputText, EscapesStandForControlKeys)
{
    // `\\` gives one backslash and an unknown escape such as `\x` keeps its backslash, so the
    // output ends in a backslash, a backslash and x.
    EXPECT_EQ(cPlayerInput::TypedUnits("a\\rb\\b\\e\\\\\\x"), std::u16string(u"a\rb\b\x1B\\\\x"));
    EXPECT_EQ(cPlayerInput::TypedUnits("\xFF\xC3"), std::u16string(u"\u00FF\u00C3"))
        << "stray bytes stand for themselves";
}
