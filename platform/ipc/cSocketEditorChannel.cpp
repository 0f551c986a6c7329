// cSocketEditorChannel: connecting with the credential check, sending whole messages, receiving lines.
#include "platform/ipc/cSocketEditorChannel.h"

#include "platform/ipc/AbstractSocketName.h"
#include "platform/ipc/EditorLinkFormat.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

// The receive buffer is one byte longer than the longest line, so that line and its zero fit;
// anything larger arrives truncated.
cSocketEditorChannel::cSocketEditorChannel(std::string socketName, uid_t allowedPeerUser)
    : name(std::move(socketName)), allowedUser(allowedPeerUser), received(size_t(kEditorMaxLineBytes) + 1)
{
}

cSocketEditorChannel::cSocketEditorChannel() : cSocketEditorChannel(EditorSocketName(), getuid()) {}

cSocketEditorChannel::~cSocketEditorChannel()
{
    std::lock_guard<std::mutex> guard(lock);
    CloseLocked();
}

bool cSocketEditorChannel::Connect()
{
    std::lock_guard<std::mutex> guard(lock);
    if (descriptor >= 0)
        return true;
    // A sequenced-packet socket keeps message boundaries, so each send arrives whole and each
    // receive yields one line.
    const int candidate = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (candidate < 0)
        return false;
    const int sendBuffer = kEditorSendBufferBytes;
    setsockopt(candidate, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    // 2000 ms becomes 2 seconds and 0 microseconds; with SO_SNDTIMEO a blocked send gives up after
    // that with EAGAIN.
    const timeval patience = {kEditorSendTimeoutMilliseconds / 1000,
                              (kEditorSendTimeoutMilliseconds % 1000) * 1000};
    setsockopt(candidate, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    sockaddr_un address;
    const socklen_t length = MakeAbstractAddress(name, address);
    // A peer of another user is rejected and the candidate closed, so descriptor stays -1.
    if (connect(candidate, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        !IsAllowedPeer(candidate))
    {
        close(candidate);
        return false;
    }
    descriptor = candidate;
    connected = true;
    return true;
}

bool cSocketEditorChannel::IsAllowedPeer(int candidate) const
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED reports the credentials the peer had when the connection was made; only the user
    // id is compared.
    if (getsockopt(candidate, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == allowedUser;
}

// Callers hold the lock; clearing connected lets IsConnected, which takes no lock, see the closed
// link.
void cSocketEditorChannel::CloseLocked()
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    connected = false;
}

bool cSocketEditorChannel::Send(const void* record, size_t length)
{
    std::lock_guard<std::mutex> guard(lock);
    if (descriptor < 0)
        return false;
    ssize_t sent;
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a signal that would end
    // the process.
    do
        sent = send(descriptor, record, length, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent == ssize_t(length))
        return true;
    // A dead editor (EPIPE, ECONNRESET) or one that has not read for two seconds (EAGAIN).
    CloseLocked();
    return false;
}

int cSocketEditorChannel::TakeLines(std::vector<std::string>& lines)
{
    std::lock_guard<std::mutex> guard(lock);
    int dropped = 0;
    for (int taken = 0; taken < kEditorMaxLinesPerPass && descriptor >= 0; ++taken)
    {
        iovec part{received.data(), received.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        const ssize_t length = recvmsg(descriptor, &message, MSG_DONTWAIT);
        if (length < 0)
        {
            // EAGAIN or EWOULDBLOCK means the queue is empty and an interrupted call just ends
            // this pass; any other error closes the link.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                CloseLocked();
            break;
        }
        if (length == 0)
        {
            // The editor ended the link.
            CloseLocked();
            break;
        }
        // A datagram larger than the buffer is cut by the kernel and its rest discarded, so the
        // line counts as dropped.
        if (message.msg_flags & MSG_TRUNC)
        {
            ++dropped;
            continue;
        }
        // A line ends at its zero, or with the message when the zero is missing (and may then be a byte
        // too long).
        const size_t end = strnlen(received.data(), size_t(length));
        if (end > size_t(kEditorMaxLineBytes))
            ++dropped;
        else if (end > 0)
            lines.emplace_back(received.data(), end);
    }
    return dropped;
}

bool cSocketEditorChannel::PollReconnect()
{
    if (connected)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // The first attempt happens at once; after one at time t with a 1000 ms interval, calls before
    // t + 1000 ms return false.
    if (attempted && now - lastAttempt < reconnectInterval)
        return false;
    attempted = true;
    lastAttempt = now;
    return Connect();
}
