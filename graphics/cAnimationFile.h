// cAnimationFile: reads the text (.qant) and binary (.qan) animation forms into the tracks of a model's nodes, and writes the binary form.
#pragma once

#include "base/cArray.h"
#include "base/cString.h"

#include <cstdint>
#include <vector>

class cBone;
class cModule;

// Text form: "*BONE", "*MODEL", "*ROOT" and "*MESH" select the first node of that name (lines for a
// name the model lacks are passed over); "*LOCALPOS" and "*LOCALROT" start a section of data lines
// "frame x y z". A frame lies at frame / 15 seconds; translations mirror x, rotations turn about x, -y, -z
// and are given in degrees. Keys of one frame share one key record.
//
// Binary form, little-endian: node count (int32), then per node, matched to the model's nodes by
// position, its key count (int32) and its 28-byte keys. Records beyond the model's nodes are passed over.
class cAnimationFile
{
public:
    // The frames per second of the art tools.
    static constexpr float kFramesPerSecond = 15.0f;

    static void ReadText(const uint8_t* bytes, int size, const cArray<cBone*>& nodes, int slot);
    // The binary form of every node's track of the slot; nodes without one get an empty track.
    static std::vector<uint8_t> Encode(const cArray<cBone*>& nodes, int slot);
    // Replaces the slot's keys of the nodes the file covers. False, after a message naming the file
    // through log and without touching any track, when the file's counts do not fit it.
    static bool Decode(const uint8_t* bytes, int64_t size, const cString& fileName, const cModule& log,
                       const cArray<cBone*>& nodes, int slot);
};
