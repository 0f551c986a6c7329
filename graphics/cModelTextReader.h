// cModelTextReader: reads the text model form (.q3dt) that the art tools write into a ModelFileData.
#pragma once

#include "graphics/ModelFileData.h"

#include <cstdint>

class cModule;

// The file is read twice. The first pass makes the nodes and fills their meshes: "*BONE", "*MODEL",
// "*ROOT" start a node, "*MESH" a node with a mesh; "*VERTICES n", "*INDICES n", "*NORMALS",
// "*VERTEXCOLORS", "*UVS", "*CLUSTER" and the data lines after them fill it; "*TEXTURE" names the
// texture of the current cluster; "*NEUTRALPOS" and "*NEUTRALROT" give the rest pose. The second pass
// connects them: "*PARENT" (a node name or "Scene_Root"), "*DEFORMERS" and "*WEIGHTS". Keywords other
// than "*TEXTURE" end the running section.
//
// The file's frame becomes the engine's: x is mirrored in positions, normals and rest positions, the
// triangle (i, j, k) is stored as (i, k, j), v becomes 1 - v, rest angles (degrees) turn about x, -y, -z.
// Vertices without colour data are white.
//
// A mesh whose counts do not fit the file or 16-bit indices, that has more than 32 clusters or whose
// indices lie beyond its vertices is refused (its node stays, without mesh), with a message naming the
// file; so is a texture name too long for the binary form (the part has none).
class cModelTextReader
{
public:
    static constexpr int kMaxClusters = 32;

    static void Read(const uint8_t* bytes, int size, const cString& fileName, const cModule& log,
                     ModelFileData& model);
};
