// EditorSettings: what the editor remembers between runs (last world, window size) in editor.ini.
#pragma once

#include <string>

struct EditorSettings
{
    std::string lastWorld;
    int windowWidth = 1280;
    int windowHeight = 800;

    // "<user data folder>/Tessaverde/Vexmoor/editor.ini", beside the game's own files.
    static std::string DefaultPath();
    // Lines "LastWorld NAME", "WindowSize W H"; unknown lines and bad values are ignored.
    static EditorSettings Load(const std::string& path);
    bool Save(const std::string& path) const;
};
