// cQorn: the engine object, root of the module tree, owner of every subsystem, its start-up, tick, reset and
// shutdown.
#pragma once

#include "base/cConsole.h"
#include "base/cConsoleHost.h"
#include "graphics/cEditorLink.h"
#include "graphics/cScreenHost.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"
#include "script/cJobHandler.h"
#include "script/cModule.h"
#include "script/cWorker.h"
#include "ui/cInterfaceHost.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <string>

class cClock;
class cEditorChannel;
class cGraphicsSystem;
class cInterface;
class cInstanceGuard;
class cSoundManager;
class cNullGraphicsSystem;
class cNullWindowSystem;
class cRenderDevice;
class cRenderer;
class cScreen;
class cWindowSystem;

class cQorn : public cModule,
              public cWorker,
              public cConsoleHost,
              public cScreenHost,
              public cEditorLink,
              public cInterfaceHost
{
public:
    enum eEngineCommand
    {
        kQuit = 101,
        kScreenSize = 102,
        kFullScreen = 103,
        kReset = 104,
        kHide = 105,
        kShow = 106,
        kSfxVolume = 107,
        kMusicVolume = 108,
        kCustomCursors = 109,
        kFrameCap = 110,
    };

    cQorn();
    ~cQorn() override;

    // The one engine object, or null.
    static cQorn* Get() { return current; }

    void OnCommand(cCommand& call) override;
    // Builds its modules; called at the end of start-up and after every reset.
    virtual void InitApplication() {}
    // Called before a reset and at shutdown.
    virtual void ShutdownApplication() {}
    // Once per tick while the device is usable, before Update: the frame's length in seconds, which Update,
    // the frame's drawing and the sound then take. The application may hold its frames to a fixed grid.
    virtual double BeginFrame(double measured) { return measured; }
    // Once per tick while the device is usable.
    virtual void Update(float seconds) {}
    virtual void RequestQuit() { quitRequested = true; }
    virtual void RegisterEngineCommands();

    void Initialise();
    // One frame; returns the quit flag.
    bool Tick();
    void Shutdown();
    // With a frame cap, sleeps out what is left of the frame's share of a second on the engine's clock
    // (a frame that ran late starts the next at once); without one, returns at once. The program's loop
    // calls it after each tick.
    void PaceFrame();
    void CreateGraphics();
    void DestroyGraphics();
    // Sends a tagged message to the external editor; nothing happens when none is linked. The tag and
    // the bytes go into the transfer buffer (the tag at 0, the bytes at 64) and leave as one message. A
    // message larger than the buffer is refused whole, with one warning per tag. Any thread.
    void SendToEditor(const char* tag, const void* bytes, int count) override;

    // The external editor. A program that may run inside the editor gives its link before Initialise
    // (not owned); without one there is no editor. Start-up connects once: an editor found then makes
    // this an editor-mode run for its whole life (the window is windowed, time passes while the window is
    // not minimised, the application starts in its editor mode), and a link lost later is tried again
    // once a second, greeted with "start" when it is back.
    void SetEditorChannel(cEditorChannel* channel) { editorChannel = channel; }
    bool IsStartedWithEditor() const { return startedWithEditor; }
    // The message loop's pass for the link (main thread, before the window messages): notices a closed
    // link, tries to reconnect, and posts the lines the editor sent as copy-data messages.
    void PumpEditorLink();
    // A script line from the editor, as the window procedure receives it: run at once when
    // MayRunEditorLines allows and no older line waits, otherwise kept and run, in order, at the start
    // of the ticks that allow it. A line that queues a job makes the lines after it wait for that job.
    void OnEditorLine(const cString& line);
    // The editor's lines move the interpreter's current module, which a queued job (a world load) also
    // moves: they run only while no job is queued. Applications add states of their own.
    virtual bool MayRunEditorLines() const;
    int GetWaitingEditorLineCount() const { return int(waitingEditorLines.size()); }

    // Set-up before Initialise: the clock the tick measures with (the system clock by default),
    // the guard against a second running copy (none by default), and a stream that mirrors
    // every console line (none by default).
    void SetClock(cClock* clock);
    void SetInstanceGuard(cInstanceGuard* guard) { instanceGuard = guard; }
    void SetConsoleMirror(std::FILE* stream) { consoleMirror = stream; }
    // Repeatable runs: the job thread runs in turns on the engine's clock, given at one point of
    // each tick (after the frame, before the sound); off by default (the game's free job thread).
    void SetJobsInTurns(bool inTurns) { jobsInTurns = inTurns; }
    // The clock every tick is measured with; the millisecond tick count seeds random generators.
    cClock* GetClock() const { return clock; }
    // Where sound goes: nowhere, a device without hardware that plays along with the ticks (the
    // default, for headless programs and tests), or the system's output (the game itself).
    enum eSoundOutput
    {
        kSoundNone,
        kSoundNull,
        kSoundSystem,
    };
    void SetSoundOutput(eSoundOutput output) { soundOutput = output; }
    // The platform's windows and graphics (not owned); without them the engine makes windows and
    // devices that live in memory only, as the headless console and the tests need.
    void SetWindowSystem(cWindowSystem* windows) { windowSystem = windows; }
    void SetGraphicsSystem(cGraphicsSystem* graphics) { graphicsSystem = graphics; }
    // Whether anyone sees the frames (true unless told otherwise, or while the engine's own null device
    // draws): a headless run leaves skinned vertices where they are, though every bone still moves.
    void SetFramesSeen(bool seen) { framesSeen = seen; }
    // Screen settings for this run only (the program's --windowed and --size), given before Initialise:
    // they replace config.qsc's lines after every reading of it, while what the program writes back keeps
    // config.qsc's own until the player chooses a mode (a width of 0 leaves the size alone).
    void SetScreenOverride(bool windowedRun, int32_t width, int32_t height);
    // The player chose a mode (the options, Alt+Enter, a typed line): it holds from now on and is stored.
    void DropScreenOverride();
    // The screen settings config.qsc holds: the running ones unless this run overrides them.
    void GetConfiguredScreen(int32_t& width, int32_t& height, bool& isWindowed) const;

    cConsole* GetConsole() const { return console; }
    cInterpreter* GetInterpreter() const { return interpreter; }
    cFileSystem* GetFileSystem() const { return fileSystem; }
    cJobHandler* GetJobHandler() const { return jobHandler; }
    cSoundManager* GetSoundManager() const { return soundManager; }
    // The per-user folder as a logical path and as a disk path.
    static const char* UserFolder() { return "@Tessaverde\\Vexmoor\\"; }
    const cString& GetUserPath() const { return userPath; }
    bool IsInitialised() const { return initialised; }
    bool IsQuitRequested() const { return quitRequested; }
    // Non-zero once the window or the device could not be made: the program ends with it.
    int GetExitCode() const { return exitCode; }
    cWindowSystem* GetWindowSystem() const { return windowSystem; }
    cGraphicsSystem* GetGraphicsSystem() const { return graphicsSystem; }
    cRenderer* GetRenderer() const { return renderer; }
    cScreen* GetScreen() const;
    cRenderDevice* GetDevice() const;
    // The system interface layer, which receives the mouse and the keyboard; null without graphics.
    cInterface* GetInterface() const { return systemInterface; }
    // Whether the per-tick update may run: the renderer holds its back buffer (always when there
    // is no renderer at all).
    bool IsDeviceUsable() const;
    // Whether time passes for the application: the main window is in front and not minimised
    // (always when there is no window).
    virtual bool IsWindowInFront() const;
    float GetLastElapsed() const { return lastElapsed; }

    // cConsoleHost
    void WaitForPendingJobs() override;
    cString GetCurrentModuleName() override;
    void ExecuteInput(const cString& line) override;
    void OnLinePrinted(const cString& composedLine) override;

    // cScreenHost
    bool IsWindowVisible() const override { return windowVisible; }
    bool IsEditorPresent() const override { return startedWithEditor; }
    void OnWindowDestroyed() override;

    // cInterfaceHost
    bool UsesCustomCursors() const override { return customCursors; }
    void PlayInterfaceSound(const cString& soundName, float volume) override;
    // F12 saves a screenshot.
    bool OnHotKey(int scanCode) override;

    static constexpr int kScanF12 = 88;
    // The frame drawn at the next tick goes into the user folder's "Screenshots" as the first free
    // "screenshot-NNNN.png"; its path is logged when it is written.
    void RequestScreenshot();

    bool shutDownDone = false;
    bool quitRequested = false;
    bool graphicsCreated = false;
    cFileSystem* fileSystem = nullptr;
    cConsole* console = nullptr;
    cJobHandler* jobHandler = nullptr;
    cInterpreter* interpreter = nullptr;
    int64_t lastCounter = 0;
    int64_t counter = 0;
    uint32_t lastTick = 0;
    uint32_t tick = 0;
    bool useTickCount = false;
    int64_t counterFrequency = 1;
    cString applicationName = "Qorn";
    cSoundManager* soundManager = nullptr;
    bool windowVisible = true;
    uint8_t* editorBuffer = nullptr;
    uint32_t randomSeed = 0;
    float sfxVolume = 1.0f;
    float musicVolume = 0.8f;
    bool windowed = false;
    bool framesSeen = true;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool customCursors = true;
    // Frames per second the loop is held to; 0 (the default) runs it as fast as the device presents.
    int32_t frameCap = 0;
    bool resetPending = false;
    bool initialised = false;

protected:
    static constexpr int kEditorBufferSize = kEditorTransferBytes;

    void RunWaitingEditorLines();

    void PrintBanner();
    void CreateUserFolder();
    void LoadConfiguration();
    // After config.qsc ran: keeps its screen lines and puts this run's override in their place.
    void ApplyScreenOverride();
    void CreateSoundManager();
    void DestroySoundManager();
    void CreateInterface();
    // The interface measures the mouse in the screen's client pixels.
    void FollowScreenSize();
    void Reset();
    // The application's start-up, only once there is a device to draw with (a program that cannot
    // show its window ends instead), and its shutdown, only after it started.
    void StartApplication();
    void StopApplication();
    void PrintQorn(const char* text);
    // Another start of the program asked this one to show its window in front.
    void BringToFront();
    // Writes the frame the renderer kept for a screenshot, if any.
    void SaveScreenshot();

private:
    static inline cQorn* current = nullptr;

    cClock* clock = nullptr;
    cClock* ownClock = nullptr;
    cInstanceGuard* instanceGuard = nullptr;
    std::FILE* consoleMirror = nullptr;
    bool jobsInTurns = false;
    bool applicationStarted = false;
    eSoundOutput soundOutput = kSoundNull;
    cWindowSystem* windowSystem = nullptr;
    cNullWindowSystem* ownWindowSystem = nullptr;
    cGraphicsSystem* graphicsSystem = nullptr;
    cNullGraphicsSystem* ownGraphicsSystem = nullptr;
    cRenderer* renderer = nullptr;
    cInterface* systemInterface = nullptr;
    cString userPath;
    float lastElapsed = 0.0f;
    // While config.qsc runs, at start-up or in a reset.
    bool readingConfiguration = false;
    int exitCode = 0;
    bool screenshotPending = false;
    // When the frame being paced began, on the clock's counter, once pacing has begun.
    int64_t frameStart = 0;
    bool pacing = false;
    // This run's screen settings and config.qsc's, which they replace while they hold.
    bool overrideWindowed = false;
    bool overrideSize = false;
    int32_t overrideWidth = 0;
    int32_t overrideHeight = 0;
    int32_t configuredWidth = 0;
    int32_t configuredHeight = 0;
    bool configuredWindowed = false;

    cEditorChannel* editorChannel = nullptr;
    bool startedWithEditor = false;
    // The link as the main thread last saw it.
    bool editorLinkUp = false;
    // The transfer buffer and the link are used by one sender at a time.
    std::mutex editorSendLock;
    std::set<std::string> oversizedTags;
    std::deque<cString> waitingEditorLines;
};
