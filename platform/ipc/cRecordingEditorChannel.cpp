// cRecordingEditorChannel: keeping, printing and feeding the messages of an editor link in memory.
#include "platform/ipc/cRecordingEditorChannel.h"

#include "platform/ipc/EditorLinkFormat.h"

bool cRecordingEditorChannel::Connect()
{
    std::lock_guard<std::mutex> guard(lock);
    // Connecting succeeds exactly when the simulated editor is present.
    connected = present;
    return connected;
}

bool cRecordingEditorChannel::IsConnected() const
{
    std::lock_guard<std::mutex> guard(lock);
    return connected;
}

bool cRecordingEditorChannel::Send(const void* record, size_t length)
{
    Record kept;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A closed link or a message shorter than the tag field is counted as refused and not
        // kept.
        if (!connected || !SplitEditorRecord(record, length, kept.tag, kept.data))
        {
            ++refused;
            return false;
        }
        records.push_back(kept);
        // Printing happens under the lock, so transcripts from several sending threads neither
        // interleave nor leave record order.
        if (printStream && kept.tag != "consoleoutput")
        {
            const std::string text = DescribeEditorRecord(kept.tag, kept.data);
            std::fwrite(text.data(), 1, text.size(), printStream);
            std::fflush(printStream);
        }
    }
    return true;
}

int cRecordingEditorChannel::TakeLines(std::vector<std::string>& lines)
{
    std::lock_guard<std::mutex> guard(lock);
    for (int taken = 0; taken < kEditorMaxLinesPerPass && !waitingLines.empty(); ++taken)
    {
        // A fed line is cut at its first zero, as the editor's zero-terminated datagram would be;
        // when find returns npos the line stays whole.
        const std::string line = waitingLines.front().substr(0, waitingLines.front().find('\0'));
        waitingLines.pop_front();
        if (!line.empty())
            lines.push_back(line);
    }
    // Fed lines have no length limit here, so none is ever counted as dropped.
    return 0;
}

bool cRecordingEditorChannel::PollReconnect()
{
    std::lock_guard<std::mutex> guard(lock);
    // Nothing happens while linked or while the editor is away for good.
    if (connected || !present)
        return false;
    connected = true;
    return true;
}

void cRecordingEditorChannel::Feed(const std::string& line)
{
    std::lock_guard<std::mutex> guard(lock);
    waitingLines.push_back(line);
}

void cRecordingEditorChannel::Close(bool comesBack)
{
    std::lock_guard<std::mutex> guard(lock);
    connected = false;
    present = comesBack;
    // Lines not yet taken are lost with the link.
    waitingLines.clear();
}

std::vector<cRecordingEditorChannel::Record> cRecordingEditorChannel::Records() const
{
    std::lock_guard<std::mutex> guard(lock);
    // A copy is returned, so the caller can read it while sends continue.
    return records;
}

std::vector<cRecordingEditorChannel::Record> cRecordingEditorChannel::TakeRecords()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<Record> taken;
    // Swapping leaves the kept list empty and hands over its messages in order.
    taken.swap(records);
    return taken;
}

std::vector<std::string> cRecordingEditorChannel::DataOf(const std::string& tag) const
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> found;
    for (const Record& record : records)
    {
        if (record.tag == tag)
            found.push_back(record.data);
    }
    return found;
}

int cRecordingEditorChannel::RefusedCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return refused;
}
