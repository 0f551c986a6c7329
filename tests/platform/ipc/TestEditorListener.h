// cTestEditorListener: the editor's end of the link for tests, on a name of its own.
#pragma once

#include "platform/ipc/AbstractSocketName.h"

#include <atomic>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class cTestEditorListener
{
public:
    cTestEditorListener() : name(NextName()) { Listen(); }
    ~cTestEditorListener()
    {
        Drop();
        StopListening();
    }

    // Listens on its name (again, after StopListening).
    void Listen()
    {
        StopListening();
        listening = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = MakeAbstractAddress(name, address);
        if (bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(listening, 4) != 0)
            StopListening();
    }

    const std::string& GetName() const { return name; }
    bool IsListening() const { return listening >= 0; }
    // Takes the next connection within a second; false when none came.
    bool Accept()
    {
        if (!WaitFor(listening, 1000))
            return false;
        Drop();
        peer = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        return peer >= 0;
    }
    // The next datagram within a second (size -1: none; 0: the engine ended the link).
    std::string Receive(ssize_t& size)
    {
        std::string buffer(256 * 1024, '\0');
        size = -1;
        if (peer >= 0 && WaitFor(peer, 1000))
            size = recv(peer, buffer.data(), buffer.size(), 0);
        buffer.resize(size > 0 ? size_t(size) : 0);
        return buffer;
    }
    bool SendBytes(const std::string& bytes)
    {
        return peer >= 0 && send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // A script line as the editor sends it: its bytes and a zero.
    bool SendLine(const std::string& line) { return SendBytes(line + std::string(1, '\0')); }
    // Ends the accepted link (the editor went away, or refused it).
    void Drop()
    {
        if (peer >= 0)
            close(peer);
        peer = -1;
    }
    void StopListening()
    {
        if (listening >= 0)
            close(listening);
        listening = -1;
    }
    int GetPeer() const { return peer; }

private:
    static std::string NextName()
    {
        static std::atomic<int> counter{0};
        return "qorn-editor-test/" + std::to_string(getpid()) + "/" + std::to_string(counter++);
    }
    static bool WaitFor(int descriptor, int milliseconds)
    {
        pollfd waiting{descriptor, POLLIN, 0};
        return poll(&waiting, 1, milliseconds) == 1;
    }

    std::string name;
    int listening = -1;
    int peer = -1;
};
