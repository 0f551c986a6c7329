// cAnimationFile: the two animation forms between files and node tracks.
#include "graphics/cAnimationFile.h"

#include "base/cConsole.h"
#include "graphics/EulerRotation.h"
#include "graphics/cBone.h"
#include "graphics/cByteReader.h"
#include "graphics/cKeywordLines.h"
#include "script/cModule.h"

#include <bit>

// Encode writes the key records as they lie in memory and Decode copies file bytes straight into
// them, so the file's little-endian layout matches memory only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "animation keys are copied as they lie in the file");

namespace
{
// Which kind of data lines the text form is in, set by the last keyword line.
enum eSection
{
    kNoSection,
    kPositions,
    kRotations,
};

cBone* FindNode(const cArray<cBone*>& nodes, const cString& nodeName)
{
    // Null entries are passed over; with duplicate names only the first in file order ever gets
    // keys.
    for (cBone* node : nodes)
    {
        if (node && node->name == nodeName)
            return node;
    }
    return nullptr;
}

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    // Low byte first, e.g. 258 gives 02 01 00 00; a negative value goes out as its
    // two's-complement bits.
    const uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(bits >> shift));
}
} // namespace

void cAnimationFile::ReadText(const uint8_t* bytes, int size, const cArray<cBone*>& nodes, int slot)
{
    cKeywordLines line(bytes, size);
    AnimationTrack* track = nullptr;
    eSection section = kNoSection;
    while (line.Next())
    {
        if (!line.IsData())
        {
            // Every keyword line sets the section, so a *BONE line ends the section before it and
            // its node's data lines are passed over until a *LOCALPOS or *LOCALROT line comes.
            section = line.Is("*LOCALPOS") ? kPositions : (line.Is("*LOCALROT") ? kRotations : kNoSection);
            if (line.Is("*BONE") || line.Is("*MODEL") || line.Is("*ROOT") || line.Is("*MESH"))
            {
                cBone* node = FindNode(nodes, line.Text(0));
                // A name the model lacks leaves no track, so its data lines are dropped rather
                // than landing on the node before it.
                track = node ? node->GetTrack(slot) : nullptr;
            }
            continue;
        }
        if (!track || section == kNoSection)
            continue;
        // Frames become seconds, e.g. frame 30 is 30 / 15 = 2 seconds.
        const float time = line.Number(0) / kFramesPerSecond;
        const cVector value = line.Vector(1);
        if (section == kPositions)
            track->AddTranslationKey(time, {-value.x, value.y, value.z});
        else
            track->AddRotationKey(
                time, {DegreesToRadians(value.x), -DegreesToRadians(value.y), -DegreesToRadians(value.z)});
    }
}

std::vector<uint8_t> cAnimationFile::Encode(const cArray<cBone*>& nodes, int slot)
{
    std::vector<uint8_t> bytes;
    // The count is the model's node count, null entries included; they and nodes without a track
    // write a key count of 0.
    PutInt(bytes, nodes.Count());
    for (cBone* node : nodes)
    {
        const AnimationTrack* track = node ? node->GetTrack(slot) : nullptr;
        const int count = track ? track->GetKeyCount() : 0;
        PutInt(bytes, count);
        // The keys are copied raw, sizeof(AnimationKey) bytes each, with no per-field conversion.
        const uint8_t* keys = count ? reinterpret_cast<const uint8_t*>(track->GetKeys().Data()) : nullptr;
        if (count)
            bytes.insert(bytes.end(), keys, keys + size_t(count) * sizeof(AnimationKey));
    }
    return bytes;
}

bool cAnimationFile::Decode(const uint8_t* bytes, int64_t size, const cString& fileName, const cModule& log,
                            const cArray<cBone*>& nodes, int slot)
{
    cByteReader in(bytes, size);
    int32_t count = 0;
    const char* problem = nullptr;
    std::vector<std::vector<AnimationKey>> tracks;
    if (!in.Int32(count) || count < 0)
        problem = "Its node count is missing or negative.";
    // Records beyond the model's nodes are not read, and nodes beyond the file's count keep their
    // keys.
    for (int i = 0; !problem && i < count && i < nodes.Count(); ++i)
    {
        int32_t keyCount = 0;
        // Holds divides the remaining bytes rather than multiplying, so a huge or negative key
        // count fails instead of overflowing.
        if (!in.Int32(keyCount) || !in.Holds(keyCount, sizeof(AnimationKey)))
        {
            problem = "A key count does not fit the file.";
            break;
        }
        // Every track is read into these buffers first, so a failure partway leaves every node's
        // track as it was.
        tracks.emplace_back(size_t(keyCount));
        in.Bytes(tracks.back().data(), int64_t(keyCount) * int64_t(sizeof(AnimationKey)));
    }
    if (problem)
    {
        log.Log("Cannot load animation '" + fileName + "'. " + problem, kLogProblem);
        return false;
    }
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        // GetTrack makes the slot's track when missing, and gives null for a slot out of range,
        // which is then passed over.
        AnimationTrack* track = nodes[int(i)] ? nodes[int(i)]->GetTrack(slot) : nullptr;
        if (!track)
            continue;
        // The file's keys replace the old ones; a record of zero keys empties the track.
        track->ClearKeys();
        for (const AnimationKey& key : tracks[i])
            track->AddKey(key);
    }
    return true;
}
