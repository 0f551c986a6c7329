// Tests of the interface's routing: the exact events elements receive for mouse and key sequences.
#include "InterfaceFixture.h"
#include "ui/cButton.h"
#include "ui/cText.h"

#include <sstream>

namespace
{
// A sequence of input, one step a string:
//   "move X Y"  the window reports the pointer at (X, Y) pixels (here the same as units)
//   "at X Y"    the cursor is set in interface units at once, as the tick does with a move
//   "down B" / "up B" / "wheel D" / "char C" / "keydown K" / "keyup K" (the polled key state)
//   "press K" / "release K"  the window reports a key event
//   "tick" / "tick S"  one frame of 0.01 s or of S seconds
struct Sequence
{
    // The name is shown through SCOPED_TRACE when a check fails.
    const char* name;
    std::vector<std::string> steps;
    // The events the handler must have recorded, in order, after the steps.
    std::vector<std::string> events;
};

class InterfaceRoutingTest : public InterfaceTest
{
protected:
    void Play(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps)
        {
            std::istringstream words(step);
            std::string what;
            float a = 0.0f;
            float b = 0.0f;
            // Missing numbers leave a and b at 0, which is why a bare "tick" falls back to kTick.
            words >> what >> a >> b;
            // "wheel" passes its number through int16_t and then uint16_t, so -120 reaches
            // MouseWheel as 65416.
            if (what == "move")
                MoveMouse(int(a), int(b));
            else if (what == "at")
                ui->MouseMoveTo(a, b);
            else if (what == "down")
                ui->MouseDown(int(a));
            else if (what == "up")
                ui->MouseUp(int(a));
            else if (what == "wheel")
                ui->MouseWheel(uint16_t(int16_t(a)));
            else if (what == "char")
                ui->CharInput(int(a));
            else if (what == "keydown")
                windows.SetKey(int(a), true);
            else if (what == "keyup")
                windows.SetKey(int(a), false);
            else if (what == "press")
                ui->KeyEvent(int(a), true);
            else if (what == "release")
                ui->KeyEvent(int(a), false);
            else if (what == "tick")
                Tick(a > 0.0f ? a : kTick);
            else
                ADD_FAILURE() << "unknown step " << step;
        }
    }

    void Check(const Sequence& sequence)
    {
        SCOPED_TRACE(sequence.name);
        // Take first, to discard what setup or earlier sequences produced, so only this sequence's
        // events are compared.
        handler.Take();
        Play(sequence.steps);
        EXPECT_EQ(handler.Take(), sequence.events);
    }
};
} // namespace

