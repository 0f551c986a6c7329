// cQorn: start-up in its fixed order, the engine commands, the measured tick, reset and shutdown.
#include "engine/cQorn.h"

#include "base/TrackedAllocator.h"
#include "engine/cWindowProcedure.h"
#include "graphics/PngEncoder.h"
#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "platform/OSPaths.h"
#include "platform/PlatformLog.h"
#include "platform/audio/cNullAudioDevice.h"
#include "platform/audio/cSdlAudioDevice.h"
#include "platform/cClock.h"
#include "platform/cInstanceGuard.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cEditorChannel.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cWindow.h"
#include "sound/cSoundManager.h"
#include "ui/cConsoleView.h"
#include "ui/cInterface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const kDashes = "----------------------------------------------------- ";
const char* const kConfigName = "config";

// What a device or system of the platform cannot do reaches the console as a warning of its own.
void PrintPlatformWarning(const char* source, const char* text)
{
    ConsolePrint(text, 2, source);
}
} // namespace

cQorn::cQorn()
{
    current = this;
    name = "Qorn";
    className = "QORN";
}

cQorn::~cQorn()
{
    if (initialised && !shutDownDone)
        Shutdown();
    delete ownClock;
    delete ownGraphicsSystem;
    delete ownWindowSystem;
    if (current == this)
        current = nullptr;
}

void cQorn::SetClock(cClock* newClock)
{
    clock = newClock;
}

void cQorn::PrintQorn(const char* text)
{
    console->Print(text, 0, "Qorn");
}

// ---- Start-up ----

void cQorn::Initialise()
{
    if (initialised)
        return;
    if (!clock)
        clock = ownClock = QNEW cSystemClock;
    if (!resetPending && instanceGuard && !instanceGuard->Acquire())
    {
        // Another copy runs and has been asked to come forward; this one leaves at its first tick.
        quitRequested = true;
        return;
    }
    editorBuffer = static_cast<uint8_t*>(TrackedAlloc(kEditorBufferSize, "cQorn", __LINE__));
    // Before the console exists, so that the banner reaches the editor too.
    startedWithEditor = editorLinkUp = editorChannel && editorChannel->Connect();

    console = QNEW cConsole;
    console->Initialise();
    console->SetHost(this);
    SetPlatformWarningReceiver(&PrintPlatformWarning);
    PrintBanner();
    PrintQorn("Initializing...");

    jobHandler = QNEW cJobHandler(jobsInTurns ? clock : nullptr);
    interpreter = QNEW cInterpreter;
    interpreter->SetRoot(this);
    fileSystem = QNEW cFileSystem;
    fileSystem->Initialise();

    CreateUserFolder();
    interpreter->LoadLanguage();
    RegisterEngineCommands();
    LoadConfiguration();
    ApplyScreenOverride();
    CreateGraphics();
    CreateSoundManager();

    PrintQorn("Initialization completed.");
    console->Print(" ");
    StartApplication();
    console->Print(kDashes);
    console->Print(" ");
    SendToEditor("start", nullptr, 0);

    initialised = true;
    counter = lastCounter = clock->Counter();
    counterFrequency = clock->CounterFrequency();
    tick = lastTick = clock->TickCount();
    AddChild(fileSystem);
    AddChild(interpreter);
}

void cQorn::StartApplication()
{
    if (!GetDevice())
    {
        // The graphics have said why; the quit they asked for ends the program at its first tick.
        PrintQorn("Application not started: there is no device to draw with.");
        return;
    }
    PrintQorn("Initializing application...");
    InitApplication();
    applicationStarted = true;
    PrintQorn("Application initialized.");
}

void cQorn::StopApplication()
{
    if (!applicationStarted)
        return;
    applicationStarted = false;
    ShutdownApplication();
}

void cQorn::PrintBanner()
{
    console->Print(cString("Qorn Engine [") + __DATE__ + " / " + __TIME__ + "]");
    console->Print("Application: " + applicationName);
    console->Print(" ");
    console->Print(" ");
    console->Print(kDashes);
}

void cQorn::CreateUserFolder()
{
    // The user data folder itself may not exist yet on a fresh account.
    const std::string dataFolder = UserDataFolder();
    std::string path;
    for (char part : dataFolder)
    {
        if (part == '/' && !path.empty())
            CreateFolder(path);
        path += part;
    }
    CreateFolder(path);
    path += "/Tessaverde";
    CreateFolder(path);
    path += "/Vexmoor";
    CreateFolder(path);
    userPath = (path + "/").c_str();
    Log("User path: " + userPath);
}

