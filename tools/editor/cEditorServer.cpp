// cEditorServer: listening, accepting and reading the engine's messages.
#include "tools/editor/cEditorServer.h"

#include "platform/ipc/AbstractSocketName.h"
#include "platform/ipc/EditorLinkFormat.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

cEditorServer::~cEditorServer()
{
    // Stop joins the reader before the members it uses are destroyed.
    Stop();
}

cEditorServer::eListenResult cEditorServer::Listen(const std::string& socketName)
{
    // Sequenced packets keep message boundaries, so one recv returns one message.
    const int descriptor = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return kListenFailed;
    sockaddr_un address;
    const socklen_t length = MakeAbstractAddress(socketName, address);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) != 0)
    {
        const int error = errno;
        close(descriptor);
        // EADDRINUSE means the abstract name is already held; any other error is a plain failure.
        // The descriptor is closed on every failure path.
        return error == EADDRINUSE ? kNameTaken : kListenFailed;
    }
    if (listen(descriptor, 4) != 0)
    {
        close(descriptor);
        return kListenFailed;
    }
    listening = descriptor;
    StartReader();
    return kListening;
}

void cEditorServer::Adopt(int descriptor)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // An earlier peer is closed and replaced. The reader picks up the new descriptor on its
        // next poll.
        if (peer >= 0)
            close(peer);
        peer = descriptor;
        connected = true;
    }
    Post({Event::kLinked, "", ""});
    StartReader();
}

void cEditorServer::StartReader()
{
    // There is at most one reader thread, so a second Listen or Adopt reuses the one already
    // running.
    if (reader.joinable())
        return;
    stopping = false;
    reader = std::thread([this] { Read(); });
}

void cEditorServer::Stop()
{
    stopping = true;
    // The reader sees stopping within one 50 ms poll. The sockets are closed only after the join,
    // so the reader never polls a closed descriptor.
    if (reader.joinable())
        reader.join();
    std::lock_guard<std::mutex> guard(lock);
    for (int* descriptor : {&peer, &listening})
    {
        if (*descriptor >= 0)
            close(*descriptor);
        *descriptor = -1;
    }
    connected = false;
}

bool cEditorServer::SendLine(const std::string& line)
{
    // The trailing zero is part of the datagram. MSG_NOSIGNAL turns a closed peer into a failed
    // send instead of SIGPIPE, and a partial send also counts as a failure.
    const std::string bytes = line + std::string(1, '\0');
    std::lock_guard<std::mutex> guard(lock);
    if (peer < 0)
        return false;
    return send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

void cEditorServer::TakeEvents(std::vector<Event>& taken)
{
    std::lock_guard<std::mutex> guard(lock);
    for (Event& event : events)
        taken.push_back(std::move(event));
    events.clear();
}

bool cEditorServer::WaitForEvent(int milliseconds)
{
    std::unique_lock<std::mutex> guard(lock);
    // The predicate ignores spurious wakeups and returns at once when events are already queued.
    return queued.wait_for(guard, std::chrono::milliseconds(milliseconds),
                           [this] { return !events.empty(); });
}

void cEditorServer::Post(Event event)
{
    std::lock_guard<std::mutex> guard(lock);
    events.push_back(std::move(event));
    queued.notify_all();
}

void cEditorServer::Read()
{
    // One byte more than the largest message, so that a larger one shows as cut.
    std::vector<char> buffer(size_t(kEditorTransferBytes) + 1);
    while (!stopping)
    {
        int peerNow = -1;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The peer is copied under the lock because Adopt and Accept may replace it.
            peerNow = peer;
        }
        // poll skips negative descriptors, so the same array works with no listener or no peer.
        // The 50 ms timeout lets the loop notice stopping.
        pollfd waiting[2] = {{listening, POLLIN, 0}, {peerNow, POLLIN, 0}};
        if (poll(waiting, 2, 50) <= 0)
            continue;
        if (listening >= 0 && (waiting[0].revents & POLLIN))
            Accept();
        // Hang-up and error also go to ReceiveFromPeer, where a recv result of zero or a failure
        // ends the link.
        if (peerNow >= 0 && (waiting[1].revents & (POLLIN | POLLHUP | POLLERR)))
            ReceiveFromPeer(buffer);
    }
}

// The engine of this user, while none is linked; anyone else is closed at once.
void cEditorServer::Accept()
{
    const int candidate = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (candidate < 0)
        return;
    // Only a peer running as the same user is taken. A failure to read its credentials also
    // refuses it.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(candidate, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        credentials.uid != getuid())
    {
        close(candidate);
        Post({Event::kRefused, "", "Refused a connection from uid " + std::to_string(credentials.uid) + "."});
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // A second engine arriving while one is linked is closed without posting any event.
        if (peer >= 0)
        {
            close(candidate);
            return;
        }
        int bufferBytes = kEditorSendBufferBytes;
        setsockopt(candidate, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
        peer = candidate;
        connected = true;
    }
    Post({Event::kLinked, "", ""});
}

void cEditorServer::ReceiveFromPeer(std::vector<char>& buffer)
{
    int descriptor = -1;
    {
        std::lock_guard<std::mutex> guard(lock);
        descriptor = peer;
    }
    if (descriptor < 0)
        return;
    const ssize_t length = recv(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // An empty or interrupted nonblocking read is simply retried on the next poll.
    if (length < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Zero means the engine closed its end; any other error ends the link as well.
    if (length <= 0)
    {
        ClosePeer();
        Post({Event::kEnded, "", ""});
        return;
    }
    Event event;
    // A message shorter than its tag field breaks the format: it is dropped.
    if (!SplitEditorRecord(buffer.data(), size_t(length), event.tag, event.data))
        return;
    Post(std::move(event));
}

void cEditorServer::ClosePeer()
{
    std::lock_guard<std::mutex> guard(lock);
    if (peer >= 0)
        close(peer);
    peer = -1;
    connected = false;
}