TEST_F(InterfaceRoutingTest, EnterAndLeaveFollowTheCursorAcrossNestedElements)
{
    cInterfaceObject* panel = Element("Panel", 100, 100, 400, 300);
    Element("Inner", 50, 50, 100, 100, panel);
    Element("Side", 600, 100, 100, 100);
    cInterfaceObject* frame = Element("Frame", 800, 100, 300, 300);
    frame->SetMouseTransparent(true);
    Element("Knob", 100, 100, 50, 50, frame);

    // The cases run in order, each starting where the previous one left the cursor. Local
    // positions subtract each ancestor's position: Inner lies at 150..250, so (160, 170) is (10,
    // 20) in it. Both edges count as inside, so (250, 250) is still Inner and (251, 250) is the
    // panel at (151, 150). Only the innermost hit element is hovered, and the leave comes before
    // the enter.
    const Sequence moves[] = {
        {"over nothing", {"move 50 50", "tick"}, {}},
        {"onto the panel", {"move 120 120", "tick"}, {"Panel enter", "Panel move 20 20"}},
        {"onto its child", {"move 160 170", "tick"}, {"Panel leave", "Inner enter", "Inner move 10 20"}},
        {"the child's bottom-right corner is the child's", {"move 250 250", "tick"}, {"Inner move 100 100"}},
        {"one past it is the panel again",
         {"move 251 250", "tick"},
         {"Inner leave", "Panel enter", "Panel move 151 150"}},
        {"onto a sibling", {"move 650 150", "tick"}, {"Panel leave", "Side enter", "Side move 50 50"}},
        {"a transparent frame is not hit itself", {"move 820 120", "tick"}, {"Side leave"}},
        {"but its child is", {"move 920 220", "tick"}, {"Knob enter", "Knob move 20 20"}},
        {"no move, no events", {"tick", "tick"}, {}},
        {"off every element", {"move 1500 1100", "tick"}, {"Knob leave"}},
    };
    for (const Sequence& sequence : moves)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, AClickNeedsPressAndReleaseOnTheSameElement)
{
    // Move events are left out, so the lists show only hover changes, buttons and drags.
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    Element("B", 400, 100, 200, 200);

    // "tick 1" lets a full second pass, so the next press is not taken as the second half of a
    // double click. The first drag reads 295 -5 because the press was at (155, 155), where the
    // previous case left the cursor. Pressed on nothing, the move and release make only hover
    // events.
    const Sequence sequences[] = {
        {"hover", {"move 150 150", "tick"}, {"A enter"}},
        {"press and release within one frame",
         {"down 0", "up 0", "tick"},
         {"A down 0", "A up 0", "A click 0"}},
        {"a small move in between still clicks",
         {"tick 1", "down 2", "tick", "move 155 155", "tick", "up 2", "tick"},
         {"A down 2", "A up 2", "A click 2"}},
        {"released over another element: drag, drag over and drop, no click",
         {"tick 1", "down 0", "tick", "move 450 150", "tick", "up 0", "tick"},
         {"A down 0", "A leave", "B enter", "A drag 295 -5", "A up 0", "B drag over A", "B drop A"}},
        {"pressed on nothing, released on an element",
         {"move 350 150", "tick", "down 0", "tick", "move 450 150", "tick", "up 0", "tick"},
         {"B leave", "B enter"}},
        {"a middle click", {"down 1", "up 1", "tick"}, {"B down 1", "B up 1", "B click 1"}},
        // A quick click, or a slow frame: the move and the press arrive before the tick.
        {"moved and clicked within one frame: the click lands where the pointer is now",
         {"tick 1", "move 150 150", "down 0", "up 0", "tick"},
         {"B leave", "A enter", "A down 0", "A up 0", "A click 0"}},
        {"moved between press and release within one frame: released where the pointer is now",
         {"tick 1", "down 0", "move 450 150", "up 0", "tick"},
         {"A leave", "B enter", "A down 0", "A up 0", "A drag 300 0", "B drag over A", "B drop A"}},
    };
    for (const Sequence& sequence : sequences)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, TwoQuickPressesMakeADoubleClickAndAThirdAClickAgain)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    Element("B", 400, 100, 200, 200);
    Play({"move 150 150", "tick"});

    // The previous case's closing tick (0.01 s) and "tick 0.39" put 0.4 s between the presses,
    // which makes a double click. The press after it starts counting again, so it is a plain
    // click, and 0.6 s is too long for a pair.
    const Sequence sequences[] = {
        {"first press", {"down 0", "up 0", "tick"}, {"A down 0", "A up 0", "A click 0"}},
        {"0.4 s later", {"tick 0.39", "down 0", "up 0", "tick"}, {"A down 0", "A up 0", "A double click"}},
        {"0.1 s later", {"tick 0.09", "down 0", "up 0", "tick"}, {"A down 0", "A up 0", "A click 0"}},
        {"0.6 s later", {"tick 0.59", "down 0", "up 0", "tick"}, {"A down 0", "A up 0", "A click 0"}},
        {"quickly, but on another element",
         {"move 450 150", "tick", "down 0", "up 0", "tick"},
         {"A leave", "B enter", "B down 0", "B up 0", "B click 0"}},
    };
    for (const Sequence& sequence : sequences)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, ADragStartsBeyondTenUnitsFromThePress)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 400, 400);
    // "at" places the cursor in interface units at once, without the window's pixel report.
    Play({"at 150 150", "tick"});

    // The distance is measured from the press at (150, 150): (156, 158) is sqrt(36 + 64) = 10
    // away, still not a drag. Once dragging, each event carries the step since the last one: (162
    // - 160.01, 151 - 150) = (1.99, 1). A tick without a move reports nothing. The release still
    // clicks, as it lands on the pressed element.
    const Sequence sequences[] = {
        {"10 units exactly", {"down 0", "tick", "at 160 150", "tick", "at 156 158", "tick"}, {"A down 0"}},
        {"10.01 units", {"at 160.01 150", "tick"}, {"A drag 10.01 0"}},
        {"every step after that", {"at 162 151", "tick", "tick"}, {"A drag 1.99 1"}},
        {"the release", {"up 0", "tick"}, {"A up 0", "A click 0"}},
    };
    for (const Sequence& sequence : sequences)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, ADraggableElementFollowsTheDragWithinItsParent)
{
    handler.recordMoves = false;
    cInterfaceObject* free = Element("Free", 100, 100, 200, 200);
    free->SetDraggable(true);
    cInterfaceObject* box = Element("Box", 800, 100, 400, 300);
    cInterfaceObject* knob = Element("Knob", 50, 50, 100, 100, box);
    knob->SetDraggable(true);

    // A move of (-50, -20) from the press takes Free from (100, 100) to (50, 80).
    Play({"move 150 150", "tick", "down 0", "tick", "move 100 130", "tick"});
    EXPECT_EQ(free->GetPosition2D(), (InterfacePoint{50, 80}));
    // A further (-100, -130) would take Free to (-50, -50), so it is held at (0, 0).
    Play({"move 0 0", "tick"});
    EXPECT_EQ(free->GetPosition2D(), (InterfacePoint{0, 0})) << "held at the screen's top-left corner";
    // The 200 x 200 element is held where its far edges touch the screen's: (1600 - 200, 1200 -
    // 200).
    Play({"move 1600 1200", "tick", "up 0", "tick"});
    EXPECT_EQ(free->GetPosition2D(), (InterfacePoint{1400, 1000})) << "its far edges touch the screen's";
    // The release lands on the element where the drag put it, though no move has told it so; lying
    // under the still cursor again, it is hovered again.
    EXPECT_EQ(handler.Take(),
              (std::vector<std::string>{"Free enter", "Free down 0", "Free drag -50 -20", "Free leave",
                                        "Free drag -100 -130", "Free drag 1600 1200", "Free enter",
                                        "Free up 0", "Free click 0"}));

    // The knob would move by (400, 700) to (450, 750). Its 400 x 300 parent holds it at (400 -
    // 100, 300 - 100).
    Play({"move 900 200", "tick", "down 0", "tick", "move 1300 900", "tick", "up 0", "tick"});
    EXPECT_EQ(knob->GetPosition2D(), (InterfacePoint{300, 200})) << "bounded by its parent";
}

