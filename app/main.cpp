// vexmoor: the game's program, with the editor mode the external editor drives.
#include "base/TrackedAllocator.h"
#include "editor/cEditor.h"
#include "engine/CommandLine.h"
#include "engine/entry.h"
#include "game/cGame.h"

#include <cstdio>

// Exit status 2 marks a command line that did not parse, apart from the 0 returned for help and
// version; options.error holds the parser's message.
int main(int argc, char** argv)
{
    CommandLine options;
    if (!ParseCommandLine(argc, argv, options))
    {
        std::fprintf(stderr, "vexmoor: %s\nTry 'vexmoor --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.help)
    {
        std::fputs(CommandLineUsage("vexmoor").c_str(), stdout);
        return 0;
    }
    if (options.version)
    {
        std::printf("vexmoor %s\n", VEXMOOR_VERSION);
        return 0;
    }
    cGame* game = QNEW cGame;
    // The lambda makes a new cEditor each time the game calls it, so the editor exists only if the
    // game asks for one.
    game->SetEditorMaker([]() -> cEditorMode* { return QNEW cEditor; });
    // Width and height go through only when a size was given on the command line, otherwise both
    // are 0.
    game->SetScreenOverride(options.windowed, options.sizeGiven ? options.width : 0,
                            options.sizeGiven ? options.height : 0);
    return RunApplication(game);
}
