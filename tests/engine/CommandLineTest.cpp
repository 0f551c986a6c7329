// Tests of the program's options: what each argument list asks for, and the lists that are refused.
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Case
{
    std::vector<const char*> arguments;
    bool accepted;
    bool help = false, version = false, windowed = false, sizeGiven = false;
    int32_t width = 0, height = 0;
};

TEST(CommandLineTest, ArgumentsAreReadOrRefusedWithAReason)
{
    const Case cases[] = {
        {{}, true, false, false, false, false, 0, 0},
        {{"--help"}, true, true, false, false, false, 0, 0},
        {{"-h"}, true, true, false, false, false, 0, 0},
        {{"--version"}, true, false, true, false, false, 0, 0},
        {{"--windowed"}, true, false, false, true, false, 0, 0},
        {{"--size", "800", "600"}, true, false, false, false, true, 800, 600},
        {{"--size", "1280", "720", "--windowed"}, true, false, false, true, true, 1280, 720},
        {{"--windowed", "--size", "320", "16384"}, true, false, false, true, true, 320, 16384},
        // Refused: a size missing a number, out of range, not a whole decimal, an unknown option.
        {{"--size", "800"}, false, false, false, false, false, 0, 0},
        {{"--size"}, false, false, false, false, false, 0, 0},
        {{"--size", "319", "600"}, false, false, false, false, false, 0, 0},
        {{"--size", "800", "16385"}, false, false, false, false, false, 0, 0},
        {{"--size", "800x", "600"}, false, false, false, false, false, 0, 0},
        {{"--size", "0x320", "600"}, false, false, false, false, false, 0, 0},
        {{"--size", "-800", "600"}, false, false, false, false, false, 0, 0},
        {{"--size", "99999999999999999999", "600"}, false, false, false, false, false, 0, 0},
        {{"--fullscreen"}, false, false, false, false, false, 0, 0},
        {{"--windowed", "extra"}, false, false, false, false, false, 0, 0},
    };
    for (const Case& entry : cases)
    {
        std::vector<const char*> argv{"vexmoor"};
        argv.insert(argv.end(), entry.arguments.begin(), entry.arguments.end());
        std::string shown;
        for (const char* argument : entry.arguments)
            shown += std::string(argument) + " ";
        CommandLine options;
        const bool accepted = ParseCommandLine(int(argv.size()), argv.data(), options);
        EXPECT_EQ(accepted, entry.accepted) << shown;
        EXPECT_EQ(options.error.empty(), entry.accepted) << shown << options.error;
        if (!accepted)
            continue;
        EXPECT_EQ(options.help, entry.help) << shown;
        EXPECT_EQ(options.version, entry.version) << shown;
        EXPECT_EQ(options.windowed, entry.windowed) << shown;
        EXPECT_EQ(options.sizeGiven, entry.sizeGiven) << shown;
        EXPECT_EQ(options.width, entry.width) << shown;
        EXPECT_EQ(options.height, entry.height) << shown;
    }
}

TEST(CommandLineTest, TheHelpNamesEveryOption)
{
    const std::string usage = CommandLineUsage("vexmoor");
    for (const char* option : {"--windowed", "--size W H", "--version", "--help", "config.qsc"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
} // namespace
