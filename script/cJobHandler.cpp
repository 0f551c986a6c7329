// cJobHandler: the job thread's loop and the queue under its lock.
#include "script/cJobHandler.h"

#include "base/FatalMessage.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "platform/cClock.h"

cJobHandler::cJobHandler(cClock* clock) : turnClock(clock)
{
    // The thread starts before anything is queued; if Start fails, the thread never runs, so Queue
    // takes the path that runs each job at once on the caller's thread.
    if (!thread.Start([this] { Run(); }))
    {
        FatalMessage("JobHandler: Unable to create the JobHandler thread.");
        return;
    }
    ConsolePrint("JobHandler: Initialized.");
}

cJobHandler::~cJobHandler()
{
    {
        // Under the lock, so that a job thread waiting for its turn cannot miss the wake-up.
        std::lock_guard<std::mutex> guard(lock);
        stopRequested = true;
    }
    turnChanged.notify_all();
    // Join returns once the job thread has left its loop, so any job it was running has finished;
    // leftovers are then released here, each worker's pending count is taken back, and queuedJobs
    // is zeroed so HasPendingJobs reports false.
    thread.Join();
    std::lock_guard<std::mutex> guard(lock);
    for (cJob* job : queue)
    {
        if (job->worker)
            job->worker->pendingJobs -= 1;
        delete job;
    }
    queue.Clear();
    queuedJobs = 0;
}

void cJobHandler::Queue(cWorker* worker, int id, const cString& text)
{
    cJob* job = QNEW cJob;
    job->worker = worker;
    job->id = id;
    job->Parse(text);
    // Without a running thread the job runs synchronously, so it is never counted in queuedJobs
    // and never waits for a queue that no thread drains.
    if (!thread.IsRunning())
    {
        RunAtOnce(job);
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    // The worker's count rises under the same lock as the append; the job thread lowers it under
    // that lock once DoJob returns.
    if (worker)
        worker->pendingJobs += 1;
    queue.Add(job);
    queuedJobs += 1;
}

void cJobHandler::RunAtOnce(cJob* job)
{
    if (job->worker)
    {
        // The worker's count is raised only for the length of DoJob, so during the call the worker
        // sees a pending job as it does for a queued one.
        job->worker->pendingJobs += 1;
        job->worker->DoJob(*job);
        job->worker->pendingJobs -= 1;
    }
    delete job;
}

void cJobHandler::YieldIfBusy()
{
    // The atomic count is read without the lock: the turn is handed over only when something is
    // queued.
    if (!HasPendingJobs())
        return;
    if (!turnClock)
    {
        SleepMilliseconds(yieldSleep);
        return;
    }
    std::unique_lock<std::mutex> guard(lock);
    // The turn goes to the job thread and this thread blocks until it comes back: RunInTurns gives
    // it back when the queue is empty, Sleep when the job waits.
    jobHasTurn = true;
    turnChanged.notify_all();
    turnChanged.wait(guard, [this] { return !jobHasTurn; });
}

void cJobHandler::WaitUntilIdle(uint32_t pollMilliseconds)
{
    while (HasPendingJobs())
    {
        if (!turnClock)
        {
            SleepMilliseconds(pollMilliseconds);
            continue;
        }
        YieldIfBusy();
        // The clock sleep happens only while jobs remain, so the poll interval passes on the turn
        // clock between turns and an emptied queue ends the loop at once.
        if (HasPendingJobs())
            turnClock->Sleep(pollMilliseconds);
    }
}

bool cJobHandler::Sleep(uint32_t milliseconds)
{
    if (stopRequested)
        return false;
    if (!turnClock)
    {
        SleepMilliseconds(milliseconds);
        return !stopRequested;
    }
    // A caller other than the job thread neither holds nor gives the turn, so it simply sleeps on
    // the clock.
    if (!IsJobThread())
    {
        turnClock->Sleep(milliseconds);
        return !stopRequested;
    }
    std::unique_lock<std::mutex> guard(lock);
    // Example: the clock reads 5000 ms and Sleep(200) gives wakeTime 5200; the job gives back its
    // turn and, at each later turn, checks again until the clock reads 5200 or more.
    const int64_t wakeTime = ClockMilliseconds() + milliseconds;
    do
    {
        GiveTurnToMain(guard);
        WaitForJobTurn(guard);
    } while (!stopRequested && ClockMilliseconds() < wakeTime);
    return !stopRequested;
}

int64_t cJobHandler::ClockMilliseconds() const
{
    // Example: 3,000,000 ticks at 1,000,000 ticks per second give 3000 ms.
    return turnClock->Counter() * 1000 / turnClock->CounterFrequency();
}

void cJobHandler::GiveTurnToMain(std::unique_lock<std::mutex>& guard)
{
    (void)guard;
    jobHasTurn = false;
    turnChanged.notify_all();
}

void cJobHandler::WaitForJobTurn(std::unique_lock<std::mutex>& guard)
{
    // The predicate covers spurious wake-ups; stopRequested also releases the waiter, so the
    // destructor's join cannot hang on a thread waiting for a turn.
    turnChanged.wait(guard, [this] { return jobHasTurn || stopRequested.load(); });
}

void cJobHandler::RunInTurns()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!stopRequested)
    {
        WaitForJobTurn(guard);
        if (stopRequested)
            break;
        // A turn with an empty queue goes straight back, so a YieldIfBusy that saw a stale count
        // does not stay blocked.
        if (queue.Count() == 0)
        {
            GiveTurnToMain(guard);
            continue;
        }
        // The turn lasts until the queue is empty or the job sleeps (inside DoJob).
        cJob* job = queue[0];
        // The job stays at index 0 while DoJob runs unlocked, so Queue can append and the job's
        // Sleep can take the lock; it is removed only after DoJob returns.
        guard.unlock();
        if (job->worker)
            job->worker->DoJob(*job);
        guard.lock();
        if (job->worker)
            job->worker->pendingJobs -= 1;
        queue.Remove(0);
        queuedJobs -= 1;
        delete job;
    }
    // On stop the turn goes back, so a main thread waiting in YieldIfBusy is released.
    GiveTurnToMain(guard);
}

void cJobHandler::Run()
{
    LowerCurrentThreadPriority();
    if (turnClock)
    {
        RunInTurns();
        return;
    }
    while (!stopRequested)
    {
        cJob* job = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The front job is read under the lock but run outside it, so Queue never waits on a
            // running job; it stays at index 0 until removal afterwards.
            if (queue.Count() > 0)
                job = queue[0];
        }
        if (!job)
        {
            // An empty queue is polled every idleSleep milliseconds.
            SleepMilliseconds(idleSleep);
            continue;
        }
        if (job->worker)
            job->worker->DoJob(*job);
        std::lock_guard<std::mutex> guard(lock);
        if (job->worker)
            job->worker->pendingJobs -= 1;
        queue.Remove(0);
        queuedJobs -= 1;
        delete job;
    }
}
