// cFile: reads with an optional buffer and whole-file writes, reporting system failures.
#include "base/cFile.h"

#include "base/FatalMessage.h"
#include "base/TrackedAllocator.h"

#include <cstring>

cFile::~cFile()
{
    Close();
    TrackedFree(readBuffer);
}

bool cFile::Open(const cString& diskPath)
{
    Close();
    if (!handle.OpenForReading(diskPath.Text()))
        return false;
    path = diskPath;
    // Zeroing the buffer counters keeps bytes buffered from an earlier file from being served.
    readBufferFill = readBufferPosition = 0;
    return true;
}

void cFile::Close()
{
    handle.Close();
    path = "/*Noname*/";
    readBufferFill = readBufferPosition = 0;
}

void cFile::SetBuffered(int bufferSize)
{
    buffered = bufferSize > 0;
    if (!buffered)
        return;
    // A new size reallocates and drops any unread buffered bytes. A size of 0 or less only turns
    // buffering off, and the old buffer stays until the destructor.
    readBuffer = static_cast<char*>(TrackedRealloc(readBuffer, size_t(bufferSize), "cFile", __LINE__));
    readBufferSize = bufferSize;
    readBufferFill = readBufferPosition = 0;
}

bool cFile::ReadDirect(void* buffer, int count)
{
    return ReadUpTo(buffer, count) == count;
}

int cFile::ReadUpTo(void* buffer, int count)
{
    int done = 0;
    // The system may return fewer bytes than asked, so the loop repeats: for 100 bytes, it might
    // get 60 and then 40.
    while (done < count)
    {
        const long got = handle.Read(static_cast<char*>(buffer) + done, size_t(count - done));
        if (got < 0)
        {
            FatalMessage("ReadFile failed!");
            return done;
        }
        if (got == 0)
        {
            FatalMessage("Read failed!");
            return done;
        }
        done += int(got);
    }
    return done;
}

bool cFile::Read(void* buffer, int count)
{
    if (count <= 0)
        return true;
    if (!buffered)
        return ReadDirect(buffer, count);
    char* out = static_cast<char*>(buffer);
    while (count > 0)
    {
        // The buffer refills only once it is used up. With a 4096-byte buffer, a 10000-byte Read
        // copies 4096, 4096 and 1808, and the 2288 bytes left serve the next call.
        if (readBufferPosition == readBufferFill)
        {
            const long got = handle.Read(readBuffer, size_t(readBufferSize));
            if (got < 0)
            {
                FatalMessage("ReadFile failed!");
                return false;
            }
            if (got == 0)
            {
                FatalMessage("Read failed!");
                return false;
            }
            readBufferFill = int(got);
            readBufferPosition = 0;
        }
        const int available = readBufferFill - readBufferPosition;
        const int chunk = count < available ? count : available;
        std::memcpy(out, readBuffer + readBufferPosition, size_t(chunk));
        readBufferPosition += chunk;
        out += chunk;
        count -= chunk;
    }
    return true;
}

bool cFile::WriteWhole(const cString& diskPath, const void* bytes, int count)
{
    // A negative count is clamped to 0, which writes nothing.
    switch (cOSFile::ReplaceFile(diskPath.Text(), bytes, size_t(count > 0 ? count : 0)))
    {
    case cOSFile::eReplaceResult::Written:
        return true;
    case cOSFile::eReplaceResult::NothingWritten:
        FatalMessage("Write failed!");
        return false;
    case cOSFile::eReplaceResult::CreateFailed:
    case cOSFile::eReplaceResult::WriteFailed:
        break;
    }
    FatalMessage("WriteFile failed!");
    return false;
}
