// Tests of the tracking allocator: size classes, per-block records, statistics, threads, the fatal box hook.
#include "base/FatalMessage.h"
#include "base/TrackedAllocator.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(TrackedAllocator, SizeClassesAreThirtyTwoShiftedByTheIndex)
{
    // Class n holds requests of up to 32 << n bytes: 0 to 32 bytes are class 0, 33 to 64 class 1,
    // and 65 starts class 2.
    EXPECT_EQ(TrackedClassIndex(0), 0);
    EXPECT_EQ(TrackedClassIndex(1), 0);
    EXPECT_EQ(TrackedClassIndex(32), 0);
    EXPECT_EQ(TrackedClassIndex(33), 1);
    EXPECT_EQ(TrackedClassIndex(64), 1);
    EXPECT_EQ(TrackedClassIndex(65), 2);
    // 64 << 20 equals 32 << 21, which is the last class; any larger request is clamped to it.
    EXPECT_EQ(TrackedClassIndex(size_t(64) << 20), 21);
    EXPECT_EQ(TrackedClassIndex(size_t(1) << 40), 21) << "oversized requests are counted in the last class";
}

TEST(TrackedAllocator, BlocksCarryTheirRequestAndSourcePosition)
{
    // Counts are compared with a snapshot, because blocks from other tests may already be live in
    // the class.
    const TrackedClassStats before = GetTrackedClassStats(TrackedClassIndex(100));
    void* block = TrackedAlloc(100, "cTest", 17);
    EXPECT_EQ(TrackedBlockSize(block), 100u);
    EXPECT_STREQ(TrackedBlockFile(block), "cTest");
    EXPECT_EQ(TrackedBlockLine(block), 17);
    const TrackedClassStats during = GetTrackedClassStats(TrackedClassIndex(100));
    // 100 bytes fall in class 2, whose blocks are 32 << 2 = 128 bytes, but bytesInUse grows by the
    // requested 100.
    EXPECT_EQ(during.blockSize, 128);
    EXPECT_EQ(during.blocksInUse, before.blocksInUse + 1);
    EXPECT_EQ(during.bytesInUse, before.bytesInUse + 100);
    TrackedFree(block);
    const TrackedClassStats after = GetTrackedClassStats(TrackedClassIndex(100));
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    // Freeing null must be accepted.
    TrackedFree(nullptr);
}

TEST(TrackedAllocator, ReallocStaysInPlaceWithinItsClassAndKeepsContents)
{
    // Realloc of null allocates; 41 bytes land in class 1.
    char* block = static_cast<char*>(TrackedRealloc(nullptr, 41, "cTest", 1));
    std::memcpy(block, "hello", 6);
    // 64 still fits class 1, so the block stays put while its size and line are updated.
    char* same = static_cast<char*>(TrackedRealloc(block, 64, "cTest", 2));
    EXPECT_EQ(same, block);
    EXPECT_EQ(TrackedBlockSize(same), 64u);
    EXPECT_EQ(TrackedBlockLine(same), 2);
    // 65 crosses into class 2, so the block moves and its bytes are copied.
    char* moved = static_cast<char*>(TrackedRealloc(same, 65, "cTest", 3));
    EXPECT_STREQ(moved, "hello");
    EXPECT_EQ(TrackedBlockSize(moved), 65u);
    TrackedFree(moved);
}

TEST(TrackedAllocator, EveryNewPassesThroughIt)
{
    struct Probe
    {
        int value = 3;
    };
    Probe* tracked = QNEW Probe;
    EXPECT_EQ(TrackedBlockSize(tracked), sizeof(Probe));
    // QNEW records the calling source file; the check only needs the file name somewhere in the
    // recorded text.
    EXPECT_NE(std::string(TrackedBlockFile(tracked)).find("TrackedAllocatorTest"), std::string::npos);
    delete tracked;
    std::vector<int>* plain = new std::vector<int>(5);
    // Plain new is labelled "<new>", and the vector's own buffer is tracked at its exact size.
    EXPECT_STREQ(TrackedBlockFile(plain), "<new>");
    EXPECT_EQ(TrackedBlockSize(plain->data()), 5 * sizeof(int));
    delete plain;
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    Wide* wide = new Wide;
    // Over-aligned types must still get their 64-byte alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete wide;
}

TEST(TrackedAllocator, ThreadsAllocateConcurrently)
{
    const TrackedClassStats before = GetTrackedClassStats(TrackedClassIndex(48));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            []
            {
                // Four threads each run 20000 allocate-free pairs; the count returning to the
                // snapshot shows that no update is lost.
                for (int i = 0; i < 20000; ++i)
                {
                    void* block = TrackedAlloc(48, "cThread", i);
                    TrackedFree(block);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GetTrackedClassStats(TrackedClassIndex(48)).blocksInUse, before.blocksInUse);
}

TEST(TrackedAllocator, CountsAddUpAcrossThreadsThatAllocateReleaseAndEnd)
{
    // 200 bytes fall in class 3, which covers 129 to 256 bytes.
    const int classIndex = TrackedClassIndex(200);
    const TrackedClassStats before = GetTrackedClassStats(classIndex);
    std::vector<void*> blocks(100);
    // Allocated on a thread that ends while they live, then released here.
    std::thread(
        [&]
        {
            for (void*& block : blocks)
                block = TrackedAlloc(200, "cThread", 1);
        })
        .join();
    TrackedClassStats during = GetTrackedClassStats(classIndex);
    // The counts from the ended thread remain: 100 blocks and 100 * 200 = 20000 bytes.
    EXPECT_EQ(during.blocksInUse - before.blocksInUse, 100);
    EXPECT_EQ(during.bytesInUse - before.bytesInUse, 100 * 200);
    // Half of the blocks are freed on a different thread from the one that allocated them.
    for (int i = 0; i < 50; ++i)
        TrackedFree(blocks[size_t(i)]);
    // The other half released on a thread that goes on living until the counts are read.
    std::atomic<bool> released{false};
    std::atomic<bool> read{false};
    std::thread living(
        [&]
        {
            for (int i = 50; i < 100; ++i)
                TrackedFree(blocks[size_t(i)]);
            released = true;
            while (!read)
                std::this_thread::yield();
        });
    // The counts are read only after the living thread has freed its half and while it still waits
    // on read, so they must include releases by a thread that has not ended.
    while (!released)
        std::this_thread::yield();
    during = GetTrackedClassStats(classIndex);
    read = true;
    living.join();
    EXPECT_EQ(during.blocksInUse, before.blocksInUse);
    EXPECT_EQ(during.bytesInUse, before.bytesInUse);
    // After that thread ends, its releases still count.
    EXPECT_EQ(GetTrackedClassStats(classIndex).blocksInUse, before.blocksInUse);
}

namespace
{
std::string lastCaption;
std::string lastText;
void Capture(const char* caption, const char* text)
{
    lastCaption = caption;
    lastText = text;
}
} // namespace

TEST(FatalMessage, GoesToTheMessageBoxWithItsCaption)
{
    // The previous presenter is restored straight afterwards, so later code shows boxes as before.
    const MessageBoxPresenter previous = SetMessageBoxPresenter(&Capture);
    FatalMessage("Write failed!");
    SetMessageBoxPresenter(previous);
    // FatalMessage supplies the caption itself.
    EXPECT_EQ(lastCaption, "Fatal Error!");
    EXPECT_EQ(lastText, "Write failed!");
}
