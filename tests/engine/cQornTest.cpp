// Tests of the engine object: start-up, configuration, commands, the measured tick, reset and the job thread.
#include "engine/cQorn.h"
#include "platform/PlatformLog.h"
#include "platform/audio/cAudioDevice.h"
#include "platform/audio/cSoundBuffer.h"
#include "platform/cClock.h"
#include "sound/cSoundManager.h"
#include "tests/script/WatchedFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Like the video fixture's engine, but IsWindowInFront reads the inFront flag, so tests decide
// whether time passes.
class cTestEngine : public cQorn
{
public:
    cTestEngine()
    {
        name = "Game";
        className = "GAME";
        applicationName = "Vexmoor";
    }
    void InitApplication() override { ++applicationStarts; }
    void ShutdownApplication() override { ++applicationStops; }
    void Update(float seconds) override { updates.push_back(seconds); }
    bool IsWindowInFront() const override { return inFront; }
    void OnLinePrinted(const cString& composed) override
    {
        cQorn::OnLinePrinted(composed);
        lines.push_back(composed.Text());
    }

    int applicationStarts = 0;
    int applicationStops = 0;
    bool inFront = true;
    std::vector<float> updates;
    std::vector<std::string> lines;
};

// Runs a job by sleeping for its id in milliseconds, then records that it ran and how many of
// its jobs were pending when it started.
class cSlowWorker : public cWorker
{
public:
    void DoJob(cJob& job) override
    {
        // pendingJobs is read before the sleep, so it still counts this job; job.id is used as the
        // sleep in milliseconds.
        pendingAtStart.push_back(pendingJobs);
        std::this_thread::sleep_for(std::chrono::milliseconds(job.id));
        // The tests expect only the first word of the queued text here: "LoadWorld first" records
        // "LoadWorld".
        done.push_back(job.word.Text());
    }
    std::vector<std::string> done;
    std::vector<int> pendingAtStart;
};

class EngineTest : public ::testing::Test
{
protected:
    // Same folder set-up as the video fixture, but only a clock is given: no window or graphics
    // system is set here.
    EngineTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-engine-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        engine.SetClock(&clock);
    }
    ~EngineTest() override
    {
        engine.Shutdown();
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }
    // Writes config.qsc in the user folder under XDG_DATA_HOME. It is binary, so the "\r\n" line
    // ends stay as written.
    void WriteConfig(const std::string& text)
    {
        std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor");
        std::ofstream(folder / "xdg/Tessaverde/Vexmoor/config.qsc", std::ios::binary) << text;
    }
    bool Printed(const std::string& line) const
    {
        return std::find(engine.lines.begin(), engine.lines.end(), line) != engine.lines.end();
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    cTestEngine engine;
};
} // namespace

TEST_F(EngineTest, StartUpCreatesTheSubsystemsAndTheUserFolderInOrder)
{
    engine.Initialise();
    ASSERT_TRUE(engine.IsInitialised());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "xdg/Tessaverde/Vexmoor"));
    EXPECT_EQ(engine.GetUserPath(), cString((folder / "xdg/Tessaverde/Vexmoor/").c_str()));
    EXPECT_EQ(engine.FindChild("FileSystem"), engine.GetFileSystem());
    EXPECT_EQ(engine.FindChild("Interpreter"), engine.GetInterpreter());
    EXPECT_EQ(engine.applicationStarts, 1);
    // What the console ring kept, newest last.
    std::vector<std::string> ring;
    // Higher indices hold older lines, so reading from 40 down to 1 lists the ring oldest first;
    // empty slots are skipped.
    for (int k = 40; k >= 1; --k)
    {
        const ConsoleLine& line = engine.GetConsole()->GetLine(k);
        if (!line.text.IsEmpty())
            ring.push_back(
                cConsole::ComposeLine(line.text, line.level, line.moduleName, line.moduleClass).Text());
    }
    const std::vector<std::string> expectedTail = {"Qorn: Config loaded.",
                                                   "Renderer[RENDERER]: Creating DirectX 9 renderer...",
                                                   "Renderer[RENDERER]: MaxTextureSize: 4096",
                                                   "Renderer[RENDERER]: MaxTextureBlendStages: 8",
                                                   "Renderer[RENDERER]: Initialized.",
                                                   " ",
                                                   "Screen[SCREEN]: Creating DirectX 9 device...",
                                                   "Screen[SCREEN]: Fullscreen 1920X1200.",
                                                   "Screen[SCREEN]: Trying backbuffer format ARGB32...",
                                                   "Screen[SCREEN]: Device successfully created.",
                                                   " ",
                                                   "ResourceManager[RESOURCEMANAGER]: Initialized.",
                                                   "Renderer[RENDERER]: Device initialized.",
                                                   " ",
                                                   "Qorn: Initialization completed.",
                                                   " ",
                                                   "Qorn: Initializing application...",
                                                   "Qorn: Application initialized.",
                                                   "----------------------------------------------------- ",
                                                   " "};
    ASSERT_GE(ring.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(ring.end() - long(expectedTail.size()), ring.end()), expectedTail);
    // These fixed positions rely on the whole start-up fitting in the 40 lines read.
    EXPECT_EQ(ring[0].rfind("Qorn Engine [", 0), 0u);
    EXPECT_EQ(ring[1], "Application: Vexmoor");
    EXPECT_EQ(ring[5], "Qorn: Initializing...");
    // With no config file, "Config loaded." is still printed but "Config file found" is not.
    EXPECT_FALSE(Printed("Qorn: Config file found. Loading..."));
}