void cQorn::LoadConfiguration()
{
    cFS_File* file = fileSystem->Open(cString(UserFolder()) + kConfigName + ".qsc");
    if (fileSystem->Exists(file))
    {
        PrintQorn("Config file found. Loading...");
        readingConfiguration = true;
        interpreter->RunFile(cString(UserFolder()) + kConfigName);
        readingConfiguration = false;
    }
    fileSystem->Close(file);
    PrintQorn("Config loaded.");
}

void cQorn::SetScreenOverride(bool windowedRun, int32_t width, int32_t height)
{
    overrideWindowed = windowedRun;
    overrideSize = width > 0 && height > 0;
    overrideWidth = width;
    overrideHeight = height;
}

void cQorn::DropScreenOverride()
{
    overrideWindowed = false;
    overrideSize = false;
}

void cQorn::ApplyScreenOverride()
{
    configuredWidth = screenWidth;
    configuredHeight = screenHeight;
    configuredWindowed = windowed;
    if (overrideWindowed)
        windowed = true;
    if (overrideSize)
    {
        screenWidth = overrideWidth;
        screenHeight = overrideHeight;
    }
    if (overrideWindowed || overrideSize)
        PrintQorn(cString::Format("This run: %s, %d x %d (config.qsc keeps its own).",
                                  windowed ? "windowed" : "full screen", int(screenWidth), int(screenHeight))
                      .Text());
}

void cQorn::GetConfiguredScreen(int32_t& width, int32_t& height, bool& isWindowed) const
{
    width = overrideSize ? configuredWidth : screenWidth;
    height = overrideSize ? configuredHeight : screenHeight;
    isWindowed = overrideWindowed ? configuredWindowed : windowed;
}

void cQorn::RegisterEngineCommands()
{
    AddCommand(kQuit, "quit");
    AddCommand(kScreenSize, "screensize 1024 768");
    AddCommand(kFullScreen, "fullscreen 1");
    AddCommand(kCustomCursors, "customcursors 1");
    AddCommand(kFrameCap, "framecap 0");
    AddCommand(kReset, "reset");
    AddCommand(kHide, "hide");
    AddCommand(kShow, "show");
    AddCommand(kSfxVolume, "SFXVolume 1");
    AddCommand(kMusicVolume, "MusicVolume 1");
}

// ---- Subsystems created and destroyed with the graphics and the sound ----

void cQorn::CreateGraphics()
{
    if (graphicsCreated)
        DestroyGraphics();
    if (!windowSystem)
        windowSystem = ownWindowSystem = QNEW cNullWindowSystem;
    if (!graphicsSystem)
    {
        // Nobody reads the record of the engine's own device: its calls are not written down at all.
        graphicsSystem = ownGraphicsSystem = QNEW cNullGraphicsSystem;
        ownGraphicsSystem->GetLog()->SetKeepingLines(false);
    }
    renderer = QNEW cRenderer(*windowSystem);
    // The engine's own null device stands in where nothing shows: nobody sees its frames.
    renderer->SetSeen(framesSeen && !ownGraphicsSystem);
    renderer->SetClock(clock);
    renderer->SetScreenHost(this);
    renderer->SetEditorLink(this);
    if (!renderer->Initialise(graphicsSystem) ||
        !renderer->CreateDevice(applicationName, screenWidth, screenHeight, windowed))
    {
        // The box has told why; without a device nothing can be drawn.
        exitCode = 1;
        RequestQuit();
    }
    AddChild(renderer);
    CreateInterface();
    graphicsCreated = true;
}

void cQorn::CreateInterface()
{
    systemInterface = QNEW cInterface;
    systemInterface->SetHost(this);
    systemInterface->Create(windowSystem);
    FollowScreenSize();
    AddChild(systemInterface);
    // The log on screen, shown while the console is open; scripts reach it as "Interface/ConsoleView".
    cConsoleView* consoleView = QNEW cConsoleView;
    consoleView->CreateModels();
    systemInterface->AddChild(consoleView);
    systemInterface->AddElement(consoleView);
}

void cQorn::FollowScreenSize()
{
    const cScreen* screen = GetScreen();
    if (systemInterface && screen && screen->GetWidth() > 0 && screen->GetHeight() > 0)
        systemInterface->SetMouseRange(screen->GetWidth(), screen->GetHeight());
}

