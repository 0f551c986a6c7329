// EditorLinkFormat: the layout of the editor link's messages, shared by both ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Engine to editor: one datagram per message. Bytes 0-63 hold the tag, its zero and zeros after it; the
// data follows at byte 64, so a message is the data's length + 64 bytes and never more than the engine's
// transfer buffer. Editor to engine: one datagram per script line, the line's bytes and a zero.
constexpr const char* kEditorWindowTitle = "QornEditor - Tessaverde";
constexpr int kEditorTagBytes = 64;
constexpr int kEditorTransferBytes = 128 * 1024;
// The longest script line the engine takes from the editor (its zero not counted); longer ones are dropped.
constexpr int kEditorMaxLineBytes = 64 * 1024;
// The engine takes at most this many lines per pass of its loop, so that a flood cannot stop its ticks.
constexpr int kEditorMaxLinesPerPass = 64;
constexpr int kEditorSendBufferBytes = 256 * 1024;
// A send to an editor that does not read gives up after this long and closes the link.
constexpr int kEditorSendTimeoutMilliseconds = 2000;
// A closed link is tried again at most this often.
constexpr int kEditorReconnectMilliseconds = 1000;

// Splits a message into its tag (the bytes before the first zero of the tag field) and its data. False
// for a message shorter than the tag field.
bool SplitEditorRecord(const void* record, size_t length, std::string& tag, std::string& data);

// A message as people read it: "[editor] TAG (N bytes)", then "[editor] | LINE" for every CR LF line of
// the data (one trailing zero dropped first); for an "image" the CRC-32 of its pixels instead. Every line
// ends with a line feed.
std::string DescribeEditorRecord(const std::string& tag, const std::string& data);
