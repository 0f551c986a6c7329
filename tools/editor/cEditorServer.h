// cEditorServer: the editor's end of the link: listens, accepts one engine, reads on its own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The editor listens on its name in the abstract namespace and the engine connects at its start-up. One
// engine at a time: a second connection is closed at once, and so is a peer of another user (the name has
// no file permissions). The reader thread turns datagrams into events that the window's thread takes
// once a frame, so a busy frame never makes the engine think its editor hangs. Lines go out from the
// calling thread, one datagram each (the line and a zero).
class cEditorServer
{
public:
    enum eListenResult
    {
        kListening,
        kNameTaken,
        kListenFailed
    };

    struct Event
    {
        enum eKind
        {
            kLinked,  // an engine connected
            kMessage, // a message: tag and data
            kEnded,   // the engine's end closed
            kRefused  // a connection turned away; text says why
        };
        eKind kind = kMessage;
        std::string tag;
        std::string data;
    };

    cEditorServer() = default;
    ~cEditorServer();
    cEditorServer(const cEditorServer&) = delete;
    cEditorServer& operator=(const cEditorServer&) = delete;

    // Binds the name and starts the reader. kNameTaken: another editor of this data folder runs.
    eListenResult Listen(const std::string& socketName);
    // Takes an already connected socket as the engine's end (tests hand it one end of a socket pair);
    // starts the reader if Listen did not.
    void Adopt(int descriptor);
    // Stops the reader and closes every socket.
    void Stop();

    bool IsConnected() const { return connected.load(); }
    // One script line to the engine; false without an engine or when the send failed.
    bool SendLine(const std::string& line);

    // The events since the last call, in order.
    void TakeEvents(std::vector<Event>& events);
    // Waits until an event is queued or the time has passed; true when one is.
    bool WaitForEvent(int milliseconds);

private:
    void Read();
    void Accept();
    void ReceiveFromPeer(std::vector<char>& buffer);
    void ClosePeer();
    void Post(Event event);
    void StartReader();

    int listening = -1;
    int peer = -1;
    std::thread reader;
    std::atomic<bool> stopping{false};
    std::atomic<bool> connected{false};
    // Guards the peer descriptor and the queue.
    std::mutex lock;
    std::condition_variable queued;
    std::vector<Event> events;
};