TEST_F(EngineTest, TheConfigurationRunsAtStartUpAndSetsTheEngine)
{
    WriteConfig(
        "screensize 800 600\r\nfullscreen 0\r\nSFXVolume 0.5\r\nMusicVolume 0.25\r\ncustomcursors 0\r\n");
    engine.Initialise();
    EXPECT_TRUE(Printed("Qorn: Config file found. Loading..."));
    EXPECT_EQ(engine.screenWidth, 800);
    EXPECT_EQ(engine.screenHeight, 600);
    EXPECT_TRUE(engine.windowed);
    EXPECT_EQ(engine.sfxVolume, 0.5f);
    EXPECT_EQ(engine.musicVolume, 0.25f);
    EXPECT_FALSE(engine.customCursors);
}

TEST_F(EngineTest, AConfigurationThatIsANamedPipeCountsAsMissing)
{
    std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor");
    // A named pipe at the config path: opening it to read would block until a writer came.
    cWatchedFifo pipe(folder / "xdg/Tessaverde/Vexmoor/config.qsc");
    ASSERT_TRUE(pipe.IsMade());
    engine.Initialise();
    EXPECT_FALSE(pipe.Stop()) << "the start-up waited for a writer";
    EXPECT_TRUE(engine.IsInitialised());
    EXPECT_FALSE(Printed("Qorn: Config file found. Loading..."));
    // The pipe is passed over as if no file were there, and start-up finishes as usual.
    EXPECT_TRUE(Printed("Qorn: Config loaded."));
}

TEST_F(EngineTest, ConfigurationNumbersAreReadAsDecimalsOnly)
{
    // Traced: "nanny" gives 0, so fullscreen 0 makes the engine windowed; "0x320" stops at the x
    // and gives 0; "600.5" stops at the dot and gives 600.
    WriteConfig("fullscreen nanny\r\nscreensize 0x320 600.5\r\n");
    engine.Initialise();
    EXPECT_TRUE(engine.windowed) << "a word reads as 0";
    EXPECT_EQ(engine.screenWidth, 0) << "a hexadecimal prefix ends the number after its 0";
    EXPECT_EQ(engine.screenHeight, 600);
}

TEST_F(EngineTest, TheTickMeasuresTimeAndDistrustsACounterThatRunsBackwards)
{
    engine.Initialise();
    clock.Advance(0.25);
    EXPECT_FALSE(engine.Tick());
    ASSERT_EQ(engine.updates.size(), 1u);
    EXPECT_NEAR(engine.updates[0], 0.25f, 1e-6f);

    // The counter steps back 500000 while the tick count moves on 40: the tick gives 0 and
    // switches to the tick count.
    clock.StepCounter(-500000);
    clock.StepTickCount(40);
    engine.Tick();
    EXPECT_EQ(engine.updates[1], 0.0f);
    EXPECT_TRUE(engine.useTickCount);
    // From now on the tick count measures, whatever the counter does.
    clock.StepCounter(9000000);
    // The tick count is read in milliseconds: 125 gives 0.125 s, and the counter's jump of 9000000
    // is ignored.
    clock.StepTickCount(125);
    engine.Tick();
    EXPECT_NEAR(engine.updates[2], 0.125f, 1e-6f);

    engine.inFront = false;
    clock.Advance(1.0);
    engine.Tick();
    EXPECT_EQ(engine.updates[3], 0.0f) << "no time passes while the window is minimised or behind";
    EXPECT_EQ(engine.updates.size(), 4u) << "the frame still runs";
}

