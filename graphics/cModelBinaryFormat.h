// cModelBinaryFormat: the binary model file (.q3d) written from and read into a ModelFileData.
#pragma once

#include "graphics/ModelFileData.h"

#include <cstdint>
#include <vector>

class cModule;

// Little-endian, in this order:
// 1. node count (int32);
// 2. per node: name length (int32) and the name's bytes; the 16 floats of its local matrix, rows in
//    order; its parent (int32: a node index, -1 for the animated object); has-mesh (int32, 0 or 1) and
//    with a mesh: vertex count (int32) and 36-byte vertices; part count (int32) and per part its index
//    count (int32), 16-bit indices and a 128-byte zero-padded texture name; skinned (int32, 0 or 1) and
//    when skinned one 56-byte skin vertex per vertex;
// 3. per node again: deformer count (int32) and that many node indices (int32, -1 for none): the bone
//    list of its mesh.
//
// Reading trusts nothing: a count the file cannot hold, a negative count or a flag other than 0 and 1
// refuses the whole file; an index beyond its mesh's vertices drops that mesh; a parent that is not a
// node, or parents that form a circle, leave the node out of the tree; a bone out of range becomes none.
// Each is logged naming the file.
class cModelBinaryFormat
{
public:
    // The texture name field; names must be shorter to keep their terminating zero.
    static constexpr int kTextureNameBytes = 128;

    static std::vector<uint8_t> Encode(const ModelFileData& model);
    // False, after a message through log, when the file cannot be read at all; model then holds no nodes.
    static bool Decode(const uint8_t* bytes, int64_t size, const cString& fileName, const cModule& log,
                       ModelFileData& model);

    // Checks what both forms must satisfy once read: parents are nodes and form no circle (else the node
    // stays out of the tree), indices lie within their mesh (else the mesh is dropped) and influences
    // name bones of their mesh's list (else they name none).
    static void CheckNodes(ModelFileData& model, const cString& fileName, const cModule& log);
};
