// EditorSettings: reading and writing editor.ini.
#include "tools/editor/EditorSettings.h"

#include "platform/OSPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Load rejects window sides outside 400 to 16384 pixels and keeps the defaults instead, so a
// damaged file cannot open a tiny or a huge window.
constexpr int kSmallestSide = 400;
constexpr int kLargestSide = 16384;

bool IsSide(int value)
{
    return value >= kSmallestSide && value <= kLargestSide;
}
} // namespace

std::string EditorSettings::DefaultPath()
{
    return UserDataFolder() + "/Tessaverde/Vexmoor/editor.ini";
}

EditorSettings EditorSettings::Load(const std::string& path)
{
    EditorSettings settings;
    std::ifstream in(path);
    // A missing or unreadable file yields no lines, so Load returns the defaults.
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "LastWorld")
        {
            // The name is the rest of the line after the key and its blanks, so it may hold
            // spaces. A later LastWorld line replaces an earlier one.
            std::getline(words >> std::ws, settings.lastWorld);
            continue;
        }
        int width = 0;
        int height = 0;
        // Both numbers must parse and both must be in range, or the pair is dropped together:
        // "WindowSize 300 900" keeps 1280 by 800.
        if (key == "WindowSize" && (words >> width >> height) && IsSide(width) && IsSide(height))
        {
            settings.windowWidth = width;
            settings.windowHeight = height;
        }
    }
    return settings;
}

bool EditorSettings::Save(const std::string& path) const
{
    std::error_code error;
    // The error is ignored here. If the folder cannot be made, opening the file fails and good()
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::trunc);
    if (!lastWorld.empty())
        out << "LastWorld " << lastWorld << "\n";
    out << "WindowSize " << windowWidth << " " << windowHeight << "\n";
    return out.good();
}