TEST_F(EngineTest, AFrameCapSleepsOutTheRestOfEachFrameAndNeverCatchesUp)
{
    WriteConfig("framecap 50\r\n");
    engine.Initialise();
    EXPECT_EQ(engine.frameCap, 50);
    // paced adds the frame's work to the manual clock, then returns how far PaceFrame moved it, in
    // seconds. That is the sleep.
    const auto paced = [this](double work)
    {
        clock.Advance(work);
        const int64_t before = clock.Counter();
        engine.PaceFrame();
        return double(clock.Counter() - before) / double(clock.CounterFrequency());
    };
    EXPECT_EQ(paced(0.0), 0.0) << "the first frame starts the count";
    // At 50 frames a second each frame has 20 ms: 20 - 5 = 15 ms of sleep.
    EXPECT_NEAR(paced(0.005), 0.015, 1e-9) << "5 ms of work, 15 ms of sleep: 50 frames a second";
    EXPECT_NEAR(paced(0.0), 0.020, 1e-9);
    // 30 ms of work is already over 20, so there is no sleep; the extra 10 ms is not taken from
    // the next frame.
    EXPECT_EQ(paced(0.030), 0.0) << "a late frame sleeps not at all";
    EXPECT_NEAR(paced(0.010), 0.010, 1e-9) << "and the next is measured from its end, not made up";

    engine.GetInterpreter()->Execute("framecap 0");
    EXPECT_EQ(paced(0.001), 0.0) << "no cap, no sleep";
    engine.GetInterpreter()->Execute("framecap -5");
    // A negative cap is stored as 0, meaning no cap.
    EXPECT_EQ(engine.frameCap, 0);
}

TEST_F(EngineTest, AScreenOverrideHoldsForTheRunWhileConfigQscKeepsItsOwnUntilThePlayerChooses)
{
    WriteConfig("screensize 1024 768\r\nfullscreen 1\r\n");
    engine.SetScreenOverride(true, 800, 600);
    engine.Initialise();
    const auto configured = [this]
    {
        int32_t width = 0;
        int32_t height = 0;
        bool isWindowed = false;
        // GetConfiguredScreen gives what config.qsc holds, not what this run uses.
        engine.GetConfiguredScreen(width, height, isWindowed);
        return std::to_string(width) + "x" + std::to_string(height) + (isWindowed ? " windowed" : " full");
    };
    EXPECT_TRUE(engine.windowed);
    EXPECT_EQ(engine.screenWidth, 800);
    EXPECT_EQ(engine.screenHeight, 600);
    EXPECT_EQ(configured(), "1024x768 full");
    EXPECT_TRUE(Printed("Qorn: This run: windowed, 800 x 600 (config.qsc keeps its own)."));

    // A reset reads config.qsc again and the run's settings still replace it.
    engine.GetInterpreter()->Execute("reset");
    EXPECT_TRUE(engine.windowed);
    EXPECT_EQ(engine.screenWidth, 800);
    EXPECT_EQ(configured(), "1024x768 full");

    // A line the player types is the player's choice: it holds and is what config.qsc gets.
    engine.GetInterpreter()->Execute("screensize 640 480");
    // The typed size replaces the configured one, while windowed still comes from the run's
    // override.
    EXPECT_EQ(configured(), "640x480 full") << "the window still comes from the run";
    engine.GetInterpreter()->Execute("fullscreen 1");
    EXPECT_EQ(configured(), "640x480 full");
    EXPECT_FALSE(engine.windowed);
}

TEST_F(EngineTest, QuitEndsTheLoopAfterTheCurrentTick)
{
    engine.Initialise();
    EXPECT_FALSE(engine.Tick());
    engine.GetInterpreter()->Execute("quit");
    // The tick that sees the quit still returns true, so the loop ends after it.
    EXPECT_TRUE(engine.Tick());
}

