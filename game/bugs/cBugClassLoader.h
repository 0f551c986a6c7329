// cBugClassLoader: the worker that runs bugs' class scripts on the job thread, by the bugs' serial numbers.
#pragma once

#include "base/cString.h"
#include "script/cWorker.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

class cJobHandler;
class ceBug;

// A job names its bug by a serial number rather than holding it: a bug that goes away before its job
// runs leaves its number behind and the job finds nothing. A bug that goes away while its class loads
// waits in Forget until the load has finished. There is one loader for the program; it outlives every
// bug and every job.
class cBugClassLoader : public cWorker
{
public:
    static cBugClassLoader& Get();

    // Queues "SetBugClass <serial> <class>" for the bug.
    void Queue(cJobHandler& jobs, ceBug& bug, const cString& bugClassName);
    // The bug is going away: its queued job will find nothing; a load running for it is waited for.
    void Forget(const ceBug& bug);
    void DoJob(cJob& job) override;
    int WaitingCount();

private:
    std::mutex Lock;
    std::unordered_map<uint32_t, ceBug*> Waiting;
    uint32_t NextSerial = 1;
};
