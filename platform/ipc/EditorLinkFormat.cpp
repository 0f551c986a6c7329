// EditorLinkFormat: splitting a message and describing it for transcripts.
#include "platform/ipc/EditorLinkFormat.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

bool SplitEditorRecord(const void* record, size_t length, std::string& tag, std::string& data)
{
    if (!record || length < size_t(kEditorTagBytes))
        return false;
    const char* bytes = static_cast<const char*>(record);
    // Only the 64-byte tag field is searched; a tag with no zero in it takes all 64 bytes.
    const void* zero = std::memchr(bytes, 0, size_t(kEditorTagBytes));
    tag.assign(bytes, zero ? size_t(static_cast<const char*>(zero) - bytes) : size_t(kEditorTagBytes));
    // For a 70-byte message tagged "hello", the tag is "hello" and the data is the last 6 bytes.
    data.assign(bytes + kEditorTagBytes, length - size_t(kEditorTagBytes));
    return true;
}

std::string DescribeEditorRecord(const std::string& tag, const std::string& data)
{
    std::string text = "[editor] " + tag + " (" + std::to_string(data.size()) + " bytes)\n";
    // rfind from position 0 only tests whether the tag starts with "image ".
    if (tag.rfind("image ", 0) == 0)
    {
        const uLong crc =
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(crc));
        return text + "[editor] | crc32 " + digits + "\n";
    }
    std::string body = data;
    if (!body.empty() && body.back() == '\0')
        body.pop_back();
    for (size_t start = 0; start < body.size();)
    {
        size_t end = body.find("\r\n", start);
        if (end == std::string::npos)
            end = body.size();
        text += "[editor] | " + body.substr(start, end - start) + "\n";
        // Skipping two bytes steps over the CR LF; the last piece, without one, ends at the body's
        // end and stops the loop, so data "a\r\nb\0" gives the lines "a" and "b".
        start = end + 2;
    }
    return text;
}