// A wheel with nothing hovered reaches no element, and the amount is passed on with its sign and
// size, two notches as 240.
TEST_F(InterfaceRoutingTest, TheWheelReachesTheHoveredElementWithItsSign)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    const Sequence sequences[] = {
        {"nothing hovered", {"wheel 120"}, {}},
        {"towards the user", {"move 150 150", "tick", "wheel -120"}, {"A enter", "A wheel -120"}},
        {"away, two notches", {"wheel 240"}, {"A wheel 240"}},
    };
    for (const Sequence& sequence : sequences)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, KeysGoToTheFocusedElementOrElseToEveryTopLevelElementButTheFirst)
{
    handler.recordMoves = false;
    cInterfaceObject* a = Element("A", 100, 100, 100, 100);
    a->SetFocusable(true);
    Element("B", 300, 100, 100, 100);
    cInterfaceObject* c = Element("C", 500, 100, 100, 100);
    // The first element of the list (here one of the test's own, in front of the bottom fader) gets no keys.
    cInterfaceObject* first = Element("First", 0, 0, 10, 10);
    first->sortKey = -1;
    ui->SortElements();

    // Without focus, every top-level element gets each key, from the top (last added) down. Both
    // keys are first seen at the same tick, so they come in code order (2 before 30), not in the
    // order pressed. A click on focusable A gives it the focus. B is not focusable, so a click on
    // it leaves no element focused and broadcasting resumes.
    const Sequence sequences[] = {
        {"no focus: from the top down, in scan-code order",
         {"keydown 30", "keydown 2", "tick"},
         {"C key down 2", "B key down 2", "A key down 2", "C key down 30", "B key down 30", "A key down 30"}},
        {"held keys repeat nothing", {"tick"}, {}},
        {"characters alike", {"char 97"}, {"C character 97", "B character 97", "A character 97"}},
        {"a click gives the focus",
         {"move 150 150", "tick", "down 0", "up 0", "tick"},
         {"A enter", "A down 0", "A up 0", "A click 0"}},
        {"the focused element alone",
         {"keyup 30", "keyup 2", "tick", "char 233"},
         {"A key up 2", "A key up 30", "A character 233"}},
        {"a click on another element takes the focus away",
         {"move 350 150", "tick", "down 0", "up 0", "tick", "keydown 57", "tick"},
         {"A leave", "B enter", "B down 0", "B up 0", "B click 0", "C key down 57", "B key down 57",
          "A key down 57"}},
    };
    for (size_t index = 0; index < std::size(sequences); ++index)
    {
        Check(sequences[index]);
        // Index 3 is the case whose click gives A the focus.
        if (index == 3)
        {
            EXPECT_TRUE(a->IsFocused());
            EXPECT_EQ(ui->GetFocused(), a);
        }
    }
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(ui->GetFocused(), nullptr);

    // Setting the focus clears the flag of the element that held it.
    ui->SetFocus(a);
    // The interface holds one focused element, so focusing C clears A's flag. Unfocusing the
    // holder leaves none.
    c->SetFocused(true);
    EXPECT_FALSE(a->IsFocused());
    EXPECT_TRUE(c->IsFocused());
    EXPECT_EQ(ui->GetFocused(), c);
    c->SetFocused(false);
    EXPECT_EQ(ui->GetFocused(), nullptr);
}

