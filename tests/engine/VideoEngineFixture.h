// A started engine on the null window and device, printing into a list of lines.
#pragma once

#include "engine/cQorn.h"
#include "platform/MessageBox.h"
#include "platform/cClock.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Engine subclass that counts application starts and stops, keeps the seconds handed to each
// Update and keeps every printed line, so tests can check what the engine did.
class cRecordingEngine : public cQorn
{
public:
    cRecordingEngine()
    {
        name = "Game";
        className = "GAME";
        applicationName = "Vexmoor";
    }
    void InitApplication() override { ++applicationStarts; }
    void ShutdownApplication() override { ++applicationStops; }
    void Update(float seconds) override { updates.push_back(seconds); }
    void OnLinePrinted(const cString& composed) override
    {
        // The base handler runs first, so the engine still handles the line as usual; only then is
        // the text recorded for Printed.
        cQorn::OnLinePrinted(composed);
        lines.push_back(composed.Text());
    }

    int applicationStarts = 0;
    int applicationStops = 0;
    std::vector<float> updates;
    std::vector<std::string> lines;
};

class VideoEngineTest : public ::testing::Test
{
protected:
    // Each test gets its own folder, named by process id and test name, so parallel runs never
    // share files. Any leftover folder is removed first. XDG_DATA_HOME is pointed inside it, so
    // the engine's user folder is made there and not in the real home.
    VideoEngineTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-video-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        // The old presenter is saved so the destructor can put it back; message boxes are then
        // recorded instead of shown.
        previousPresenter = SetMessageBoxPresenter(&RecordBox);
        Boxes().clear();
        // The clock, window system and graphics system are set before any test calls Initialise,
        // which uses them.
        engine.SetClock(&clock);
        engine.SetWindowSystem(&windows);
        engine.SetGraphicsSystem(&graphics);
    }
    ~VideoEngineTest() override
    {
        // Shutdown runs while the recording presenter and the temporary folder are still in place;
        // the folder goes last.
        engine.Shutdown();
        SetMessageBoxPresenter(previousPresenter);
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    static std::vector<std::string>& Boxes()
    {
        // A function-local static, because RecordBox is a plain function pointer with no test
        // object to reach; the constructor clears it for each test.
        static std::vector<std::string> boxes;
        return boxes;
    }
    static void RecordBox(const char* caption, const char* text)
    {
        Boxes().push_back(std::string(caption) + " " + text);
    }

    bool Printed(const std::string& line) const
    {
        return std::find(engine.lines.begin(), engine.lines.end(), line) != engine.lines.end();
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    MessageBoxPresenter previousPresenter = nullptr;
    cManualClock clock;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    // Declared last, so the engine is destroyed before the clock and the systems it was given
    // pointers to.
    cRecordingEngine engine;
};