void cQorn::DestroyGraphics()
{
    if (systemInterface)
    {
        RemoveChild(systemInterface);
        delete systemInterface;
        systemInterface = nullptr;
    }
    if (renderer)
    {
        renderer->ShutdownDevice();
        RemoveChild(renderer);
        delete renderer;
        renderer = nullptr;
    }
    graphicsCreated = false;
}

cScreen* cQorn::GetScreen() const
{
    return renderer ? renderer->GetScreen() : nullptr;
}

cRenderDevice* cQorn::GetDevice() const
{
    return renderer ? renderer->GetDevice() : nullptr;
}

bool cQorn::IsDeviceUsable() const
{
    return !renderer || renderer->IsDeviceUsable();
}

void cQorn::OnWindowDestroyed()
{
    cWindowProcedure::ForgetMouseTracking();
}

void cQorn::PlayInterfaceSound(const cString& soundName, float volume)
{
    if (soundManager)
        soundManager->PlaySound(soundName, volume);
}

// Inside the editor the designer works in the editor's window most of the time: only minimising the game
// stops its time there.
bool cQorn::IsWindowInFront() const
{
    const cWindow* window = cScreen::GetMainWindow();
    if (!window)
        return true;
    if (startedWithEditor)
        return !window->IsMinimised();
    return window->IsInFront() && !window->IsMinimised();
}

void cQorn::CreateSoundManager()
{
    DestroySoundManager();
    cAudioDevice* device = nullptr;
    if (soundOutput == kSoundSystem)
    {
        device = cSdlAudioDevice::Open();
    }
    else if (soundOutput == kSoundNull)
    {
        cNullAudioDevice* silent = QNEW cNullAudioDevice;
        silent->SetFollowsTime(true);
        device = silent;
    }
    soundManager = QNEW cSoundManager;
    soundManager->Create(device);
    soundManager->SetMusicVolume(musicVolume);
    soundManager->SetSfxVolume(sfxVolume);
}

void cQorn::DestroySoundManager()
{
    if (!soundManager)
        return;
    // The next sound manager starts where the player left the volumes.
    sfxVolume = soundManager->GetSfxVolume();
    musicVolume = soundManager->GetMusicVolume();
    delete soundManager;
    soundManager = nullptr;
}

// ---- Commands ----

void cQorn::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kQuit:
        quitRequested = true;
        return;
    case kScreenSize:
        // Typed by the player, not read from config.qsc: the player's choice replaces this run's.
        if (!readingConfiguration)
            overrideSize = false;
        screenWidth = call.Argument(0).IntegerValue();
        screenHeight = call.Argument(1).IntegerValue();
        if (renderer)
            renderer->Resize(screenWidth, screenHeight);
        FollowScreenSize();
        return;
    case kFullScreen:
        if (!readingConfiguration)
            overrideWindowed = false;
        windowed = call.Argument(0).value == 0.0f;
        return;
    case kCustomCursors:
        customCursors = call.Argument(0).value != 0.0f;
        return;
    case kFrameCap:
        // Beyond a thousand frames a second there is nothing left to hold back.
        frameCap = std::clamp(int32_t(call.Argument(0).value), 0, 1000);
        return;
    case kReset:
        // Reading the configuration is part of every reset: followed there, the line would reset
        // again and again. The graphics are made from the configuration right after it anyway.
        if (readingConfiguration)
        {
            Log("Cannot reset while the configuration is read. Its settings take effect when it has run.", 2);
            return;
        }
        Reset();
        return;
    case kHide:
        windowVisible = false;
        if (cWindow* window = cScreen::GetMainWindow())
            window->Hide();
        return;
    case kShow:
        windowVisible = true;
        if (cWindow* window = cScreen::GetMainWindow())
            window->Show();
        return;
    case kSfxVolume:
        sfxVolume = call.Argument(0).value;
        if (soundManager)
            soundManager->SetSfxVolume(sfxVolume);
        return;
    case kMusicVolume:
        musicVolume = call.Argument(0).value;
        if (soundManager)
            soundManager->SetMusicVolume(musicVolume);
        return;
    default:
        cModule::OnCommand(call);
        return;
    }
}

