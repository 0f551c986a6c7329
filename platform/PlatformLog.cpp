// PlatformLog: the standard-error receiver and the replaceable hook.
#include "platform/PlatformLog.h"

#include <atomic>
#include <cstdio>

namespace
{
void PrintToStandardError(const char* source, const char* text)
{
    std::fprintf(stderr, "%s: Warning: %s\n", source, text);
    std::fflush(stderr);
}

// Atomic, so a receiver can be swapped while other threads report warnings.
std::atomic<PlatformWarningReceiver> currentReceiver{&PrintToStandardError};
} // namespace

void PlatformWarning(const char* source, const char* text)
{
    // Null source or text become empty strings, so a receiver never gets a null pointer.
    currentReceiver.load()(source ? source : "", text ? text : "");
}

PlatformWarningReceiver SetPlatformWarningReceiver(PlatformWarningReceiver receiver)
{
    // Null maps to the standard-error receiver, so the stored receiver is never null.
    return currentReceiver.exchange(receiver ? receiver : &PrintToStandardError);
}