TEST_F(InterfaceRoutingTest, TheConsoleKeyOpensTheConsoleAndEscapeClosesItUnseenByElements)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 100, 100);
    ASSERT_FALSE(ui->IsConsoleOpen());

    // Scan code 41 opens the console without any element seeing the key.
    Check({"the console key", {"keydown 41", "tick", "keyup 41", "tick"}, {}});
    EXPECT_TRUE(ui->IsConsoleOpen());
    // Character 8 erases the "m" before it, and 8364 does not fit in 8 bits, so the line reads
    // "ls". Key 30 reaches no element while the console is open.
    Check({"typing goes into its line",
           {"char 108", "char 109", "char 8", "char 115", "char 8364", "keydown 30", "tick", "keyup 30",
            "tick"},
           {}});
    EXPECT_EQ(std::string(console.GetInput().Text()), "ls") << "a character beyond 8 bits is not typed there";
    Check({"Escape", {"keydown 1", "tick", "keyup 1", "tick"}, {}});
    EXPECT_FALSE(ui->IsConsoleOpen());
    EXPECT_TRUE(console.GetInput().IsEmpty());

    Check({"closed, keys reach the elements again",
           {"keydown 1", "tick", "char 27"},
           {"A key down 1", "A character 27"}});
    // Release key 1 and discard its event, so the next case starts with no key held.
    Play({"keyup 1", "tick"});
    handler.Take();

    // Character 96, typed while the console is open, does not reach the line, and the second press
    // of 41 closes the console and empties the line.
    Check({"the console key closes it too, emptying the line",
           {"keydown 41", "tick", "keyup 41", "tick", "char 96", "keydown 41", "tick", "keyup 41", "tick"},
           {}});
    EXPECT_FALSE(ui->IsConsoleOpen());
    EXPECT_TRUE(console.GetInput().IsEmpty());
}

// The window hands over the character a key types as soon as it is pressed, before the tick polls
// the key: the console key's own character must not land in the element that has the focus.
TEST_F(InterfaceRoutingTest, TheConsoleKeysOwnCharacterReachesNoElementNorTheConsoleLine)
{
    handler.recordMoves = false;
    cInterfaceObject* field = Element("Field", 100, 100, 300, 50);
    ui->SetFocus(field);
    Check({"typing in the field",
           {"char 97", "keydown 30", "tick", "keyup 30", "tick"},
           {"Field character 97", "Field key down 30", "Field key up 30"}});
    // The console key's character arrives both before and after the tick that polls the key. Both
    // copies are swallowed.
    Check({"the console key opens the console",
           {"keydown 41", "char 96", "tick", "char 96", "keyup 41", "tick"},
           {}});
    EXPECT_TRUE(ui->IsConsoleOpen());
    EXPECT_TRUE(console.GetInput().IsEmpty()) << "nor is it typed into the console's line";
    Check({"and closes it", {"keydown 41", "char 96", "tick", "keyup 41", "tick"}, {}});
    EXPECT_FALSE(ui->IsConsoleOpen());
    Check({"the field types again", {"char 98"}, {"Field character 98"}});
}

TEST_F(InterfaceRoutingTest, AKeyboardThatCannotBeReadMakesNoKeyEventsUntilItIsTakenAgain)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 100, 100);
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);

    // With the window in the background, the polled key is not read at all, so the interface still
    // counts it as up.
    window->inFront = false;
    Check({"in the background", {"keydown 30", "tick"}, {}});
    EXPECT_FALSE(ui->IsKeyDown(30));
    window->inFront = true;
    Check({"in front, not yet taken again", {"tick"}, {}});
    // Coming back to the front is not enough; only AcquireKeyboard makes the poll read the
    // keyboard again, and it then sees key 30 held.
    ui->AcquireKeyboard();
    Check({"taken again", {"tick"}, {"A key down 30"}});
    EXPECT_TRUE(ui->IsKeyDown(30));
    window->inFront = false;
    Check({"a release while unreadable is not seen", {"keyup 30", "tick"}, {}});
    EXPECT_TRUE(ui->IsKeyDown(30)) << "the last known state stays";
}

TEST_F(InterfaceRoutingTest, KeyEventsCountEvenWhenThePollNeverSawTheKey)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 100, 100);
    // Window key events count between polls: a tap inside one tick yields both events, and two
    // taps yield four. A second press event for a held key adds nothing. A release event outweighs
    // a poll that still reads the key as down, but the next tick's poll reports it down again.
    // Scan codes 0 and 300 are dropped.
    const Sequence sequences[] = {
        {"a tap within one tick", {"press 57", "release 57", "tick"}, {"A key down 57", "A key up 57"}},
        {"two taps within one tick",
         {"press 30", "release 30", "press 30", "release 30", "tick"},
         {"A key down 30", "A key up 30", "A key down 30", "A key up 30"}},
        {"a press the poll confirms stays held",
         {"press 31", "keydown 31", "tick", "tick"},
         {"A key down 31"}},
        {"its release by the poll", {"keyup 31", "tick"}, {"A key up 31"}},
        {"a press reported twice counts once", {"press 32", "press 32", "tick"}, {"A key down 32"}},
        {"the release event wins over a stale poll", {"keydown 32", "release 32", "tick"}, {"A key up 32"}},
        {"then the poll speaks again", {"tick"}, {"A key down 32"}},
        {"no scan code zero or beyond the table", {"press 0", "press 300", "tick"}, {}},
    };
    for (const Sequence& sequence : sequences)
        Check(sequence);
}