void cQorn::Reset()
{
    // The same wait as console input's, so that an application can keep a waiting job from waiting on it.
    WaitForPendingJobs();
    StopApplication();
    DestroySoundManager();
    DestroyGraphics();
    if (!windowed)
    {
        // A full-screen device gives the display mode back before it is made again.
        const bool wasWindowed = windowed;
        windowed = true;
        CreateGraphics();
        DestroyGraphics();
        windowed = wasWindowed;
    }
    LoadConfiguration();
    ApplyScreenOverride();
    CreateGraphics();
    CreateSoundManager();
    StartApplication();
}

// ---- The frame ----

bool cQorn::Tick()
{
    counter = clock->Counter();
    tick = clock->TickCount();
    double elapsed = useTickCount ? double(uint32_t(tick - lastTick)) / 1000.0
                                  : double(counter - lastCounter) / double(counterFrequency);
    if (elapsed < 0.0)
    {
        // A counter that runs backwards is not trusted again.
        elapsed = 0.0;
        useTickCount = true;
    }
    if (!IsWindowInFront())
        elapsed = 0.0;
    lastElapsed = float(elapsed);
    if (instanceGuard && instanceGuard->TakeRaiseRequest())
        BringToFront();
    if (resetPending)
    {
        interpreter->Execute("reset", this);
        resetPending = false;
        return false;
    }
    if (initialised)
    {
        RunWaitingEditorLines();
        if (IsDeviceUsable())
        {
            elapsed = BeginFrame(elapsed);
            lastElapsed = float(elapsed);
            Update(float(elapsed));
        }
        if (renderer)
        {
            // F12 arrives while the frame is drawn (the interface reads the keys then): the next one is kept.
            const bool capturing = screenshotPending;
            if (capturing)
                renderer->RequestCapture();
            renderer->RenderFrame(float(elapsed));
            if (capturing)
                SaveScreenshot();
        }
        // The in-memory device records every call; nobody reads the record of the engine's own.
        if (ownGraphicsSystem)
            ownGraphicsSystem->GetLog()->Clear();
        // The job thread's point in the tick: in turns, queued jobs run here until done or asleep.
        if (IsDeviceUsable())
            jobHandler->YieldIfBusy();
        if (soundManager)
            soundManager->Update(float(elapsed));
    }
    lastTick = tick;
    lastCounter = counter;
    return quitRequested;
}

bool cQorn::OnHotKey(int scanCode)
{
    if (scanCode != kScanF12)
        return false;
    RequestScreenshot();
    return true;
}

void cQorn::RequestScreenshot()
{
    screenshotPending = true;
}

void cQorn::SaveScreenshot()
{
    screenshotPending = false;
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> png;
    if (!renderer->TakeCapture(pixels, width, height) || !EncodePng(pixels.data(), width, height, png))
    {
        Log("Cannot take a screenshot: the frame could not be read.", 2);
        return;
    }
    CreateFolder(std::string(userPath.Text()) + "Screenshots");
    const cString folder = cString(UserFolder()) + "Screenshots\\";
    for (int number = 1; number <= 9999; ++number)
    {
        char fileName[32];
        std::snprintf(fileName, sizeof(fileName), "screenshot-%04d.png", number);
        cFS_File* file = fileSystem->Open(folder + fileName);
        const bool taken = fileSystem->Exists(file);
        fileSystem->Close(file);
        if (taken)
            continue;
        if (!fileSystem->Replace(folder + fileName, png.data(), int(png.size())))
            break;
        Log("Screenshot saved: " + userPath + "Screenshots/" + fileName);
        return;
    }
    Log("Cannot save the screenshot in " + userPath + "Screenshots.", 2);
}

void cQorn::PaceFrame()
{
    const int64_t now = clock->Counter();
    if (frameCap <= 0 || !pacing)
    {
        pacing = frameCap > 0;
        frameStart = now;
        return;
    }
    const int64_t frequency = clock->CounterFrequency();
    const int64_t next = frameStart + frequency / frameCap;
    if (now >= next)
    {
        frameStart = now;
        return;
    }
    clock->Sleep(uint32_t((next - now) * 1000 / frequency));
    frameStart = next;
}

void cQorn::BringToFront()
{
    windowVisible = true;
    if (cWindow* window = cScreen::GetMainWindow())
        window->BringToFront();
}

// ---- Shutdown ----

