// cInstanceGuard over an abstract Unix socket named after the program, the user and the user's data folder.
#include "platform/cInstanceGuard.h"

#include "platform/ipc/AbstractSocketName.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

// What one copy guards is the user's data: copies with different data folders (as the tests give
// each of theirs) do not see each other.
cInstanceGuard::cInstanceGuard(const std::string& name) : address(UserScopedSocketName(name)) {}

cInstanceGuard::~cInstanceGuard()
{
    if (listener.joinable())
    {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = write(wakeDescriptors[1], &stop, 1);
        listener.join();
    }
    for (int descriptor : {socketDescriptor, wakeDescriptors[0], wakeDescriptors[1]})
    {
        if (descriptor >= 0)
            close(descriptor);
    }
}

bool cInstanceGuard::Acquire()
{
    sockaddr_un socketAddress;
    const socklen_t length = MakeAbstractAddress(address, socketAddress);
    socketDescriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketDescriptor < 0)
        return true;
    if (bind(socketDescriptor, reinterpret_cast<sockaddr*>(&socketAddress), length) == 0 &&
        listen(socketDescriptor, 4) == 0 && pipe(wakeDescriptors) == 0)
    {
        listener = std::thread([this] { Listen(); });
        return true;
    }
    close(socketDescriptor);
    socketDescriptor = -1;
    // Somebody holds the name: tell it to come forward.
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer >= 0)
    {
        if (connect(peer, reinterpret_cast<sockaddr*>(&socketAddress), length) == 0)
        {
            const char raise = 'R';
            [[maybe_unused]] const ssize_t written = write(peer, &raise, 1);
        }
        close(peer);
    }
    return false;
}

void cInstanceGuard::Listen()
{
    for (;;)
    {
        pollfd waiting[2] = {{socketDescriptor, POLLIN, 0}, {wakeDescriptors[0], POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0)
            continue;
        if (waiting[1].revents)
            return;
        if (!(waiting[0].revents & POLLIN))
            continue;
        const int peer = accept4(socketDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            continue;
        // A caller that connects and says nothing must not hold the listener up.
        timeval patience = {0, 200000};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char request = 0;
        if (read(peer, &request, 1) == 1 && request == 'R')
            raiseRequested = true;
        close(peer);
    }
}
