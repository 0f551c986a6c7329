// cModelFileReader: reads .q3d models and .qan animations by their documented layout, refusing anything off.
#include "tests/tools/cModelFileReader.h"

#include <cmath>
#include <cstring>

namespace
{
// Reads little-endian values from the byte string front to back, keeping a position in `at`. Int
// and Text refuse without moving when too few bytes remain, so a short file turns into a false
// return instead of a read past the end.
class cCursor
{
public:
    explicit cCursor(const std::string& data) : bytes(data) {}

    // Assembles the four bytes low byte first: bytes 01 02 00 00 give 0x0201 = 513. Each byte
    // passes through uint8_t before the shift, so a byte of 0x80 or more cannot sign-extend into
    // the higher bits.
    bool Int(int32_t& value)
    {
        if (at + 4 > bytes.size())
            return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
        value = int32_t(bits);
        at += 4;
        return true;
    }
    // Takes the 32 bits of Int as the float's own bits through memcpy. A NaN or infinity returns
    // false, yet by then the cursor has already moved past those four bytes.
    bool Float(float& value)
    {
        int32_t bits = 0;
        if (!Int(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return std::isfinite(value);
    }
    // Copies the bytes as they are, zeros included, which the 128-byte texture names rely on.
    bool Text(size_t length, std::string& text)
    {
        if (at + length > bytes.size())
            return false;
        text = bytes.substr(at, length);
        at += length;
        return true;
    }
    // A count is a signed int that must lie in 0..limit. A limit of 0 accepts only zero, which is
    // how deformer counts are held to none.
    bool Count(int32_t& value, int32_t limit) { return Int(value) && value >= 0 && value <= limit; }
    // Callers test this last, so any byte left over after the final field fails the read.
    bool AtEnd() const { return at == bytes.size(); }

private:
    // Held by reference, so the string given to the constructor must outlive the cursor.
    const std::string& bytes;
    size_t at = 0;
};

// Stores the reason and returns false, so each check can end with `return Fail(...)` in one step.
bool Fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

// Reads, in order: a vertex count of at most 65536; 36 bytes per vertex (position, normal, colour,
// u, v); a part count from 1 to 32; for each part its indices and a 128-byte texture name; and
// last a skinned flag, which must be 0.
bool ReadMesh(cCursor& in, cReadNode& node, std::string& error)
{
    int32_t vertexCount = 0;
    if (!in.Count(vertexCount, 65536))
        return Fail(error, node.name + ": bad vertex count");
    // The vector is sized first and each vertex is filled in place. On failure the node keeps
    // whatever was read so far.
    node.vertices.resize(size_t(vertexCount));
    for (cReadVertex& vertex : node.vertices)
    {
        int32_t colour = 0;
        // `&&` stops at the first failed read, so no more bytes are taken once one is short or not
        // finite.
        bool ok = true;
        for (float& f : vertex.position)
            ok = ok && in.Float(f);
        for (float& f : vertex.normal)
            ok = ok && in.Float(f);
        ok = ok && in.Int(colour) && in.Float(vertex.u) && in.Float(vertex.v);
        if (!ok)
            return Fail(error, node.name + ": vertices cut short or not finite");
        vertex.colour = uint32_t(colour);
    }
    int32_t partCount = 0;
    if (!in.Count(partCount, 32) || partCount == 0)
        return Fail(error, node.name + ": bad part count");
    node.parts.resize(size_t(partCount));
    for (cReadPart& part : node.parts)
    {
        int32_t indexCount = 0;
        std::string raw;
        // The count is checked for its range and for whole triangles before all indices are
        // fetched at once, two bytes each: 6 indices take 12 bytes.
        if (!in.Count(indexCount, 1 << 24) || indexCount % 3 != 0 || !in.Text(size_t(indexCount) * 2, raw))
            return Fail(error, node.name + ": bad index list");
        for (int32_t i = 0; i < indexCount; ++i)
        {
            const uint16_t index =
                uint16_t(uint8_t(raw[size_t(i) * 2]) | uint8_t(raw[size_t(i) * 2 + 1]) << 8);
            // With 0 vertices every index fails, so a part can only have triangles when the mesh
            // has vertices.
            if (index >= vertexCount)
                return Fail(error, node.name + ": index past the vertices");
            part.indices.push_back(index);
        }
        std::string name;
        if (!in.Text(128, name))
            return Fail(error, node.name + ": texture name cut short");
        // The name ends at the first zero. With no zero, find gives npos and substr keeps all 128
        // bytes, which the next check then refuses.
        part.texture = name.substr(0, name.find('\0'));
        // The name must hold a zero, and only zeros may follow its text: "soil" followed by 124
        // zeros passes, while a zero followed later by any other byte fails.
        if (name.find('\0') == std::string::npos ||
            name.find_first_not_of('\0', part.texture.size()) != std::string::npos)
            return Fail(error, node.name + ": texture name not zero-padded");
    }
    int32_t skinned = 0;
    if (!in.Int(skinned) || (skinned != 0 && skinned != 1))
        return Fail(error, node.name + ": bad skinned flag");
    if (skinned)
        return Fail(error, node.name + ": skinned meshes are not made by the tool");
    return true;
}
} // namespace

// Reads a node count of 1 to 4096. For each node it reads a name of at most 1024 bytes, a 4x4
// matrix row by row, a parent, a mesh flag and then the mesh itself. After all nodes comes one
// deformer count per node, and then the bytes must end.
bool cModelFileReader::ReadModel(const std::string& bytes, std::vector<cReadNode>& nodes, std::string& error)
{
    cCursor in(bytes);
    int32_t count = 0;
    if (!in.Count(count, 4096) || count == 0)
        return Fail(error, "bad node count");
    // assign clears any nodes the vector held before, so each node starts from its defaults.
    nodes.assign(size_t(count), cReadNode());
    for (int32_t n = 0; n < count; ++n)
    {
        cReadNode& node = nodes[size_t(n)];
        int32_t length = 0;
        if (!in.Count(length, 1024) || !in.Text(size_t(length), node.name))
            return Fail(error, "bad name of node " + std::to_string(n));
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                if (!in.Float(node.local.m[row][column]))
                    return Fail(error, node.name + ": matrix cut short");
            }
        }
        int32_t hasMesh = 0;
        // A parent is -1 or an earlier node: node 0 can only be -1, node 3 may name 0 to 2. So
        // parents come before their children and no cycle can form.
        if (!in.Int(node.parent) || node.parent < -1 || node.parent >= n || !in.Int(hasMesh) || hasMesh < 0 ||
            hasMesh > 1)
            return Fail(error, node.name + ": bad parent or mesh flag");
        node.hasMesh = hasMesh == 1;
        if (node.hasMesh && !ReadMesh(in, node, error))
            return false;
    }
    // The deformer counts sit in their own block after every node, in node order, rather than
    // beside each mesh.
    for (cReadNode& node : nodes)
    {
        if (!in.Count(node.deformers, 0))
            return Fail(error, node.name + ": deformers listed for a rigid mesh");
    }
    if (!in.AtEnd())
        return Fail(error, "bytes after the last node");
    return true;
}

