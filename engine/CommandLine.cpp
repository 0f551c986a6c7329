// CommandLine: the program's options read from its arguments.
#include "engine/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
// A whole decimal number within the sizes a window may have.
bool ReadSize(const char* text, int32_t& value)
{
    // A null or empty argument is no number, so "--size" followed by "" is refused.
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // Cleared first so that an ERANGE left by an earlier call is not mistaken for an overflow in
    // this one.
    errno = 0;
    const long read = std::strtol(text, &end, 10);
    // The whole text must be read, so "800x" and "12.5" are refused, and "200" is refused as below
    // 320; strtol still accepts leading spaces and a sign, so "+800" passes.
    if (errno != 0 || *end != '\0' || read < kCommandLineMinSize || read > kCommandLineMaxSize)
        return false;
    value = int32_t(read);
    return true;
}
} // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options)
{
    // Starts at 1 because argv[0] is the program's name; with no arguments the defaults of
    // CommandLine stand and the result is true.
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
        {
            options.help = true;
            continue;
        }
        if (std::strcmp(argument, "--version") == 0)
        {
            options.version = true;
            continue;
        }
        if (std::strcmp(argument, "--windowed") == 0)
        {
            options.windowed = true;
            continue;
        }
        if (std::strcmp(argument, "--size") == 0)
        {
            // Needs two more arguments: with "prog --size 800", argc is 3 and i + 2 equals 3, so
            // it fails; width may already be written when only the height is bad.
            if (i + 2 >= argc || !ReadSize(argv[i + 1], options.width) ||
                !ReadSize(argv[i + 2], options.height))
            {
                options.error = "--size wants a width and a height in pixels, each from " +
                                std::to_string(kCommandLineMinSize) + " to " +
                                std::to_string(kCommandLineMaxSize);
                return false;
            }
            options.sizeGiven = true;
            // Steps over the two numbers just read, so they are not taken for options.
            i += 2;
            continue;
        }
        // Parsing stops at the first unknown argument, a bare number included; options read before
        // it stay set.
        options.error = std::string("unknown option '") + argument + "'";
        return false;
    }
    return true;
}

std::string CommandLineUsage(const char* programName)
{
    return std::string("Usage: ") + programName +
           " [OPTION]...\n"
           "Vexmoor, a real-time strategy game about insects.\n"
           "\n"
           "  --windowed       play in a window this time (config.qsc is left as it is)\n"
           "  --size W H       use a window or screen of W x H pixels this time\n"
           "  --version        print the version and leave\n"
           "  -h, --help       print this help and leave\n"
           "\n"
           "Settings live in config.qsc in the user folder ($XDG_DATA_HOME/Tessaverde/Vexmoor,\n"
           "by default ~/.local/share/Tessaverde/Vexmoor); screenshots (F12) go to its Screenshots.\n";
}
