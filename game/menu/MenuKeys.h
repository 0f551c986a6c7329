// MenuKeys: the keys players try first on the menu's screens, as the buttons they stand for.
#pragma once

#include <cstdint>

namespace MenuKeys
{
constexpr int kScanEscape = 1;
constexpr int kScanEnter = 28;
constexpr int kScanF1 = 59;
constexpr int kScanPadEnter = 156;

// The id of the button the key presses on that screen (Escape goes back where the screen has a way
// back or a "No", Enter says yes to a question, F1 opens the help in a mission), or 0 for none.
int32_t ButtonFor(int screen, int scanCode);
// Whether the key skips the logo shown on that screen.
bool SkipsLogo(int screen, int scanCode);
} // namespace MenuKeys