TEST_F(InterfaceRoutingTest, TheConsoleKeyTappedByEventsOpensTheConsoleAndTypesNothing)
{
    cInterfaceObject* field = Element("Field", 100, 100, 100, 100);
    ui->SetFocus(field);
    handler.Take();
    // The console key's own backtick, sent between the press and release events, reaches neither
    // the focused field nor the console line.
    ui->KeyEvent(cInterface::kScanConsole, true);
    ui->CharInput('`');
    ui->KeyEvent(cInterface::kScanConsole, false);
    Tick(kTick);
    EXPECT_TRUE(ui->IsConsoleOpen());
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_TRUE(console.GetInput().IsEmpty());
    ui->KeyEvent(cInterface::kScanEscape, true);
    ui->KeyEvent(cInterface::kScanEscape, false);
    Tick(kTick);
    EXPECT_FALSE(ui->IsConsoleOpen());
}

TEST_F(InterfaceRoutingTest, HoverFollowsElementsMovingUnderAStillCursor)
{
    handler.recordMoves = false;
    cInterfaceObject* button = Element("Button", 600, 100, 100, 100);
    Check({"the cursor rests beside it", {"move 150 150", "tick"}, {}});
    // Each tick checks again what lies under the cursor, so an element that moves under a still
    // cursor is entered and one that moves away is left.
    button->SetPosition2D(100, 100);
    Check({"it slides in under the cursor", {"tick"}, {"Button enter"}});
    EXPECT_EQ(ui->GetHovered(), button);
    Check({"no news while it stays", {"tick", "tick"}, {}});
    button->SetPosition2D(600, 100);
    Check({"it slides away", {"tick"}, {"Button leave"}});
    EXPECT_EQ(ui->GetHovered(), nullptr);
}

TEST_F(InterfaceRoutingTest, APressOnADisabledElementIsRefusedWithASound)
{
    handler.recordMoves = false;
    cInterfaceObject* a = Element("A", 100, 100, 200, 200);
    // A disabled element is neither hovered nor held. A press on it plays the refusal sound
    // recorded as "sfx/menu_wrong_01 0.6".
    a->SetEnabled(false);
    Check({"not hovered", {"move 150 150", "tick"}, {}});
    EXPECT_EQ(ui->GetHovered(), nullptr);
    Check({"pressed and released", {"down 0", "tick", "up 0", "tick"}, {}});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sfx/menu_wrong_01 0.6"}));
    EXPECT_EQ(ui->GetHeldElement(), nullptr);

    // A disabled element hides what lies behind it.
    cInterfaceObject* behind = Element("Behind", 50, 50, 400, 400);
    // Key 500 sorts Behind below A's default 1000, so the disabled A still covers it.
    behind->sortKey = 500;
    ui->SortElements();
    Check({"behind a disabled element", {"move 160 160", "tick"}, {}});
    a->SetEnabled(true);
    Check({"enabled again",
           {"move 170 170", "tick", "down 0", "up 0", "tick"},
           {"A enter", "A down 0", "A up 0", "A click 0"}});
}

