// cWatchedFifo: a named pipe for file tests; a reader blocked on it fails its test instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Makes a named pipe at the path. Every few seconds until Stop, a writer opens and closes it, which
// lets go a reader that waits in open and is noted; opening without a reader fails and notes nothing.
class cWatchedFifo
{
public:
    explicit cWatchedFifo(const std::filesystem::path& fifoPath) : path(fifoPath)
    {
        made = mkfifo(path.c_str(), 0644) == 0;
        watcher = std::thread([this] { Watch(); });
    }
    ~cWatchedFifo() { Stop(); }

    bool IsMade() const { return made; }
    // Ends the watch; true when some reader had blocked on the pipe.
    bool Stop()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopped = true;
        }
        wake.notify_all();
        if (watcher.joinable())
            watcher.join();
        return readerBlocked;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!wake.wait_for(guard, std::chrono::seconds(3), [this] { return stopped; }))
        {
            const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0)
                continue;
            readerBlocked = true;
            close(writer);
        }
    }

    std::filesystem::path path;
    bool made = false;
    bool stopped = false;
    bool readerBlocked = false;
    std::mutex lock;
    std::condition_variable wake;
    std::thread watcher;
};
