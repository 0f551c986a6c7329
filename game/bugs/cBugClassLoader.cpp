// cBugClassLoader: queues class loads and runs them for the bugs that still exist.
#include "game/bugs/cBugClassLoader.h"

#include "game/bugs/ceBug.h"
#include "script/cJob.h"
#include "script/cJobHandler.h"

#include <cstdlib>
#include <string>

// The one loader, made on first use; Waiting maps each load serial to the bug that asked for it.
cBugClassLoader& cBugClassLoader::Get()
{
    static cBugClassLoader loader;
    return loader;
}

void cBugClassLoader::Queue(cJobHandler& jobs, ceBug& bug, const cString& bugClassName)
{
    uint32_t serial = 0;
    {
        std::lock_guard<std::mutex> guard(Lock);
        // Serials count up and skip 0 after wrapping, since a load serial of 0 on a bug means no
        // load is waiting.
        serial = NextSerial++;
        if (NextSerial == 0)
            NextSerial = 1;
        // A bug queued again drops its older serial, so the earlier job finds nothing and only the
        // latest class name loads.
        if (bug.GetLoadSerial() != 0)
            Waiting.erase(bug.GetLoadSerial());
        Waiting[serial] = &bug;
        bug.SetLoadSerial(serial);
    }
    // The serial goes as decimal text in argument 0 and the class name in argument 1.
    jobs.Queue(this, 0, cString("SetBugClass ") + std::to_string(serial).c_str() + " " + bugClassName);
}

void cBugClassLoader::Forget(const ceBug& bug)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (bug.GetLoadSerial() != 0)
        Waiting.erase(bug.GetLoadSerial());
}

void cBugClassLoader::DoJob(cJob& job)
{
    const char* digits = job.Argument(0).text.Text();
    const uint32_t serial = digits ? uint32_t(std::strtoul(digits, nullptr, 10)) : 0u;
    std::lock_guard<std::mutex> guard(Lock);
    const auto found = Waiting.find(serial);
    // The bug was forgotten or queued again since: the job does nothing.
    if (found == Waiting.end())
        return;
    ceBug* bug = found->second;
    Waiting.erase(found);
    // The lock is held through the load: a bug going away meanwhile waits in Forget.
    bug->SetBugClass(job.Argument(1).text, false);
    // Cleared so that a later Forget or Queue erases nothing.
    bug->SetLoadSerial(0);
}

int cBugClassLoader::WaitingCount()
{
    std::lock_guard<std::mutex> guard(Lock);
    return int(Waiting.size());
}