TEST_F(InterfaceRoutingTest, HitTestsHonourEdgesVisibilityTransparencyAndFocus)
{
    cInterfaceObject* parent = Element("Parent", 100, 100, 200, 200);
    Element("Child", 20, 20, 50, 50, parent);
    cInterfaceObject* hidden = Element("Hidden", 400, 100, 200, 200);
    Element("HiddenChild", 10, 10, 50, 50, hidden);
    hidden->SetVisible(false);
    cInterfaceObject* frame = Element("Frame", 700, 100, 200, 200);
    frame->SetMouseTransparent(true);
    Element("FrameChild", 10, 10, 50, 50, frame);
    cInterfaceObject* away = Element("Away", 1000, 100, 200, 200);
    away->SetSuspended(true);
    cInterfaceObject* top = Element("Top", 100, 500, 100, 100);
    cInterfaceObject* focused = Element("Focused", 150, 550, 100, 100);
    focused->sortKey = 900;
    ui->SortElements();

    const struct
    {
        float x, y;
        const char* hit;
    } probes[] = {
        {100, 100, "Parent"}, {300, 300, "Parent"},     {300.01f, 300, nullptr}, {99.99f, 150, nullptr},
        {120, 120, "Child"},  {170, 170, "Child"},      {170.5f, 170, "Parent"}, {420, 120, nullptr},
        {450, 150, nullptr},  {715, 115, "FrameChild"}, {800, 250, nullptr},     {1050, 150, nullptr},
        {175, 575, "Top"},    {225, 625, "Focused"},
    };
    for (const auto& probe : probes)
    {
        ui->MouseMoveTo(probe.x, probe.y);
        const cInterfaceObject* hit = ui->Pick(true);
        EXPECT_STREQ(hit ? hit->name.Text() : nullptr, probe.hit) << probe.x << " " << probe.y;
    }

    // The focused element is tested first, even below another one.
    ui->SetFocus(focused);
    // With the focus, Focused is tested before the higher Top at the same point.
    ui->MouseMoveTo(175, 575);
    EXPECT_EQ(ui->Pick(false), focused);
    // Also when it is nested: its test takes the cursor relative to its parent. Without the focus
    // "Child" is tested before it.
    cInterfaceObject* nested = Element("ANested", 20, 20, 20, 20, parent);
    ui->MouseMoveTo(130, 130);
    EXPECT_EQ(std::string(ui->Pick(false)->name.Text()), "Child");
    ui->SetFocus(nested);
    EXPECT_EQ(ui->Pick(false), nested);
    ui->MouseMoveTo(175, 575);
    EXPECT_EQ(ui->Pick(false), top) << "outside the focused element the others are tested";
}

TEST_F(InterfaceRoutingTest, ElementsOfEqualKeyStayInTheOrderTheyWereAdded)
{
    Element("X", 100, 100, 100, 100);
    cInterfaceObject* high = Element("High", 100, 100, 100, 100);
    high->sortKey = 2000;
    Element("Y", 100, 100, 100, 100);
    Element("Z", 100, 100, 100, 100);
    // Repeated sorts keep X, Y and Z in the order added, so equal keys sort stably. The faders and
    // the pointer sit among the test's elements by their own keys.
    for (int sort = 0; sort < 3; ++sort)
        ui->SortElements();
    std::vector<std::string> order;
    for (int index = 0; index < ui->GetBodyCount(); ++index)
        order.push_back(ui->GetBody(index)->name.Text());
    EXPECT_EQ(order, (std::vector<std::string>{"BottomFader", "X", "Y", "Z", "High", "MiddleFader",
                                               "MousePointer", "TopFader"}));
    // Key 500 drops High below X, Y and Z. All four cover (150, 150), and the hit goes to the top
    // of the equal-key run.
    high->sortKey = 500;
    ui->SortElements();
    ui->MouseMoveTo(150, 150);
    EXPECT_EQ(std::string(ui->Pick(false)->name.Text()), "Z") << "the last added of equal keys is on top";
}

TEST_F(InterfaceRoutingTest, AReleaseDropAndANewPressInOneFrameReachTheirOwnElements)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    Element("B", 400, 100, 200, 200);
    // The release and the second press come before the same tick. The first press, release, drag
    // and drop go to A and B as in a slower sequence, and the new press starts a click on B of its
    // own.
    Check({"press A, release over B and press B before the next frame",
           {"at 150 150", "tick", "down 0", "at 450 150", "up 0", "down 0", "tick", "up 0", "tick"},
           {"A enter", "A leave", "B enter", "A down 0", "A up 0", "A drag 300 0", "B drag over A",
            "B drop A", "B down 0", "B up 0", "B click 0"}});
}

TEST_F(InterfaceRoutingTest, LeavingTheWindowReleasesAHeldButtonButMakesNoClickOfItsOwn)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    // The window reports the leave as a release of the right button.
    Check({"a click, then the pointer leaves",
           {"move 150 150", "tick", "down 0", "up 0", "tick", "up 2", "tick"},
           {"A enter", "A down 0", "A up 0", "A click 0"}});
    Check({"the right button held, then the pointer leaves",
           {"tick 1", "down 2", "tick", "up 2", "tick"},
           {"A down 2", "A up 2", "A click 2"}});
}

