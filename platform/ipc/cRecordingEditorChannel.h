// cRecordingEditorChannel: an editor link in memory that keeps every message, for tests and qorn-console.
#pragma once

#include "platform/ipc/cEditorChannel.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// A present channel links at start-up as a listening editor would; an absent one never does. Every
// message sent is kept as its tag and data and, with a print stream, written there at once in the
// form of DescribeEditorRecord (except "consoleoutput", which would repeat the console). Lines fed in
// come out of TakeLines as if the editor had sent them.
class cRecordingEditorChannel : public cEditorChannel
{
public:
    struct Record
    {
        std::string tag;
        std::string data;
    };

    explicit cRecordingEditorChannel(bool isPresent = true) : present(isPresent) {}

    void SetPrintStream(std::FILE* stream) { printStream = stream; }

    bool Connect() override;
    bool IsConnected() const override;
    bool Send(const void* record, size_t length) override;
    int TakeLines(std::vector<std::string>& lines) override;
    bool PollReconnect() override;

    // A line from the editor, taken by the next TakeLines.
    void Feed(const std::string& line);
    // The editor goes away (its end of the link closes); present again says whether it comes back.
    void Close(bool comesBack);
    // The messages kept so far, in order; Take empties the list.
    std::vector<Record> Records() const;
    std::vector<Record> TakeRecords();
    // The messages kept so far under the tag.
    std::vector<std::string> DataOf(const std::string& tag) const;
    // How many messages were refused (sent while the link was closed).
    int RefusedCount() const;

private:
    bool present;
    bool connected = false;
    std::FILE* printStream = nullptr;
    mutable std::mutex lock;
    std::vector<Record> records;
    std::deque<std::string> waitingLines;
    int refused = 0;
};
