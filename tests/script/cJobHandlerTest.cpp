// Tests of the job handler when the system gives it no thread.
#include "script/cJobHandler.h"
#include "platform/MessageBox.h"
#include "platform/cClock.h"
#include "platform/cThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> boxes;

void RecordBox(const char* caption, const char* text)
{
    boxes.push_back(std::string(caption) + ": " + text);
}

class cRecordingWorker : public cWorker
{
public:
    void DoJob(cJob& job) override
    {
        ran.push_back(job.word.Text());
        pendingWhileRunning.push_back(pendingJobs);
    }

    std::vector<std::string> ran;
    std::vector<int> pendingWhileRunning;
};
} // namespace

TEST(cJobHandlerTest, WithoutAThreadTheFailureIsShownAndJobsRunAtOnce)
{
    boxes.clear();
    const MessageBoxPresenter previous = SetMessageBoxPresenter(&RecordBox);
    cThread::FailNextStart();
    {
        cJobHandler jobs;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Fatal Error!: JobHandler: Unable to create the JobHandler thread.");

        cRecordingWorker worker;
        jobs.Queue(&worker, 0, "LoadWorld meadow");
        jobs.Queue(&worker, 0, "LoadWorldSave slot");
        EXPECT_EQ(worker.ran, (std::vector<std::string>{"LoadWorld", "LoadWorldSave"}));
        EXPECT_EQ(worker.pendingWhileRunning, (std::vector<int>{1, 1}));
        EXPECT_EQ(worker.pendingJobs, 0);
        EXPECT_FALSE(jobs.HasPendingJobs());
        jobs.WaitUntilIdle(1);
    }
    SetMessageBoxPresenter(previous);
}

namespace
{
// Records what it did at which time of the manual clock; sleeps as long as its id says, in two halves.
class cSleepingWorker : public cWorker
{
public:
    cSleepingWorker(cJobHandler& handler, cManualClock& time) : jobs(handler), clock(time) {}
    void DoJob(cJob& job) override
    {
        events.push_back(std::string(job.word.Text()) + " starts at " + std::to_string(clock.TickCount()));
        const bool slept = jobs.Sleep(uint32_t(job.id / 2)) && jobs.Sleep(uint32_t(job.id / 2));
        events.push_back(std::string(job.word.Text()) + (slept ? " ends at " : " gives up at ") +
                         std::to_string(clock.TickCount()));
    }

    cJobHandler& jobs;
    cManualClock& clock;
    std::vector<std::string> events;
};
} // namespace

// In turns the job thread runs only inside YieldIfBusy, and a job's sleep lasts until the turn at which
// the clock has moved on by the time asked: the same events at the same times on every run.
TEST(cJobHandlerTest, InTurnsJobsRunOnlyAtTheTurnAndSleepOnTheGivenClock)
{
    cManualClock clock;
    cJobHandler* jobs = new cJobHandler(&clock);
    ASSERT_TRUE(jobs->RunsInTurns());
    cSleepingWorker worker(*jobs, clock);
    jobs->Queue(&worker, 40, "first");
    jobs->Queue(&worker, 20, "second");
    EXPECT_TRUE(worker.events.empty());
    std::vector<int> pendingAfterTurn;
    for (int tick = 0; tick < 8; ++tick)
    {
        clock.Advance(0.01);
        jobs->YieldIfBusy();
        pendingAfterTurn.push_back(worker.pendingJobs);
    }
    EXPECT_EQ(worker.events, (std::vector<std::string>{"first starts at 1010", "first ends at 1050",
                                                       "second starts at 1050", "second ends at 1070"}));
    EXPECT_EQ(pendingAfterTurn, (std::vector<int>{2, 2, 2, 2, 1, 1, 0, 0}));
    EXPECT_FALSE(jobs->HasPendingJobs());

    // A job asleep when the handler stops gives up its sleep, so the stop does not wait for it.
    jobs->Queue(&worker, 1000000, "endless");
    clock.Advance(0.01);
    jobs->YieldIfBusy();
    worker.events.clear();
    delete jobs;
    EXPECT_EQ(worker.events, (std::vector<std::string>{"endless gives up at 1090"}));
}
