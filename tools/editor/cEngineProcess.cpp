// cEngineProcess: starting and reaping the game.
#include "tools/editor/cEngineProcess.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

cEngineProcess::~cEngineProcess()
{
    // A child still running when the editor goes keeps running on its own; it is only reaped here.
    Poll();
}

bool cEngineProcess::Start(const std::string& program)
{
    if (Poll())
        return true;
    const pid_t started = fork();
    if (started < 0)
        return false;
    if (started == 0)
    {
        // Only calls that are safe after forking a process with threads, until exec.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        const char message[] = "qorn-editor: cannot start the game\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        _exit(127);
    }
    child = started;
    return true;
}

bool cEngineProcess::Poll()
{
    if (child <= 0)
        return false;
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == 0)
        return true;
    if (ended == child)
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    child = -1;
    return false;
}

void cEngineProcess::Terminate()
{
    if (Poll())
        kill(child, SIGTERM);
}

bool cEngineProcess::WaitForExit(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Poll())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
