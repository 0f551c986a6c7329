// cSocketEditorChannel: the editor link over a local sequenced-packet socket in the abstract namespace.
#pragma once

#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cEditorChannel.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

// The editor listens, the engine connects. Only a peer of the allowed user is kept (by default this
// process's own): the name has no file permissions, so another user could take it, but never read what
// the engine says nor send it lines. Sends block at most two seconds; receiving never blocks.
class cSocketEditorChannel : public cEditorChannel
{
public:
    explicit cSocketEditorChannel(std::string socketName, uid_t allowedPeerUser);
    // The editor's own name, for this user.
    cSocketEditorChannel();
    ~cSocketEditorChannel() override;
    cSocketEditorChannel(const cSocketEditorChannel&) = delete;
    cSocketEditorChannel& operator=(const cSocketEditorChannel&) = delete;

    bool Connect() override;
    bool IsConnected() const override { return connected.load(); }
    bool Send(const void* record, size_t length) override;
    int TakeLines(std::vector<std::string>& lines) override;
    bool PollReconnect() override;

    // How long PollReconnect waits between attempts (a second unless a test wants less).
    void SetReconnectInterval(std::chrono::milliseconds interval) { reconnectInterval = interval; }

private:
    bool IsAllowedPeer(int descriptor) const;
    void CloseLocked();

    std::string name;
    uid_t allowedUser;
    std::mutex lock;
    int descriptor = -1;
    std::atomic<bool> connected{false};
    bool attempted = false;
    std::chrono::steady_clock::time_point lastAttempt;
    std::chrono::milliseconds reconnectInterval{kEditorReconnectMilliseconds};
    std::vector<char> received;
};