TEST_F(InterfaceRoutingTest, ElementsDestroyedByHandlersAreForgottenAndGetNothingMore)
{
    handler.recordMoves = false;
    cInterfaceObject* a = Element("A", 100, 100, 200, 200);
    cInterfaceObject* b = Element("B", 400, 100, 200, 200);
    Element("C", 700, 100, 200, 200);
    a->SetFocusable(true);

    // A click on A destroys it: the focus it would have taken goes nowhere.
    handler.then = [&](cInterfaceObject* element, int event)
    {
        if (element == a && event == kEventClick)
        {
            delete a;
            a = nullptr;
        }
    };
    Play({"move 150 150", "tick", "down 0", "up 0", "tick", "tick"});
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"A enter", "A down 0", "A up 0", "A click 0"}));
    EXPECT_EQ(ui->GetFocused(), nullptr);
    EXPECT_EQ(ui->GetHovered(), nullptr);
    EXPECT_EQ(ui->GetHeldElement(), nullptr);

    // A key seen by C destroys B, which the key has not reached yet.
    handler.then = [&](cInterfaceObject* element, int event)
    {
        if (std::string(element->name.Text()) == "C" && event == kEventKeyDown)
        {
            delete b;
            b = nullptr;
        }
    };
    Play({"keydown 30", "tick"});
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"C key down 30"}));

    // Leaving C destroys C itself while it is hovered and pressed.
    handler.then = [&](cInterfaceObject* element, int event)
    {
        if (event == kEventMouseDown)
            delete element;
    };
    Play(
        {"move 750 150", "tick", "down 0", "tick", "move 800 700", "up 0", "tick", "down 0", "up 0", "tick"});
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"C enter", "C down 0"}));
    EXPECT_EQ(ui->GetBodyCount(), 4) << "only the faders and the pointer are left";
}

TEST_F(InterfaceRoutingTest, TheScriptCommandsFeedTheSameInput)
{
    handler.recordMoves = false;
    Element("A", 100, 100, 200, 200);
    game.AddChild(ui);
    // "> Interface" enters the module, so the bare commands below run there; "<" leaves it.
    Run("> Interface");
    // mousemax sets the range that mousemove positions are scaled from. (100, 75) in 800 x 600
    // becomes (100 x 1600 / 800, 75 x 1200 / 600) = (200, 150).
    Run("mousemax 800 600");
    Run("mousemove 100 75");
    Tick();
    EXPECT_EQ(ui->GetMouse(), (InterfacePoint{200, 150}));
    Run("mousedown 0");
    Run("mouseup 0");
    // A bare mousewheel counts as one notch of 120. Wheel events are delivered when the commands
    // run, which is why they come before the press and release that wait for the tick.
    Run("mousewheel");
    Run("mousewheel -360");
    Tick();
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"A enter", "A wheel 120", "A wheel -360", "A down 0",
                                                        "A up 0", "A click 0"}));

    // A range of nothing is refused; positions beyond 16 bits saturate.
    Run("mousemax 0 600");
    EXPECT_EQ(TakePrinted(),
              (std::vector<std::string>{
                  "Interface[INTERFACE]: Warning: Cannot use the mouse range 0 x 600. Keeping 800 x 600."}));
    // Positions saturate to 16 bits, 32767 and -32768, before being scaled by 1600 / 800 and 1200
    // / 600.
    Run("mousemove 100000 -1e9");
    Tick();
    EXPECT_EQ(ui->GetMousePosition(),
              cVector(float(1600 * 32767) / 800.0f, -32768.0f * 1200.0f / 600.0f, 0.0f));
    Run("<");
    game.RemoveChild(ui);
}

// Siblings lie on top of each other by sort key, whatever their names: the higher key is drawn later and
// hit first; equal keys keep the children's (name) order.
TEST_F(InterfaceRoutingTest, ChildrenAreDrawnAndHitBySortKeyThenByName)
{
    cInterfaceObject* parent = Element("Parent", 0, 0, 400, 400);
    cInterfaceObject* below = Element("Zebra", 100, 100, 100, 100, parent);
    cInterfaceObject* above = Element("Aardvark", 100, 100, 100, 100, parent);
    cInterfaceObject* middle = Element("Middle", 100, 100, 100, 100, parent);
    below->sortKey = 10;
    middle->sortKey = 20;
    above->sortKey = 30;
    std::vector<std::string> order;
    for (const cBody* child : parent->ChildrenInKeyOrder())
        order.push_back(child->name.Text());
    // Children run by ascending sort key (10, 20, 30), whatever their names. Hits are tested the
    // other way, so Aardvark with 30 is hit first, and a suspended child is skipped.
    EXPECT_EQ(order, (std::vector<std::string>{"Zebra", "Middle", "Aardvark"}));
    ui->MouseMoveTo(150, 150);
    EXPECT_EQ(ui->Pick(false), above);
    above->SetSuspended(true);
    EXPECT_EQ(std::string(ui->Pick(false)->name.Text()), "Middle");
}

namespace
{
// Knows only "Spot:1". Every other name returns false, so WhereLine prints "none" for it.
class cPointLocator : public cInterfaceLocator
{
public:
    bool Locate(const cString& placeName, ElementPlace& place) override
    {
        if (placeName != "Spot:1")
            return false;
        // These fractional coordinates are printed rounded to whole units: 10 and 21.
        place.x = 10.4f;
        place.y = 20.6f;
        place.enabled = place.visible = true;
        place.className = "GAMEGIZMO";
        place.text = "B";
        return true;
    }
};
} // namespace

