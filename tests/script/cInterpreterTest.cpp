// Tests of cInterpreter: module paths, command lookup, arguments, constants and the system commands.
#include "ScriptFixture.h"

namespace
{
using Lines = std::vector<std::string>;
}

class InterpreterTest : public ScriptTest
{
protected:
    // The fixture's game root gains World as a child and Bug under World, giving Game/World/Bug
    // next to the Interpreter module that the listing test expects as Game's other child.
    InterpreterTest() : bug("Bug"), world("World")
    {
        game.AddChild(&world);
        world.AddChild(&bug);
    }
    // As members of the fixture, each test gets fresh modules; the listing test relies on Bug's
    // starting values (Speed 1, Plain 5) being unchanged.
    cTestModule bug;
    cTestModule world;
};

TEST_F(InterpreterTest, PathsAddressModulesWithoutMovingTheCurrentOne)
{
    // A leading '*' starts the path at the root; the command runs in the module it names, and the
    // current module stays Game afterwards.
    Run("*/Interpreter/lp");
    EXPECT_EQ(printed, (Lines{"Properties of current module:", "Name Interpreter"}));
    EXPECT_EQ(interpreter->GetCurrent(), &game);

    // Slash and backslash both separate path parts, and the comma-separated 1,2,3 gives Position
    // three values, of which index 2 is 3.
    Run({"World/Bug/sp Speed 2", "World\\Bug\\sp Position 1,2,3"});
    EXPECT_EQ(bug.GetProperty("Speed"), 2.0f);
    EXPECT_EQ(bug.GetProperty("Position", 2), 3.0f);
    EXPECT_EQ(interpreter->GetCurrent(), &game);

    // The enter has no path, so it does move the current module; then an empty part in Bug//sp and
    // the .. step in Bug/../Bug both resolve to Bug, and the later 6 overwrites the 5.
    Run({"enter World", "Bug//sp Speed 5", "Bug/../Bug/sp Speed 6"});
    EXPECT_EQ(bug.GetProperty("Speed"), 6.0f);
    EXPECT_EQ(interpreter->GetCurrent(), &world);

    // Each unresolved path gives one warning and runs nothing; the first exit returns from World
    // to Game and the second, at the root, warns.
    EXPECT_EQ(Run({"Nowhere/sp Speed 1", "*/../lm", "exit", "exit"}),
              (Lines{"Interpreter[INTERPRETER]: Warning: Submodule 'Nowhere' not found.",
                     "Interpreter[INTERPRETER]: Warning: Parent module not found.",
                     "Interpreter[INTERPRETER]: Warning: Cannot exit from root."}));
    EXPECT_EQ(interpreter->GetCurrent(), &game);

    // Navigation on a line with a path has no lasting effect; slashes after the first word are text.
    Run({"World/enter Bug", "echo a/b"});
    EXPECT_EQ(interpreter->GetCurrent(), &game);
    EXPECT_EQ(printed.back(), "a/b");
}

TEST_F(InterpreterTest, ALineAddressedToAModuleRunsThere)
{
    // Execute with a module resolves the line from that module instead of the current one, so ..
    // from Bug reaches World, while Game stays current.
    interpreter->Execute("sp Speed 9", &bug);
    EXPECT_EQ(bug.GetProperty("Speed"), 9.0f);
    interpreter->Execute("../sp Speed 8", &bug);
    EXPECT_EQ(world.GetProperty("Speed"), 8.0f);
    EXPECT_EQ(interpreter->GetCurrent(), &game);
}

TEST_F(InterpreterTest, UnknownWordsAndWordsInAnotherCase)
{
    // Lookup is case-sensitive, so 'Echo' is unknown; the empty and blank lines print nothing, and
    // the unprintable first word is quoted back byte for byte, which makes three warnings from
    // five lines.
    EXPECT_EQ(Run({"Echo hi", "World/frobnicate", "", "   ", "\x01\xff garbage"}),
              (Lines{"Interpreter[INTERPRETER]: Warning: Command 'Echo' is not available in module 'Game' [GAME].",
                     "Interpreter[INTERPRETER]: Warning: Command 'frobnicate' is not available in module 'World' "
                     "[TESTMODULE].",
                     "Interpreter[INTERPRETER]: Warning: Command '\x01\xff' is not available in module 'Game' "
                     "[GAME]."}));
}

