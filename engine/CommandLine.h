// CommandLine: the program's options (help, version, a windowed run, a window size for one run) read from
// its arguments.
#pragma once

#include <cstdint>
#include <string>

// What the arguments asked for. The screen options hold for this run only: config.qsc keeps its own
// lines until the player changes the mode in the options.
struct CommandLine
{
    bool help = false;
    bool version = false;
    bool windowed = false;
    bool sizeGiven = false;
    int32_t width = 0;
    int32_t height = 0;
    // Why the arguments could not be read; empty when they could.
    std::string error;
};

// The smallest and largest width or height --size accepts.
constexpr int32_t kCommandLineMinSize = 320;
constexpr int32_t kCommandLineMaxSize = 16384;

// Reads argv[1..argc-1]; false (with the reason in error) on an unknown option, a missing or malformed
// number or a size out of range.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options);
// The text --help prints.
std::string CommandLineUsage(const char* programName);