TEST_F(EngineTest, AResetWaitsForQueuedJobsAndReadsTheConfigurationAgain)
{
    engine.Initialise();
    // The config is written after start-up, so width 640 can only come from the reset reading it
    // again.
    WriteConfig("screensize 640 480\r\n");
    cSlowWorker worker;
    // 200 ms of sleep: the reset must block until this job is done, or done would still be empty.
    engine.GetJobHandler()->Queue(&worker, 200, "LoadWorld first");
    engine.GetInterpreter()->Execute("reset");
    EXPECT_EQ(worker.done, (std::vector<std::string>{"LoadWorld"}));
    EXPECT_EQ(worker.pendingJobs, 0);
    EXPECT_EQ(engine.applicationStops, 1);
    EXPECT_EQ(engine.applicationStarts, 2);
    EXPECT_EQ(engine.screenWidth, 640);

    // A pending reset runs at the start of the next tick instead of a frame.
    engine.resetPending = true;
    const size_t updatesBefore = engine.updates.size();
    EXPECT_FALSE(engine.Tick());
    EXPECT_FALSE(engine.resetPending);
    EXPECT_EQ(engine.applicationStarts, 3);
    // No update ran: the reset took the place of the frame.
    EXPECT_EQ(engine.updates.size(), updatesBefore);
}

TEST_F(EngineTest, AResetInTheConfigurationIsNotFollowedWhileItIsRead)
{
    const std::string refused = "Game[GAME]: Warning: Cannot reset while the configuration is read. Its "
                                "settings take effect when it has run.";
    WriteConfig("screensize 640 480\r\nreset\r\nfullscreen 0\r\n");
    engine.Initialise();
    ASSERT_TRUE(engine.IsInitialised());
    // The reset line inside the config is refused once, with a warning, and nothing is stopped or
    // started again.
    EXPECT_EQ(std::count(engine.lines.begin(), engine.lines.end(), refused), 1);
    EXPECT_EQ(engine.applicationStarts, 1);
    EXPECT_EQ(engine.applicationStops, 0);
    EXPECT_EQ(engine.screenWidth, 640);
    EXPECT_TRUE(engine.windowed) << "the lines after the reset still run";

    // A reset asked for elsewhere reads the configuration again and still ignores the one inside.
    engine.GetInterpreter()->Execute("reset");
    // The second read of the config refuses its reset again, so the warning now appears twice.
    EXPECT_EQ(std::count(engine.lines.begin(), engine.lines.end(), refused), 2);
    EXPECT_EQ(engine.applicationStarts, 2);
    EXPECT_EQ(engine.applicationStops, 1);
}

TEST_F(EngineTest, JobsRunOneAfterAnotherInQueueOrder)
{
    engine.Initialise();
    cSlowWorker worker;
    cJobHandler* jobs = engine.GetJobHandler();
    // The 0 ms job is queued behind the 50 ms one and still runs second, so order follows the
    // queue, not job length.
    jobs->Queue(&worker, 50, "LoadWorld a");
    jobs->Queue(&worker, 0, "LoadWorldSave b");
    EXPECT_EQ(worker.pendingJobs, 2);
    EXPECT_TRUE(jobs->HasPendingJobs());
    jobs->WaitUntilIdle(1);
    // {2, 1}: the count drops only as each job ends, so the second job still sees itself pending.
    EXPECT_EQ(worker.pendingAtStart, (std::vector<int>{2, 1}));
    EXPECT_EQ(worker.pendingJobs, 0);
    EXPECT_EQ(worker.done, (std::vector<std::string>{"LoadWorld", "LoadWorldSave"}));
}

TEST_F(EngineTest, TypedInputWaitsForTheJobQueue)
{
    engine.Initialise();
    cSlowWorker worker;
    engine.GetJobHandler()->Queue(&worker, 150, "LoadWorld slow");
    cConsole* console = engine.GetConsole();
    console->SetInputEnabled(true);
    for (char c : std::string("echo typed"))
        console->OnKey(c);
    // Key 13 ends the line. OnKey returns only after the 150 ms job, as the done count shows.
    console->OnKey(13);
    EXPECT_EQ(worker.done.size(), 1u) << "the line ran only after the job";
    // The typed line is echoed with the "*Game>" prompt before its output.
    EXPECT_TRUE(Printed("*Game>echo typed"));
    EXPECT_TRUE(Printed("typed"));
}

