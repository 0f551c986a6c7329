// cEditorChannel: the engine's end of the link to the external editor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The engine connects once at start-up; without a link it is the game alone. A send that fails, or the
// editor ending the link, closes it; PollReconnect tries again. Send may be called from any thread (the
// job thread sends console lines while it loads a world); the other operations belong to the main thread.
class cEditorChannel
{
public:
    virtual ~cEditorChannel() = default;

    // One attempt to reach the editor; true when the link is up.
    virtual bool Connect() = 0;
    virtual bool IsConnected() const = 0;
    // Sends one message whole; false when it could not, and the link is then closed.
    virtual bool Send(const void* record, size_t length) = 0;
    // Appends the script lines that have arrived, at most kEditorMaxLinesPerPass of them, without their
    // zeros and without empty ones. Returns how many lines were dropped for being too long.
    virtual int TakeLines(std::vector<std::string>& lines) = 0;
    // While the link is closed: another attempt, at most once a second. True when the link came back.
    virtual bool PollReconnect() = 0;
};