TEST_F(InterpreterTest, CallsGetTheTemplateDefaultsAndTheClassConstants)
{
    // With no arguments poke gets its template defaults: 7, and the word seven, which names no
    // constant and so reads 0.
    Run("World/Bug/poke");
    EXPECT_EQ(bug.lastCall, (Lines{"poke", "7=7.000000", "seven=0.000000"}));
    // Given arguments replace the defaults, and a third one beyond the two defaults is still
    // passed on.
    Run("World/Bug/poke 1 2 3");
    EXPECT_EQ(bug.lastCall, (Lines{"poke", "1=1.000000", "2=2.000000", "3=3.000000"}));
    // ANSWER is a class constant of 42; the missing second argument falls back to its default.
    Run("World/Bug/poke ANSWER");
    EXPECT_EQ(bug.lastCall, (Lines{"poke", "ANSWER=42.000000", "seven=0.000000"}));
    Run("World/Bug/jump ANSWER");
    EXPECT_EQ(bug.lastCall, (Lines{"jump", "ANSWER=42.000000"}));

    // Constant names of any length, and names that only start like one, are told apart.
    const std::string longName(200, 'L');
    // The long name is registered for Bug with the value 5, so only the exact name reads 5 and
    // every near miss reads 0.
    interpreter->AddConstant(&bug, 5, longName.c_str());
    const struct
    {
        std::string argument;
        std::string reading;
    } cases[] = {{longName, "=5.000000"},
                 {longName + "L", "=0.000000"},
                 {longName.substr(1), "=0.000000"},
                 {"ANSWE", "=0.000000"},
                 {"ANSWER1", "=0.000000"}};
    for (const auto& one : cases)
    {
        Run(("World/Bug/jump " + one.argument).c_str());
        // Streaming the size makes a failure show which case it was.
        EXPECT_EQ(bug.lastCall, (Lines{"jump", one.argument + one.reading})) << one.argument.size();
    }
}

TEST_F(InterpreterTest, EchoAndPropertyCommands)
{
    // Unquoted, echo prints only its first argument; either kind of quote makes one argument that
    // keeps the space; with no argument it prints null.
    EXPECT_EQ(Run({"echo Hello World", "echo 'Hello World'", "echo \"Hello World\"", "echo"}),
              (Lines{"Hello", "Hello World", "Hello World", "null"}));

    // The quotes keep the hexadecimal-looking value as text in a string property.
    Run("World/Bug/sp Color \"FF00FF00\"");
    EXPECT_STREQ(bug.GetStringProperty("Color").Text(), "FF00FF00");
    // pp prints one line per property it finds and nothing for an unknown name.
    EXPECT_EQ(Run({"World/Bug/pp Color", "World/Bug/pp Position", "World/Bug/pp Nothing"}),
              (Lines{"Color FF00FF00", "Position 0.0000000000"}));

    // Two values for a missing property give two identical warnings, one per value.
    EXPECT_EQ(Run("World/Bug/sp Missing 1 2"),
              (Lines{"Bug[TESTMODULE]: Warning: Cannot set property 'Missing'. Property not found.",
                     "Bug[TESTMODULE]: Warning: Cannot set property 'Missing'. Property not found."}));

    // Properties are listed in alphabetical order of name.
    EXPECT_EQ(Run("World/Bug/lp"), (Lines{"Properties of current module:", "Color FF00FF00", "Name Bug",
                                          "Plain 5.0000000000", "Position 0.0000000000", "Speed 1.0000000000"}));

    // An empty quoted value is no argument, so the default 0 becomes the name.
    Run("World/Bug/sp Name \"\"");
    EXPECT_STREQ(bug.name.Text(), "0");
}

