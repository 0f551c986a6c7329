// cNullWindowSystem: bookkeeping of classes and windows with injectable failures.
#include "platform/video/cNullWindowSystem.h"

#include "platform/video/cNullKeyboard.h"

#include <algorithm>

// Deletes the windows still listed; windows already passed to DestroyWindow were removed from the
// list, so none is deleted twice.
cNullWindowSystem::~cNullWindowSystem()
{
    for (cNullWindow* window : windows)
        delete window;
}

bool cNullWindowSystem::RegisterWindowClass(const std::string& className)
{
    // A second registration of the same name fails without changing the set, as do the injected
    // failure and a missing display.
    if (failRegisterClass || noDisplay || classes.count(className))
        return false;
    classes.insert(className);
    return true;
}

bool cNullWindowSystem::UnregisterWindowClass(const std::string& className)
{
    if (failUnregisterClass)
        return false;
    // False when the name was never registered; windows already made from the class are left
    // alone.
    return classes.erase(className) != 0;
}

cWindow* cNullWindowSystem::CreateWindow(const WindowDescription& description)
{
    // A window can only be made from a registered class.
    if (failCreateWindow || !classes.count(description.className))
        return nullptr;
    // Kept even after the window is destroyed, so tests can check every window ever made.
    created.push_back(description);
    windows.push_back(new cNullWindow(description));
    return windows.back();
}

bool cNullWindowSystem::DestroyWindow(cWindow* window)
{
    auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end())
        return false;
    // The window is deleted and unlisted even when failDestroyWindow makes the call return false,
    // so IsAlive reports it gone either way.
    delete *found;
    windows.erase(found);
    return !failDestroyWindow;
}

cKeyboard* cNullWindowSystem::CreateKeyboard(cWindow* window)
{
    // The system keeps no pointer to the keyboard; it reads the key table set through SetKey.
    return new cNullKeyboard(*this, window);
}

bool cNullWindowSystem::IsAlive(const cWindow* window) const
{
    // Matches by address only, so null and destroyed windows both report false.
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

int64_t cNullWindowSystem::DefaultProcedure(const WindowMessage& message)
{
    // Records the message and always answers 0.
    defaultProcessed.push_back(message);
    return 0;
}
