// cJobHandler: the one background thread that runs queued jobs first in, first out.
#pragma once

#include "base/cArray.h"
#include "base/cString.h"
#include "script/cJob.h"
#include "script/cWorker.h"

#include "platform/cThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class cClock;

// Two ways to run: free (the game: the thread picks up jobs as they come and sleeps on the system
// clock) and in turns (repeatable headless runs: the thread runs only while the main thread hands it a
// turn with YieldIfBusy, so exactly one of the two threads runs at any time, and the sleeps of jobs
// wait for the turn at which the given clock has moved on far enough). In turns, what a job sees of the
// main thread's state is the same on every run, whatever the machine and its load.
class cJobHandler
{
public:
    // Starts the thread below normal priority and prints "JobHandler: Initialized.". When the
    // system gives no thread, a "Fatal Error!" box says so and every job runs at once, on the
    // thread that queues it, so that nothing waits for a queue that never drains. With a clock the
    // thread runs in turns measured by that clock (not owned).
    explicit cJobHandler(cClock* turnClock = nullptr);
    // Stops the thread between jobs and discards what is still queued.
    ~cJobHandler();
    cJobHandler(const cJobHandler&) = delete;
    cJobHandler& operator=(const cJobHandler&) = delete;

    // Parses text into a job for the worker and appends it to the queue.
    void Queue(cWorker* worker, int id, const cString& text);
    bool HasPendingJobs() const { return queuedJobs.load() > 0; }
    // Sleeps the yield interval while jobs are queued, so that the job thread gets its turn. In turns
    // this is the turn itself: the job thread runs until the queue is empty or its job sleeps.
    void YieldIfBusy();
    // Polls every interval until the queue is empty. In turns the interval passes on the clock
    // between the turns given.
    void WaitUntilIdle(uint32_t pollMilliseconds = 100);
    bool IsJobThread() const { return thread.IsCurrent(); }
    bool RunsInTurns() const { return turnClock != nullptr; }
    // The sleeps and polls of a running job. False once the handler is stopping: the job should give
    // up its wait, as nothing it waits for will happen any more.
    bool Sleep(uint32_t milliseconds);
    bool IsStopping() const { return stopRequested.load(); }

    uint32_t idleSleep = 10;
    uint32_t yieldSleep = 10;

private:
    void Run();
    void RunInTurns();
    void RunAtOnce(cJob* job);
    // Both with the lock held: the turn passes to the other thread, which is woken.
    void GiveTurnToMain(std::unique_lock<std::mutex>& guard);
    void WaitForJobTurn(std::unique_lock<std::mutex>& guard);
    int64_t ClockMilliseconds() const;

    std::atomic<bool> stopRequested{false};
    cArray<cJob*> queue;
    std::atomic<int> queuedJobs{0};
    cThread thread;
    mutable std::mutex lock;
    cClock* turnClock = nullptr;
    // In turns: whether the job thread holds the turn, signalled through turnChanged.
    bool jobHasTurn = false;
    std::condition_variable turnChanged;
};