// Unlike a model, an animation may have no tracks. Each track holds up to 2^20 keys of 28 bytes
// each: a time, three rotation values and three translation values.
bool cModelFileReader::ReadAnimation(const std::string& bytes, std::vector<std::vector<cReadKey>>& tracks,
                                     std::string& error)
{
    cCursor in(bytes);
    int32_t count = 0;
    if (!in.Count(count, 4096))
        return Fail(error, "bad node count");
    tracks.assign(size_t(count), {});
    for (std::vector<cReadKey>& track : tracks)
    {
        int32_t keys = 0;
        if (!in.Count(keys, 1 << 20))
            return Fail(error, "bad key count");
        track.resize(size_t(keys));
        for (cReadKey& key : track)
        {
            bool ok = in.Float(key.time);
            for (float& f : key.rotation)
                ok = ok && in.Float(f);
            for (float& f : key.translation)
                ok = ok && in.Float(f);
            if (!ok)
                return Fail(error, "keys cut short or not finite");
        }
        for (size_t k = 1; k < track.size(); ++k)
        {
            // The negated `>` also rejects equal times: 0, 0.5, 0.5 fails at the third key. This
            // rule keeps the division in Sample from ever dividing by zero.
            if (!(track[k].time > track[k - 1].time))
                return Fail(error, "key times not rising");
        }
    }
    if (!in.AtEnd())
        return Fail(error, "bytes after the last track");
    return true;
}

// Finds the pair of keys around the time, blends their rotation angles and translations linearly,
// and builds the matrix from the blended angles. An empty track gives zero angles and zero
// translation.
cMatrix cModelFileReader::Sample(const std::vector<cReadKey>& track, float time)
{
    float rotation[3] = {0, 0, 0};
    float translation[3] = {0, 0, 0};
    if (!track.empty())
    {
        size_t i = 0;
        // Stops at the last key whose successor is not earlier than the time. Before the first
        // key, i stays 0 and g stays 0, so the first key is held. Past the last key, i is the last
        // key, so it is held.
        while (i + 1 < track.size() && time > track[i + 1].time)
            ++i;
        float g = 0.0f;
        // Keys at times 1 and 3, sampled at 2: i = 0 and g = (2 - 1) / (3 - 1) = 0.5. At exactly 3
        // the loop does not advance, and g = 1 gives the second key.
        if (i + 1 < track.size() && time > track[i].time)
            g = std::min(1.0f, (time - track[i].time) / (track[i + 1].time - track[i].time));
        const cReadKey& a = track[i];
        // Clamping to the last key lets a single-key track blend that key with itself.
        const cReadKey& b = track[std::min(i + 1, track.size() - 1)];
        for (int c = 0; c < 3; ++c)
        {
            // Each angle is blended on its own, component by component.
            rotation[c] = (1.0f - g) * a.rotation[c] + g * b.rotation[c];
            translation[c] = (1.0f - g) * a.translation[c] + g * b.translation[c];
        }
    }
    const float sa = std::sin(rotation[0]), ca = std::cos(rotation[0]);
    const float sb = std::sin(rotation[1]), cb = std::cos(rotation[1]);
    const float sc = std::sin(rotation[2]), cc = std::cos(rotation[2]);
    cMatrix m;
    // The 3x3 rotation built from the sines and cosines of the three angles. With all angles zero,
    // these rows are the identity.
    const float rows[3][3] = {{cb * cc, cb * sc, -sb},
                              {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb},
                              {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rows[r][c];
    // Set after the rotation rows. The matrix's other entries keep what cMatrix's default
    // constructor gave them.
    m.SetTranslation({translation[0], translation[1], translation[2]});
    return m;
}
