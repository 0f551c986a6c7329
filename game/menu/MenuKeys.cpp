// MenuKeys: the table of keys and the buttons they press, screen by screen.
#include "game/menu/MenuKeys.h"

#include "game/menu/MenuScreens.h"

namespace MenuKeys
{
namespace
{
struct KeyButton
{
    int screen;
    int scanCode;
    int32_t button;
};

// Escape on the pause screen and in a mission is the pause key; the name screen types Enter itself.
constexpr KeyButton kKeyButtons[] = {
    {kScreenOptions, kScanEscape, kIdOptionsOk},  {kScreenChooseProfile, kScanEscape, kIdProfileBack},
    {kScreenEnterName, kScanEscape, kIdNameBack}, {kScreenHelp, kScanEscape, kIdHelpOk},
    {kScreenMap, kScanEscape, kIdMapMenu},        {kScreenResults, kScanEscape, kIdResultsOk},
    {kScreenStatus, kScanEscape, kIdResultsOk},   {kScreenAbort, kScanEscape, kIdNo},
    {kScreenStartAgain, kScanEscape, kIdNo},      {kScreenContinue, kScanEscape, kIdNo},
    {kScreenDelete, kScanEscape, kIdNo},          {kScreenAbort, kScanEnter, kIdYes},
    {kScreenStartAgain, kScanEnter, kIdYes},      {kScreenContinue, kScanEnter, kIdYes},
    {kScreenDelete, kScanEnter, kIdYes},          {kScreenMission, kScanF1, kIdInGameHelp},
    {kScreenPause, kScanF1, kIdInGameHelp},
};
} // namespace

int32_t ButtonFor(int screen, int scanCode)
{
    if (scanCode == kScanPadEnter)
        scanCode = kScanEnter;
    for (const KeyButton& entry : kKeyButtons)
    {
        if (entry.screen == screen && entry.scanCode == scanCode)
            return entry.button;
    }
    return kIdNone;
}

bool SkipsLogo(int screen, int scanCode)
{
    return scanCode == kScanEscape && (screen == kScreenBrandLogo || screen == kScreenCompanyLogo);
}
} // namespace MenuKeys
