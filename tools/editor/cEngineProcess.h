// cEngineProcess: the game the editor starts: launched in the editor's folder, reaped, ended on request.
#pragma once

#include <string>
#include <sys/types.h>

// The child inherits the editor's working folder and environment, so both agree on the data folder and
// therefore on the link's name. Reaping never blocks: Poll() is called once a frame.
class cEngineProcess
{
public:
    cEngineProcess() = default;
    ~cEngineProcess();
    cEngineProcess(const cEngineProcess&) = delete;
    cEngineProcess& operator=(const cEngineProcess&) = delete;

    // Starts the program; false when it could not be forked. A program that cannot be executed ends
    // at once with 127.
    bool Start(const std::string& program);
    // Reaps the child if it ended; true while it runs.
    bool Poll();
    bool IsRunning() const { return child > 0; }
    pid_t Pid() const { return child; }
    // The last child's exit code (128 + signal when a signal ended it); -1 before any ended.
    int ExitCode() const { return exitCode; }

    // Asks the child to close (SIGTERM, which the game treats as closing its window).
    void Terminate();
    // Waits up to the time for the child to end; true when it has (or none ran).
    bool WaitForExit(double seconds);

private:
    pid_t child = -1;
    int exitCode = -1;
};
