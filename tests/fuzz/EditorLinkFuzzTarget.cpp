// Fuzz target for the editor link's readers: the input is a run of datagrams that an editor sends the engine.
//
// Each datagram is a two-byte length (little-endian) and that many bytes (fewer at the input's end). A
// length with its top bit set stands for a long datagram: its bytes repeated to the longest line the engine
// takes, give or take two bytes, so that lines just within and just past the limit come often. A length of
// zero is an empty datagram, which the engine reads as the editor's end of the link: it must close it and
// link again.
//
// The datagrams go over a real socket to the engine's end (cSocketEditorChannel), whose lines must be what
// the rule says: each datagram's bytes up to its first zero, empty ones left out, too long ones dropped and
// counted, never more than a pass's worth at a time. The editor's own reader (SplitEditorRecord,
// DescribeEditorRecord) reads each datagram as a message too.
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cSocketEditorChannel.h"
#include "tests/platform/ipc/TestEditorListener.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The last line of every input, so that the reader knows when it has everything.
const std::string kEndLine = "\x01end of input";

struct Harness
{
    Harness() : channel(listener.GetName(), getuid()) { Link(); }

    void Link()
    {
        if (!channel.Connect() || !listener.Accept())
            std::abort();
    }

    // Takes what has arrived: every pass within its limit, the lines appended to the ones taken so far.
    void Take()
    {
        std::vector<std::string> lines;
        const int dropped = channel.TakeLines(lines);
        if (dropped < 0 || int(lines.size()) + dropped > kEditorMaxLinesPerPass)
            std::abort();
        droppedSoFar += dropped;
        for (const std::string& line : lines)
            taken.push_back(line);
    }

    // Sends one datagram, taking lines while the socket is full.
    void Send(const std::string& datagram)
    {
        for (;;)
        {
            const ssize_t sent =
                send(listener.GetPeer(), datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent == ssize_t(datagram.size()))
                return;
            if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                std::abort();
            Take();
        }
    }

    // Takes lines until the end line came or the link closed, then checks them against what was sent.
    void Check(const std::vector<std::string>& expected, int expectedDropped, bool closes)
    {
        for (int pass = 0; pass < 100000; ++pass)
        {
            if (!taken.empty() && taken.back() == kEndLine)
                break;
            if (!channel.IsConnected())
                break;
            Take();
        }
        // Everything sent before an empty datagram is read before the link closes at it.
        if (taken != expected || droppedSoFar != expectedDropped || channel.IsConnected() == closes)
            std::abort();
        taken.clear();
        droppedSoFar = 0;
    }

    cTestEditorListener listener;
    cSocketEditorChannel channel;
    std::vector<std::string> taken;
    int droppedSoFar = 0;
};

// The editor's reader on the same bytes: a message of 64 bytes or more splits into a tag without a zero
// and the data after the tag field; its description is whole lines.
void ReadAsMessage(const std::string& datagram)
{
    std::string tag;
    std::string data;
    const bool split = SplitEditorRecord(datagram.data(), datagram.size(), tag, data);
    if (split != (datagram.size() >= size_t(kEditorTagBytes)))
        std::abort();
    if (!split)
        return;
    if (tag.size() > size_t(kEditorTagBytes) || tag.find('\0') != std::string::npos ||
        data.size() != datagram.size() - size_t(kEditorTagBytes))
        std::abort();
    const std::string described = DescribeEditorRecord(tag, data);
    if (described.empty() || described.back() != '\n')
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    std::vector<std::string> expected;
    int expectedDropped = 0;
    bool closes = false;
    size_t at = 0;
    while (at + 2 <= size && !closes)
    {
        const unsigned field = unsigned(data[at]) | (unsigned(data[at + 1]) << 8);
        at += 2;
        const size_t length = std::min(size_t(field & 0x7FFFu), size - at);
        std::string datagram(reinterpret_cast<const char*>(data + at), length);
        at += length;
        if ((field & 0x8000u) && !datagram.empty())
        {
            const size_t wanted = size_t(kEditorMaxLineBytes) - 1 + field % 4;
            while (datagram.size() < wanted)
                datagram += datagram.substr(0, wanted - datagram.size());
        }
        ReadAsMessage(datagram);
        harness.Send(datagram);
        if (datagram.empty())
        {
            closes = true;
            break;
        }
        // A line and its zero fill at most the longest line plus one byte.
        if (datagram.size() > size_t(kEditorMaxLineBytes) + 1)
        {
            ++expectedDropped;
            continue;
        }
        const std::string line = datagram.substr(0, datagram.find('\0'));
        if (line.size() > size_t(kEditorMaxLineBytes))
            ++expectedDropped;
        else if (!line.empty())
            expected.push_back(line);
    }
    if (!closes)
    {
        harness.Send(kEndLine + std::string(1, '\0'));
        expected.push_back(kEndLine);
    }
    harness.Check(expected, expectedDropped, closes);
    if (closes)
    {
        // The editor comes back.
        harness.listener.Drop();
        harness.Link();
    }
    return 0;
}
