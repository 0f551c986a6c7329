// Tests of the editor link's engine end: the message layout, the socket's rules and reconnection.
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/ipc/cSocketEditorChannel.h"
#include "tests/platform/ipc/TestEditorListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// Builds a message as the channel sends it: the tag at the start of a zero-filled field of
// kEditorTagBytes, then the data. A tag of the field's full length leaves no zero in it.
std::string Record(const std::string& tag, const std::string& data)
{
    std::string record(size_t(kEditorTagBytes), '\0');
    record.replace(0, tag.size(), tag);
    return record + data;
}

// Each test gets a fresh listener and so a name of its own, which keeps tests from reaching each
// other's editor end.
class EditorChannelTest : public ::testing::Test
{
protected:
    // A channel linked to the listener, its connection accepted.
    void Link(cSocketEditorChannel& channel)
    {
        // An ASSERT in a void helper returns from this helper only, so the calling test goes on
        // after a failed link.
        ASSERT_TRUE(channel.Connect());
        // The channel's connection waits in the listener's queue until Accept takes it, within a
        // second.
        ASSERT_TRUE(listener.Accept());
    }

    cTestEditorListener listener;
};
} // namespace

TEST(EditorLinkFormatTest, AMessageSplitsAtTheTagFieldAndReadsAsTranscriptLines)
{
    std::string tag;
    std::string data;
    // Sixty-three bytes cannot hold the tag field, so the split fails.
    EXPECT_FALSE(SplitEditorRecord(std::string(63, 'x').data(), 63, tag, data))
        << "shorter than the tag field";
    // The 74 bytes are the 64-byte tag field followed by the 10 data bytes.
    ASSERT_TRUE(SplitEditorRecord(Record("treedata", "WP1\r\nWP2\r\n").data(), 74, tag, data));
    EXPECT_EQ(tag, "treedata");
    EXPECT_EQ(data, "WP1\r\nWP2\r\n");
    // A tag field without a zero is read to its end.
    const std::string full(64, 'T');
    // All 64 bytes are tag, and the data is empty.
    ASSERT_TRUE(SplitEditorRecord(full.data(), full.size(), tag, data));
    EXPECT_EQ(tag, full);
    EXPECT_EQ(data, "");

    // Each tag and data pair with its transcript text: a header with the tag and the data's size,
    // then one "| " line per line of data. A trailing "\r\n" adds no empty line, a last line
    // without one still shows, a trailing zero byte is not shown, and an image's data shows as its
    // CRC-32 instead.
    const struct
    {
        const char* tag;
        std::string data;
        const char* described;
    } cases[] = {
        {"start", "", "[editor] start (0 bytes)\n"},
        {"treedata", "WP1\r\nA|B\r\n", "[editor] treedata (10 bytes)\n[editor] | WP1\n[editor] | A|B\n"},
        {"consoleoutput", std::string("hello\0", 6), "[editor] consoleoutput (6 bytes)\n[editor] | hello\n"},
        {"entityproperties", "\r\nGAMEWORLD\r\nlast",
         "[editor] entityproperties (17 bytes)\n[editor] | \n"
         "[editor] | GAMEWORLD\n[editor] | last\n"},
        // The CRC-32 of "123456789" is cbf43926.
        {"image 3 1", "123456789", "[editor] image 3 1 (9 bytes)\n[editor] | crc32 cbf43926\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeEditorRecord(c.tag, c.data), c.described) << c.tag;
}

TEST_F(EditorChannelTest, WithoutAnEditorTheChannelStaysClosedAndSendsNothing)
{
    // No listener has the "-nobody" name, so Connect fails and the channel stays closed.
    cSocketEditorChannel channel(listener.GetName() + "-nobody", getuid());
    EXPECT_FALSE(channel.Connect());
    EXPECT_FALSE(channel.IsConnected());
    // A closed channel sends nothing and takes nothing: TakeLines returns 0 and leaves the vector
    // empty.
    EXPECT_FALSE(channel.Send("x", 1));
    std::vector<std::string> lines;
    EXPECT_EQ(channel.TakeLines(lines), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(EditorChannelTest, AMessageArrivesWholeAndAPeerOfAnotherUserIsRefused)
{
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Link(channel);
    // The largest message: the tag field plus data filling the rest of kEditorTransferBytes. A
    // sequenced-packet socket keeps it as one datagram.
    const std::string big = Record("treedata", std::string(kEditorTransferBytes - kEditorTagBytes, 'a'));
    ASSERT_TRUE(channel.Send(big.data(), big.size()));
    ssize_t size = 0;
    EXPECT_EQ(listener.Receive(size), big);

    // The credential check: a listener of an unexpected user is left at once.
    cSocketEditorChannel strict(listener.GetName(), getuid() + 1);
    EXPECT_FALSE(strict.Connect());
    EXPECT_FALSE(strict.IsConnected());
    // The listener still sees the connection, and reading it gives size 0 once the engine has
    // closed its end.
    ASSERT_TRUE(listener.Accept());
    listener.Receive(size);
    EXPECT_EQ(size, 0) << "the engine closed its end";
}

TEST_F(EditorChannelTest, LinesEndAtTheirZeroAndEmptyOrTooLongOnesAreLeft)
{
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Link(channel);
    const std::string longest(size_t(kEditorMaxLineBytes), 'L');
    // SendLine ends with a zero; SendBytes sends no zero, so the datagram's end ends the line. The
    // bytes after the first zero are dropped.
    ASSERT_TRUE(listener.SendLine("echo a"));
    ASSERT_TRUE(listener.SendBytes("echo b"));
    ASSERT_TRUE(listener.SendBytes(std::string("echo c\0ignored", 14)));
    // An empty line is dropped and not counted.
    ASSERT_TRUE(listener.SendLine(""));
    ASSERT_TRUE(listener.SendLine(longest));
    // A line one byte longer than kEditorMaxLineBytes is refused and counted.
    ASSERT_TRUE(listener.SendLine(longest + "L"));
    // Without its zero the same line fits the read, and is still a byte too long.
    ASSERT_TRUE(listener.SendBytes(longest + "L"));
    ASSERT_TRUE(listener.SendLine("echo d"));
    std::vector<std::string> lines;
    // TakeLines returns only the count of refused over-long lines; the empty line is not among
    // them.
    EXPECT_EQ(channel.TakeLines(lines), 2) << "two lines too long";
    EXPECT_EQ(lines, (std::vector<std::string>{"echo a", "echo b", "echo c", longest, "echo d"}));
    // Refusing lines does not close the link.
    EXPECT_TRUE(channel.IsConnected());
}

TEST_F(EditorChannelTest, AFloodIsTakenSixtyFourLinesAPass)
{
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Link(channel);
    for (int line = 0; line < 100; ++line)
        ASSERT_TRUE(listener.SendLine("echo " + std::to_string(line)));
    std::vector<std::string> lines;
    // A pass takes at most kEditorMaxLinesPerPass lines. Of 100 sent, the first pass ends at "echo
    // 63", and the next takes the remaining 36 from "echo 64".
    channel.TakeLines(lines);
    ASSERT_EQ(lines.size(), size_t(kEditorMaxLinesPerPass));
    EXPECT_EQ(lines.back(), "echo 63");
    lines.clear();
    channel.TakeLines(lines);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines.front(), "echo 64");
}

TEST_F(EditorChannelTest, TheEditorsEndClosesTheLinkWhichIsTriedAgainOnceAnInterval)
{
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Link(channel);
    listener.Drop();
    std::vector<std::string> lines;
    // TakeLines reads the end of stream and closes the channel.
    channel.TakeLines(lines);
    EXPECT_FALSE(channel.IsConnected()) << "end of stream";

    // With an interval of zero, PollReconnect tries at once and returns true when the connection
    // is made.
    channel.SetReconnectInterval(std::chrono::milliseconds(0));
    EXPECT_TRUE(channel.PollReconnect());
    ASSERT_TRUE(listener.Accept());
    // PollReconnect returns false while the channel is linked.
    EXPECT_FALSE(channel.PollReconnect()) << "already linked";

    // A send to an editor that is gone closes the link; the next attempt waits for the interval.
    listener.Drop();
    // The editor's end is closed and nothing listens, so the send fails and closes the link.
    listener.StopListening();
    const std::string record = Record("start", "");
    EXPECT_FALSE(channel.Send(record.data(), record.size()));
    EXPECT_FALSE(channel.IsConnected());
    channel.SetReconnectInterval(std::chrono::hours(1));
    // With an hour's interval and no listener, no reconnection is made. Once the listener is back,
    // the hour still has to pass.
    EXPECT_FALSE(channel.PollReconnect()) << "no editor";
    listener.Listen();
    EXPECT_FALSE(channel.PollReconnect()) << "within the interval";
}

TEST(RecordingEditorChannelTest, KeepsMessagesAndHandsOutFedLinesWhileLinked)
{
    // A recording channel made with false refuses to connect and to reconnect.
    cRecordingEditorChannel absent(false);
    EXPECT_FALSE(absent.Connect());
    EXPECT_FALSE(absent.PollReconnect());

    cRecordingEditorChannel channel;
    ASSERT_TRUE(channel.Connect());
    const std::string record = Record("treedata", "WP1\r\n");
    EXPECT_TRUE(channel.Send(record.data(), record.size()));
    channel.Feed("echo a");
    // The empty fed line is not handed out, just as the socket channel drops one.
    channel.Feed(std::string("", 0));
    std::vector<std::string> lines;
    channel.TakeLines(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"echo a"});
    ASSERT_EQ(channel.Records().size(), 1u);
    EXPECT_EQ(channel.Records()[0].tag, "treedata");

    // After Close(true) each send is refused and counted, yet PollReconnect succeeds. The refused
    // message is not recorded, so DataOf still finds only the first one.
    channel.Close(true);
    EXPECT_FALSE(channel.Send(record.data(), record.size()));
    EXPECT_EQ(channel.RefusedCount(), 1);
    EXPECT_TRUE(channel.PollReconnect());
    EXPECT_EQ(channel.DataOf("treedata"), std::vector<std::string>{"WP1\r\n"});
}
