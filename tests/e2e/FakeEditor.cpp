// qorn_fake_editor: a stand-in for the external editor: sends script lines, prints what the engine says.
//
//   qorn_fake_editor [--launch PROGRAM] --lines FILE
//
// It listens where the engine looks for its editor (this user, this XDG_DATA_HOME), optionally starts
// PROGRAM in the current folder, accepts one engine at a time and prints every message it receives as
// "[editor] TAG (N bytes)" with "[editor] | LINE" lines. The lines of FILE run in order:
//
//   @wait-tag TAG [TEXT] SECONDS   waits for a message of that tag (whose data holds TEXT) that arrived
//                                  after the last line sent (before any: since the start)
//   @sleep SECONDS
//   @drop                          closes the link and stops listening, as an editor that was killed
//   @wait-exit SECONDS             waits for the launched program to end and prints "[fake] exit CODE"
//   anything else                  is sent to the engine as a script line
//
// It ends with 0 when every line did what it says, 1 otherwise (a timeout, no engine to send to, a
// launched program that ended with another code than 0), and with 1 and "Another editor is running."
// when the name is taken.
#include "platform/ipc/AbstractSocketName.h"
#include "platform/ipc/EditorLinkFormat.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Message
{
    std::string tag;
    std::string data;
};

// The editor's end of the link: the listening socket, the accepted engine and what it said.
class cFakeEditor
{
public:
    ~cFakeEditor() { Stop(); }

    bool Listen()
    {
        listening = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = MakeAbstractAddress(EditorSocketName(), address);
        if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(listening, 4) != 0)
            return false;
        reader = std::thread([this] { Read(); });
        return true;
    }

    // Closes the link and the name, as the process's end would.
    void Stop()
    {
        if (!reader.joinable())
            return;
        stopping = true;
        reader.join();
        std::lock_guard<std::mutex> guard(lock);
        for (int* descriptor : {&peer, &listening})
        {
            if (*descriptor >= 0)
                close(*descriptor);
            *descriptor = -1;
        }
    }

    bool SendLine(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        cursor = messages.size();
        const std::string bytes = line + std::string(1, '\0');
        return peer >= 0 && send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    bool WaitFor(const std::string& tag, const std::string& text, double seconds)
    {
        std::unique_lock<std::mutex> guard(lock);
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            for (size_t index = cursor; index < messages.size(); ++index)
            {
                if (messages[index].tag == tag && messages[index].data.find(text) != std::string::npos)
                    return true;
            }
            if (arrived.wait_until(guard, deadline) == std::cv_status::timeout)
                return false;
        }
    }

private:
    void Read()
    {
        std::vector<char> buffer(size_t(kEditorTransferBytes) + 1);
        while (!stopping)
        {
            pollfd waiting[2] = {{listening, POLLIN, 0}, {peer, POLLIN, 0}};
            if (poll(waiting, peer >= 0 ? 2 : 1, 50) <= 0)
                continue;
            if (waiting[0].revents & POLLIN)
                Accept();
            if (peer < 0 || !(waiting[1].revents & (POLLIN | POLLHUP)))
                continue;
            const ssize_t length = recv(peer, buffer.data(), buffer.size(), 0);
            if (length <= 0)
            {
                std::printf("[fake] the engine ended the link\n");
                std::fflush(stdout);
                std::lock_guard<std::mutex> guard(lock);
                close(peer);
                peer = -1;
                continue;
            }
            Message message;
            if (!SplitEditorRecord(buffer.data(), size_t(length), message.tag, message.data))
                continue;
            const std::string text = DescribeEditorRecord(message.tag, message.data);
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            std::lock_guard<std::mutex> guard(lock);
            messages.push_back(std::move(message));
            arrived.notify_all();
        }
    }

    // One engine at a time, of this user only.
    void Accept()
    {
        const int candidate = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (candidate < 0)
            return;
        ucred credentials{};
        socklen_t size = sizeof credentials;
        std::lock_guard<std::mutex> guard(lock);
        if (peer >= 0 || getsockopt(candidate, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            credentials.uid != getuid())
        {
            close(candidate);
            return;
        }
        peer = candidate;
        std::printf("[fake] an engine linked\n");
        std::fflush(stdout);
    }

    int listening = -1;
    int peer = -1;
    std::thread reader;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Message> messages;
    size_t cursor = 0;
};

pid_t Launch(const std::string& program)
{
    const pid_t child = fork();
    if (child == 0)
    {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::perror("qorn_fake_editor: cannot start the program");
        _exit(127);
    }
    return child;
}

bool WaitForExit(pid_t child, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        int status = 0;
        const pid_t ended = child > 0 ? waitpid(child, &status, WNOHANG) : -1;
        if (ended == child)
        {
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::printf("[fake] exit %d\n", code);
            std::fflush(stdout);
            return code == 0;
        }
        if (ended < 0 || Clock::now() > deadline)
        {
            std::printf("[fake] the program did not end within %g seconds\n", seconds);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Runs one line of the script; false when it failed.
bool RunLine(cFakeEditor& editor, const std::string& line, pid_t child)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "@wait-tag")
    {
        std::vector<std::string> rest;
        for (std::string token; words >> token;)
            rest.push_back(token);
        if (rest.size() < 2)
            return false;
        std::string text;
        for (size_t index = 1; index + 1 < rest.size(); ++index)
            text += (index > 1 ? " " : "") + rest[index];
        const double seconds = std::atof(rest.back().c_str());
        if (editor.WaitFor(rest[0], text, seconds))
            return true;
        std::printf("[fake] no '%s' holding '%s' within %g seconds\n", rest[0].c_str(), text.c_str(),
                    seconds);
        return false;
    }
    if (word == "@sleep")
    {
        double seconds = 0.0;
        words >> seconds;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return true;
    }
    if (word == "@drop")
    {
        editor.Stop();
        std::printf("[fake] dropped\n");
        std::fflush(stdout);
        return true;
    }
    if (word == "@wait-exit")
    {
        double seconds = 0.0;
        words >> seconds;
        return WaitForExit(child, seconds);
    }
    if (editor.SendLine(line))
        return true;
    std::printf("[fake] no engine to send '%s' to\n", line.c_str());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    std::string program;
    std::string linesFile;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--launch") == 0)
            program = argv[i + 1];
        else if (std::strcmp(argv[i], "--lines") == 0)
            linesFile = argv[i + 1];
    }
    std::ifstream lines(linesFile);
    if (linesFile.empty() || !lines)
    {
        std::fprintf(stderr, "usage: qorn_fake_editor [--launch PROGRAM] --lines FILE\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    cFakeEditor editor;
    if (!editor.Listen())
    {
        std::printf("Another editor is running.\n");
        return 1;
    }
    const pid_t child = program.empty() ? -1 : Launch(program);
    if (!program.empty())
    {
        std::printf("[fake] launched %d\n", int(child));
        std::fflush(stdout);
    }
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty())
            continue;
        if (!RunLine(editor, line, child))
            return 1;
    }
    return 0;
}
