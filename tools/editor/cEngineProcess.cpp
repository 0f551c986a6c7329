// cEngineProcess: starting and reaping the game.
#include "tools/editor/cEngineProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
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
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "qorn-editor: cannot start '%s'\n", program.c_str());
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