// "uiwhere NAME" prints one line: the absolute box in whole units, the flags, the class and the shown text
// with its line breaks written \n. Of several elements of one name the first drawn one answers; names a
// locator knows stand for points; anything else is "none".
TEST_F(InterfaceRoutingTest, UiWherePrintsWhereANamedElementLiesAndHowItStands)
{
    // The other screen comes first in the drawing order, but is not shown.
    cInterfaceObject* otherScreen = Element("Other", 0, 0, 100, 100);
    otherScreen->SetSuspended(true);
    cInterfaceObject* screen = Element("Screen", 100, 50, 800, 600);
    cText* caption = QNEW cText;
    caption->SetName("Caption");
    // Inside Screen at (100, 50), the caption's box begins at (110.6, 70.2), which prints as 111
    // 70.
    caption->SetPosition2D(10.6f, 20.2f);
    caption->SetSize(200, 40);
    caption->SetText("two\nlines");
    screen->AddChild(caption);
    cButton* hiddenOk = QNEW cButton;
    hiddenOk->SetName("GUI_OK");
    hiddenOk->SetCaption("Hidden");
    otherScreen->AddChild(hiddenOk);
    cButton* ok = QNEW cButton;
    ok->SetName("GUI_OK");
    ok->SetCaption("OK");
    // (300, 400) inside Screen at (100, 50) prints as 400 450.
    ok->SetPosition2D(300, 400);
    ok->SetSize(128, 64);
    ok->SetBehaviour(cButton::kToggle);
    ok->SetChecked(true);
    ok->SetEnabled(false);
    screen->AddChild(ok);
    cPointLocator locator;
    ui->SetLocator(&locator);

    EXPECT_EQ(std::string(ui->WhereLine("Caption").Text()),
              "uiwhere Caption 111 70 200 40 enabled=1 visible=1 checked=0 class=TEXT text=\"two\\nlines\"");
    EXPECT_EQ(std::string(ui->WhereLine("GUI_OK").Text()),
              "uiwhere GUI_OK 400 450 128 64 enabled=0 visible=1 checked=1 class=BUTTON text=\"OK\"");
    // With Screen hidden, neither GUI_OK is drawn, so the first one, Other's, answers with its
    // default full-screen box.
    screen->SetVisible(false);
    EXPECT_EQ(std::string(ui->WhereLine("GUI_OK").Text()),
              "uiwhere GUI_OK 0 0 1600 1200 enabled=1 visible=0 checked=0 class=BUTTON text=\"Hidden\"")
        << "none drawn: the first";
    EXPECT_EQ(std::string(ui->WhereLine("Spot:1").Text()),
              "uiwhere Spot:1 10 21 0 0 enabled=1 visible=1 checked=0 class=GAMEGIZMO text=\"B\"");
    EXPECT_EQ(std::string(ui->WhereLine("Spot:2").Text()), "uiwhere Spot:2 none");

    game.AddChild(ui);
    TakePrinted();
    Run("Interface/uiwhere Caption");
    // Screen is still hidden from the earlier step, so the caption now reports visible=0.
    EXPECT_EQ(TakePrinted(), (std::vector<std::string>{"uiwhere Caption 111 70 200 40 enabled=1 visible=0 "
                                                       "checked=0 class=TEXT text=\"two\\nlines\""}));
    game.RemoveChild(ui);
    ui->SetLocator(nullptr);
}

// A panel that waits beside or below the screen to slide in is drawn too; its namesakes answer only when
// nothing of that name is drawn on the screen.
TEST_F(InterfaceRoutingTest, UiWherePrefersWhatLiesOnTheScreenToAPanelWaitingOffIt)
{
    struct Case
    {
        float x;
        float y;
        const char* answer;
    };
    // The shown panel's Back lies at 200 700; the waiting panel's at its own place + (200, 500).
    const Case cases[] = {{0, 1200, "uiwhere Back 200 700 100 40"}, {0, -700, "uiwhere Back 200 700 100 40"},
                          {1600, 0, "uiwhere Back 200 700 100 40"}, {-900, 0, "uiwhere Back 200 700 100 40"},
                          {0, 600, "uiwhere Back 200 1100 100 40"}, {-250, 0, "uiwhere Back -50 500 100 40"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        cInterfaceObject* waiting = Element("Waiting", c.x, c.y, 900, 600);
        Element("Back", 200, 500, 100, 40, waiting);
        cInterfaceObject* shown = Element("Shown", 100, 100, 800, 800);
        Element("Back", 100, 600, 100, 40, shown);
        const std::string line = ui->WhereLine("Back").Text();
        EXPECT_EQ(line.substr(0, line.find(" enabled")), c.answer);
        // Hide both panels so that the next case's new pair answers without them; the hidden
        // elements stay in the interface.
        waiting->SetVisible(false);
        shown->SetVisible(false);
    }
}