TEST_F(InterpreterTest, Listings)
{
    EXPECT_EQ(Run("lm"), (Lines{"Submodules of current module:", " Interpreter[INTERPRETER]", " World[TESTMODULE]"}));
    const Lines mine = Run("World/lc");
    EXPECT_EQ(mine, (Lines{"Commands of current module:", " jump", " poke"}));
    // listcommands is the long form of lc, and an argument of 0 lists the same as none.
    EXPECT_EQ(Run("World/listcommands 0"), mine);
    // Given a class name, lc lists that class's commands instead of the current module's.
    EXPECT_EQ(Run("lc INTERPRETER"), (Lines{"Commands of 'INTERPRETER':", " char"}));
    const Lines system = Run("lc SYSTEM");
    ASSERT_GT(system.size(), 3u);
    EXPECT_EQ(system[0], "Commands of 'SYSTEM':");
    EXPECT_EQ(system[1], " <");
    const Lines all = Run("lc all");
    EXPECT_EQ(all[0], "All commands:");
    EXPECT_EQ(all[1], " INTERPRETER/char");
    EXPECT_EQ(all.back(), " TESTMODULE/poke");
    // One heading, 19 SYSTEM commands, one INTERPRETER command (char) and two TESTMODULE commands
    // (jump, poke).
    EXPECT_EQ(all.size(), 1 + 19 + 1 + 2u);
}

TEST_F(InterpreterTest, RootAndTerminate)
{
    Run({"enter World", "enter Bug", "root"});
    EXPECT_EQ(interpreter->GetCurrent(), &game);
    // Execute returns false for an ordinary command and true only once terminate has run.
    EXPECT_FALSE(interpreter->Execute("echo x"));
    EXPECT_TRUE(interpreter->Execute("terminate"));
    const std::string text = "echo one\r\nterminate\r\necho two\r\n";
    printed.clear();
    // RunText stops at the terminate line, so "two" is never printed.
    interpreter->RunText(text.data(), int(text.size()));
    EXPECT_EQ(printed, (Lines{"one"}));
}

TEST_F(InterpreterTest, LinesAreCutAtCarriageReturnLineFeedOnly)
{
    // Only the two CRLF pairs cut this text, giving "echo one\necho two", an empty line, "echo
    // three\recho four" and "echo five"; since LF and CR are no separators, echo's first argument
    // is "one\necho", and so on.
    const std::string text = "echo one\necho two\r\n\r\necho three\recho four\r\necho five";
    printed.clear();
    interpreter->RunText(text.data(), int(text.size()));
    EXPECT_EQ(printed, (Lines{"one\necho", "three\recho", "five"})) << "a lone LF or CR stays inside the line";
}

TEST_F(InterpreterTest, VeryLongLinesAndBinaryGarbageDoNoHarm)
{
    std::string longLine = "sp Speed";
    for (int i = 0; i < 20000; ++i)
        longLine += " 1";
    // All 20000 values are kept in the one property.
    interpreter->Execute(cString(longLine.c_str()), &bug);
    EXPECT_EQ(bug.FindProperty("Speed")->values.Count(), 20000);
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 37) & 0xFF);
    // Whatever these bytes do, the current module must still lie in the tree rooted at Game.
    interpreter->RunText(garbage.data(), int(garbage.size()));
    EXPECT_EQ(interpreter->GetCurrent()->GetRoot(), &game);

    // A zero byte inside a new name makes a name of its own, not an endless search for a free one.
    const std::string zeroName("World/sp Name Interpreter\0x", 27);
    interpreter->Execute(zeroName.data(), int(zeroName.size()), nullptr);
    // cString with an explicit length 13 keeps the zero byte and the x, and FindChild by the plain
    // name still finds the interpreter, so World did not take its name.
    EXPECT_EQ(world.name, cString("Interpreter\0x", 13));
    EXPECT_EQ(game.FindChild("Interpreter"), interpreter);
}