TEST_F(EngineTest, WarningsOfThePlatformReachTheConsoleWhileTheEngineRuns)
{
    engine.Initialise();
    PlatformWarning("RenderDevice", "Cannot do the texture-stage operation 'premodulate' (17).");
    EXPECT_TRUE(Printed("RenderDevice: Warning: Cannot do the texture-stage operation 'premodulate' (17)."));
    engine.Shutdown();
    // Each call returns the receiver it replaces: the first gives what shutdown left, the second
    // the nullptr just set. Equal means shutdown left nullptr.
    const PlatformWarningReceiver afterShutdown = SetPlatformWarningReceiver(nullptr);
    EXPECT_EQ(afterShutdown, SetPlatformWarningReceiver(nullptr))
        << "standard error again once the console is gone";
}

TEST_F(EngineTest, ShutdownTearsEverythingDown)
{
    engine.Initialise();
    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_TRUE(engine.shutDownDone);
    EXPECT_EQ(engine.applicationStops, 1);
    // The engine keeps no children, and the global console, interpreter and file-system pointers
    // are cleared.
    EXPECT_EQ(engine.children.Count(), 0);
    EXPECT_EQ(cConsole::Get(), nullptr);
    EXPECT_EQ(cInterpreter::Get(), nullptr);
    EXPECT_EQ(cFileSystem::Get(), nullptr);
    EXPECT_EQ(engine.GetSoundManager(), nullptr);
}

TEST_F(EngineTest, TheSoundManagerTakesTheVolumesAndKeepsThemAcrossAReset)
{
    WriteConfig("SFXVolume 0.5\r\nMusicVolume 0.25\r\n");
    engine.Initialise();
    cSoundManager* sound = engine.GetSoundManager();
    ASSERT_NE(sound, nullptr);
    // The default sound output has a device even without audio hardware.
    EXPECT_TRUE(sound->HasDevice()) << "a device without hardware by default";
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.25f);
    EXPECT_FALSE(Printed("Warning! No sound device!"));

    engine.GetInterpreter()->Execute("SFXVolume 0.75");
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.75f);
    // The options menu sets the manager directly; a reset keeps what it holds.
    sound->SetMusicVolume(0.4f);
    WriteConfig("");
    engine.GetInterpreter()->Execute("reset");
    ASSERT_NE(engine.GetSoundManager(), nullptr);
    EXPECT_FLOAT_EQ(engine.GetSoundManager()->GetSfxVolume(), 0.75f);
    EXPECT_FLOAT_EQ(engine.GetSoundManager()->GetMusicVolume(), 0.4f);
    // The reset copies the manager's volume back into the engine's field.
    EXPECT_FLOAT_EQ(engine.musicVolume, 0.4f);
}

TEST_F(EngineTest, TheTickPlaysTheSoundOnForTheElapsedTime)
{
    engine.Initialise();
    cSoundBuffer* buffer = engine.GetSoundManager()->GetDevice()->CreateBuffer(1, 44100 * 2);
    buffer->Play(true);
    clock.Advance(0.25);
    engine.Tick();
    // 0.25 s at 44100 is 11025, scaled by the same 2 as the buffer's size.
    EXPECT_EQ(buffer->GetPlayCursor(), 11025u * 2u);
    engine.inFront = false;
    clock.Advance(0.25);
    engine.Tick();
    // A tick with the window behind moves the cursor by nothing.
    EXPECT_EQ(buffer->GetPlayCursor(), 11025u * 2u) << "no time passes behind other windows";
    delete buffer;
}

TEST_F(EngineTest, WithoutASoundDeviceTheEngineWarnsAndGoesOn)
{
    // SDL cannot open audio with an unknown driver, so the system sound output fails. The variable
    // is unset right after start-up so later tests are not affected.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine.SetSoundOutput(cQorn::kSoundSystem);
    engine.Initialise();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(engine.IsInitialised());
    EXPECT_TRUE(Printed("Warning! No sound device!"));
    ASSERT_NE(engine.GetSoundManager(), nullptr);
    EXPECT_FALSE(engine.GetSoundManager()->HasDevice());
    clock.Advance(0.1);
    // Without a device, ticks and volume commands still work and the application still starts.
    EXPECT_FALSE(engine.Tick());
    engine.GetInterpreter()->Execute("MusicVolume 0.5");
    EXPECT_FLOAT_EQ(engine.GetSoundManager()->GetMusicVolume(), 0.5f);
    EXPECT_TRUE(Printed("Qorn: Application initialized."));
}