void cQorn::Shutdown()
{
    if (!initialised)
        return;
    RemoveChild(fileSystem);
    RemoveChild(interpreter);
    delete jobHandler;
    jobHandler = nullptr;
    StopApplication();
    DestroySoundManager();
    DestroyGraphics();
    delete interpreter;
    interpreter = nullptr;
    SetPlatformWarningReceiver(nullptr);
    console->SetHost(nullptr);
    console->Shutdown();
    delete console;
    console = nullptr;
    fileSystem->Shutdown();
    delete fileSystem;
    fileSystem = nullptr;
    TrackedFree(editorBuffer);
    editorBuffer = nullptr;
    shutDownDone = true;
    initialised = false;
}

// ---- Console host ----

void cQorn::WaitForPendingJobs()
{
    if (jobHandler)
        jobHandler->WaitUntilIdle(100);
}

cString cQorn::GetCurrentModuleName()
{
    if (!interpreter)
        return cString();
    const cModule* module = interpreter->GetCurrent();
    return module ? module->name : interpreter->GetRootModule()->name;
}

void cQorn::ExecuteInput(const cString& line)
{
    if (interpreter)
        interpreter->Execute(line, nullptr);
}

void cQorn::OnLinePrinted(const cString& composedLine)
{
    if (consoleMirror)
    {
        std::fprintf(consoleMirror, "%s\n", composedLine.Text());
        std::fflush(consoleMirror);
    }
    SendToEditor("consoleoutput", composedLine.Text(), composedLine.Length() + 1);
}

void cQorn::SendToEditor(const char* tag, const void* bytes, int count)
{
    if (!editorChannel || !tag || count < 0 || (count > 0 && !bytes))
        return;
    const int64_t size = int64_t(count) + kEditorTagBytes;
    bool warn = false;
    {
        std::lock_guard<std::mutex> guard(editorSendLock);
        if (!editorBuffer || !editorChannel->IsConnected())
            return;
        if (size > kEditorBufferSize)
        {
            // A cut tree or image would be misread: nothing goes. A console line that long is dropped
            // without a word, or the warning's own line would follow it.
            warn = std::strcmp(tag, "consoleoutput") != 0 && oversizedTags.insert(tag).second;
        }
        else
        {
            std::memset(editorBuffer, 0, size_t(kEditorTagBytes));
            std::memcpy(editorBuffer, tag, strnlen(tag, size_t(kEditorTagBytes) - 1));
            if (count > 0)
                std::memcpy(editorBuffer + kEditorTagBytes, bytes, size_t(count));
            editorChannel->Send(editorBuffer, size_t(size));
        }
    }
    // The warning is a console line that goes to the editor itself.
    if (warn)
        Log(cString::Format("Cannot send '%s' to the editor. %lld bytes exceed the transfer buffer.", tag,
                            static_cast<long long>(size)),
            2);
}

// ---- The editor's lines ----

void cQorn::PumpEditorLink()
{
    if (!editorChannel || !startedWithEditor)
        return;
    if (editorLinkUp && !editorChannel->IsConnected())
    {
        editorLinkUp = false;
        Log("Editor link closed.", 2);
    }
    if (!editorLinkUp)
    {
        if (!editorChannel->PollReconnect())
            return;
        editorLinkUp = true;
        SendToEditor("start", nullptr, 0);
    }
    std::vector<std::string> lines;
    const int dropped = editorChannel->TakeLines(lines);
    for (int line = 0; line < dropped; ++line)
        Log("Editor line too long.", 2);
    for (const std::string& line : lines)
    {
        if (!windowSystem)
        {
            OnEditorLine(line.c_str());
            continue;
        }
        WindowMessage message = MakeWindowMessage(eWindowMessage::CopyData);
        message.data = line;
        windowSystem->PostMessage(message);
    }
}

bool cQorn::MayRunEditorLines() const
{
    return !jobHandler || !jobHandler->HasPendingJobs();
}

void cQorn::OnEditorLine(const cString& line)
{
    if (waitingEditorLines.empty() && MayRunEditorLines())
    {
        if (interpreter)
            interpreter->Execute(line, nullptr);
        return;
    }
    waitingEditorLines.push_back(line);
}

void cQorn::RunWaitingEditorLines()
{
    while (!waitingEditorLines.empty() && MayRunEditorLines())
    {
        const cString line = waitingEditorLines.front();
        waitingEditorLines.pop_front();
        interpreter->Execute(line, nullptr);
    }
}
