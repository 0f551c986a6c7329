// cGLCallRecorder: the OpenGL calls of a stretch of the program, taken on their way to the driver and played
// back straight to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Attached, the recorder stands in libepoxy's entry points of every GL function the engine calls, so the
// program under it runs unchanged: each call goes on to the driver's own function. Between Start and Stop
// the calls are also kept with copies of the memory they read (buffer and texture data, uniform values),
// so that Play sends the same calls again with nothing in between but a loop.
//
// Calls that make, delete or query objects, or write into memory, are passed on but not kept: a playback
// works on the objects the recorded stretch used, which must still exist.
//
// One recorder at a time, on the thread whose GL context is current.
class cGLCallRecorder
{
public:
    cGLCallRecorder() = default;
    ~cGLCallRecorder();
    cGLCallRecorder(const cGLCallRecorder&) = delete;
    cGLCallRecorder& operator=(const cGLCallRecorder&) = delete;

    // Needs the context current; false (nothing attached) when the driver lacks one of the functions.
    bool Attach();
    // Gives libepoxy back its entry points.
    void Detach();

    // Forgets what was kept and keeps the calls from now on.
    void Start();
    void Stop();
    // Sends the kept calls to the driver in their order.
    void Play() const;

    size_t GetKeptCount() const { return calls.size(); }
    uint64_t GetPassedOverCount() const { return passedOver; }
    uint64_t GetDrawCount() const { return draws; }
    uint64_t GetDataBytes() const { return dataBytes; }

    // What the entry points add a call with.
    void Keep(std::function<void()> call) { calls.push_back(std::move(call)); }
    void PassOver() { ++passedOver; }
    void CountDraw() { ++draws; }
    void CountData(size_t bytes) { dataBytes += bytes; }

private:
    std::vector<std::function<void()>> calls;
    std::vector<std::function<void()>> restore;
    uint64_t passedOver = 0;
    uint64_t draws = 0;
    uint64_t dataBytes = 0;
};
