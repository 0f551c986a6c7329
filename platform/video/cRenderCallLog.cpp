// cRenderCallLog: the readable record of the calls made on the null graphics system and its devices.
#include "platform/video/cRenderCallLog.h"

void cRenderCallLog::Add(const std::string& line)
{
    // The lock lets several threads append while another reads.
    std::lock_guard<std::mutex> guard(mutex);
    // With keeping off the line is dropped, but the lock is still taken.
    if (keepingLines)
        lines.push_back(line);
}

void cRenderCallLog::SetKeepingLines(bool keep)
{
    std::lock_guard<std::mutex> guard(mutex);
    keepingLines = keep;
}

std::vector<std::string> cRenderCallLog::Lines() const
{
    std::lock_guard<std::mutex> guard(mutex);
    // Returns a copy taken under the lock, so the caller can iterate while other threads keep
    // appending.
    return lines;
}

std::string cRenderCallLog::Text() const
{
    std::lock_guard<std::mutex> guard(mutex);
    // An empty log yields an empty string; lines "A" and "B" yield "A\nB\n".
    std::string text;
    for (const std::string& line : lines)
    {
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<std::string> cRenderCallLog::LinesStartingWith(const std::string& prefix) const
{
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::string> found;
    for (const std::string& line : lines)
    {
        // Compares at most prefix.size() characters: a line shorter than the prefix never matches,
        // and an empty prefix matches every line.
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            found.push_back(line);
        }
    }
    return found;
}

bool cRenderCallLog::Contains(const std::string& line) const
{
    std::lock_guard<std::mutex> guard(mutex);
    // Whole-line equality, not a substring search.
    for (const std::string& entry : lines)
    {
        if (entry == line)
        {
            return true;
        }
    }
    return false;
}

void cRenderCallLog::Clear()
{
    std::lock_guard<std::mutex> guard(mutex);
    // Leaves the keeping setting as it is.
    lines.clear();
}
