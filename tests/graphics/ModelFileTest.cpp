// Tests of model and animation files: both forms read to the same model, the one-time conversion, the frame
// conversions, failures and damaged files.
#include "ModelFileFixture.h"

#include "graphics/EulerRotation.h"
#include "graphics/cAnimationFile.h"
#include "graphics/cModelTextReader.h"
#include "graphics/cTexture.h"
#include "platform/cOSFile.h"

#include <functional>

namespace
{
// The float nearest pi/2, the radians that "*NEUTRALROT 90 0 0" and the 90 in the animation keys
// should turn into.
constexpr float kHalfPi = 1.5707964f;

// Two meshes and a bone: "body" (four vertices, two clusters, the second textured) at the root, "hand"
// below it turned a quarter about x, and "skin" at the root following "body" and "hand".
const std::string kArm = ModelFileTest::Lines({
    "*MESH body",
    "*NEUTRALPOS 1 2 3",
    "*VERTICES 4",
    "1 2 3",
    "-1 0 0",
    "0 1 0",
    "0 0 1",
    "*NORMALS",
    "1 0 0",
    "0 1 0",
    "0 0 1",
    "0 0 -1",
    "*VERTEXCOLORS",
    "255 255 255 128",
    "10 20 30 40",
    "*UVS",
    "0 0",
    "1 0.25",
    "0.5 0.5",
    "0 1",
    "*INDICES 2",
    "0 1 2",
    "2 3 0",
    "*CLUSTER",
    "1",
    "*TEXTURE Textures/Nature/bark",
    "*PARENT Scene_Root",
    "*BONE hand",
    "*NEUTRALPOS 0 4 0",
    "*NEUTRALROT 90 0 0",
    "*PARENT body",
    "*MESH skin",
    "*VERTICES 2",
    "0 0 0",
    "0 1 0",
    "*INDICES 1",
    "0 1 1",
    "*DEFORMERS",
    "body",
    "hand",
    "*WEIGHTS",
    "1 0",
    "0.25 0.75",
    "*PARENT Scene_Root",
});

// "body" stays at its rest place, "hand" moves from 4 to 6 along y at frame 15 and keeps its turn; a node
// the model lacks is passed over.
const std::string kWave = ModelFileTest::Lines({
    "*BONE body",
    "*LOCALPOS",
    "0 1 2 3",
    "30 1 2 3",
    "*LOCALROT",
    "0 0 0 0",
    "30 0 0 0",
    "*BONE hand",
    "*LOCALROT",
    "0 90 0 0",
    "15 90 0 0",
    "*LOCALPOS",
    "0 0 4 0",
    "15 0 6 0",
    "*BONE ghost",
    "*LOCALPOS",
    "0 9 9 9",
});

// Equal bytes; empty blocks (whose pointers may be null) are equal.
bool SameBytes(const void* a, const void* b, size_t count)
{
    // memcmp with a null pointer is undefined even for a count of zero, so zero returns true
    // before memcmp is called.
    return count == 0 || std::memcmp(a, b, count) == 0;
}

// Element by element within 1e-5, since sine and cosine of kHalfPi do not give exact zeros and
// ones.
void ExpectNear(const cMatrix& actual, const cMatrix& expected, const std::string& what)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f)
                << what << " [" << row << "][" << column << "]";
    }
}

// ASSERTs here end only this helper on the first size mismatch; vertices and skin vertices are
// compared byte for byte, so a decode must give back every float bit for bit.
void ExpectSameRecord(const ModelFileData& a, const ModelFileData& b)
{
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i)
    {
        const ModelNode& x = a.nodes[i];
        const ModelNode& y = b.nodes[i];
        SCOPED_TRACE(x.name.Text());
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.local, y.local);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.attached, y.attached);
        ASSERT_EQ(x.hasMesh, y.hasMesh);
        const ModelMesh& m = x.mesh;
        const ModelMesh& n = y.mesh;
        ASSERT_EQ(m.vertices.size(), n.vertices.size());
        EXPECT_TRUE(SameBytes(m.vertices.data(), n.vertices.data(), m.vertices.size() * sizeof(ModelVertex)));
        ASSERT_EQ(m.parts.size(), n.parts.size());
        for (size_t p = 0; p < m.parts.size(); ++p)
        {
            EXPECT_EQ(m.parts[p].indices, n.parts[p].indices);
            EXPECT_EQ(m.parts[p].texture, n.parts[p].texture);
        }
        EXPECT_EQ(m.skinned, n.skinned);
        EXPECT_EQ(m.bones, n.bones);
        ASSERT_EQ(m.skinVertices.size(), n.skinVertices.size());
        EXPECT_TRUE(SameBytes(m.skinVertices.data(), n.skinVertices.data(),
                              m.skinVertices.size() * sizeof(ModelSkinVertex)));
    }
}

// Everything two loads of one model must share, node by node.
void ExpectSameModel(const cAnimatedObject& a, const cAnimatedObject& b)
{
    // Nodes are matched by index, so both loads must also keep the same node order.
    ASSERT_EQ(a.GetNodeCount(), b.GetNodeCount());
    for (int i = 0; i < a.GetNodeCount(); ++i)
    {
        cBone* x = a.GetNode(i);
        cBone* y = b.GetNode(i);
        SCOPED_TRACE(x->name.Text());
        EXPECT_EQ(x->name, y->name);
        EXPECT_EQ(ModelFileTest::ParentOfNode(a, x), ModelFileTest::ParentOfNode(b, y));
        EXPECT_EQ(x->GetLocalMatrix(), y->GetLocalMatrix());
        cSkin* m = ModelFileTest::Mesh(x);
        cSkin* n = ModelFileTest::Mesh(y);
        // Both nodes have a mesh or neither; nodes without one skip the mesh checks.
        ASSERT_EQ(m == nullptr, n == nullptr);
        if (!m)
            continue;
        // Equal vertexBytes first, so the memcmp length below is valid for both blocks.
        ASSERT_EQ(m->vertexBytes, n->vertexBytes);
        EXPECT_TRUE(SameBytes(m->vertexData, n->vertexData, size_t(m->vertexBytes)));
        ASSERT_EQ(m->GetPartCount(), n->GetPartCount());
        for (int p = 0; p < m->GetPartCount(); ++p)
        {
            EXPECT_EQ(ModelFileTest::Indices(*m, p), ModelFileTest::Indices(*n, p));
            EXPECT_EQ(m->GetPartTexture(p, 0), n->GetPartTexture(p, 0));
            EXPECT_EQ(m->GetMaterialName(p), n->GetMaterialName(p));
        }
        EXPECT_EQ(m->IsSkinning(), n->IsSkinning());
        EXPECT_EQ(m->GetBoneCount(), n->GetBoneCount());
        ASSERT_EQ(m->GetSkinVertexCount(), n->GetSkinVertexCount());
        for (int v = 0; v < m->GetSkinVertexCount(); ++v)
            EXPECT_EQ(0, std::memcmp(&m->GetSkinVertex(v), &n->GetSkinVertex(v), sizeof(cSkin::SkinVertex)));
    }
}

TEST_F(ModelFileTest, TheTextFormReadsIntoTheEnginesFrameAndTheBinaryFormKeepsEverything)
{
    ModelFileData text;
    const auto* bytes = reinterpret_cast<const uint8_t*>(kArm.data());
    // Reads the CR LF text straight from memory, without the loader or any file.
    cModelTextReader::Read(bytes, int(kArm.size()), "Models/Test/arm.q3dt", game, text);
    EXPECT_TRUE(TakePrinted().empty());
    ASSERT_EQ(text.nodes.size(), 3u);
    const ModelNode& body = text.nodes[0];
    // The text's x is negated into the engine's frame: rest position "1 2 3" becomes (-1, 2, 3),
    // and so do vertex "1 2 3" and normal "1 0 0" below.
    EXPECT_EQ(body.local, EulerPoseMatrix({}, {-1, 2, 3}));
    EXPECT_EQ(text.nodes[1].parent, 0);
    ExpectNear(text.nodes[1].local, EulerPoseMatrix({kHalfPi, 0, 0}, {0, 4, 0}), "hand");
    const ModelVertex& first = body.mesh.vertices[0];
    EXPECT_EQ(first.position, cVector(-1, 2, 3));
    EXPECT_EQ(first.normal, cVector(-1, 0, 0));
    // Colour lines are R G B A and stored with alpha in the top byte: "10 20 30 40" gives 0x28
    // 0x0A 0x14 0x1E, that is 0x280A141E.
    EXPECT_EQ(first.colour, 0x80FFFFFFu);
    EXPECT_EQ(body.mesh.vertices[1].colour, 0x280A141Eu);
    // Vertices without colour data are white.
    EXPECT_EQ(body.mesh.vertices[3].colour, 0xFFFFFFFFu);
    // v is flipped to 1 - v: "1 0.25" gives u 1, v 0.75.
    EXPECT_EQ(body.mesh.vertices[1].u, 1.0f);
    EXPECT_EQ(body.mesh.vertices[1].v, 0.75f);
    // Triangle (i, j, k) is stored as (i, k, j); cluster 0 first, then cluster 1 with its texture.
    ASSERT_EQ(body.mesh.parts.size(), 2u);
    // The "*CLUSTER" block lists triangle 1, which moves into part 1 and takes the texture that
    // follows; triangle 0 stays in part 0 untextured, and the "Textures/" prefix is dropped from
    // the name.
    EXPECT_EQ(body.mesh.parts[0].indices, (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(body.mesh.parts[0].texture, "");
    EXPECT_EQ(body.mesh.parts[1].indices, (std::vector<uint16_t>{2, 0, 3}));
    EXPECT_EQ(body.mesh.parts[1].texture, "Nature/bark");
    const ModelMesh& skin = text.nodes[2].mesh;
    EXPECT_TRUE(skin.skinned);
    // Deformers become node numbers: "body" is node 0, "hand" node 1.
    EXPECT_EQ(skin.bones, (std::vector<int32_t>{0, 1}));
    // As checked here, the first deformer's weight lands in influence 3 and the second's in
    // influence 2: vertex 1's "0.25 0.75" gives body 0.25 in slot 3 and hand 0.75 in slot 2.
    EXPECT_EQ(skin.skinVertices[0].influences[3].bone, 0);
    EXPECT_EQ(skin.skinVertices[0].influences[3].weight, 1.0f);
    EXPECT_EQ(skin.skinVertices[1].influences[3].weight, 0.25f);
    EXPECT_EQ(skin.skinVertices[1].influences[2].bone, 1);
    EXPECT_EQ(skin.skinVertices[1].influences[2].weight, 0.75f);
    EXPECT_FALSE(body.mesh.skinned);
    EXPECT_TRUE(body.mesh.skinVertices.empty());

    // Round trip through the binary form: the decoded record must equal the text's record field by
    // field.
    const std::vector<uint8_t> encoded = cModelBinaryFormat::Encode(text);
    ModelFileData binary;
    ASSERT_TRUE(cModelBinaryFormat::Decode(encoded.data(), int64_t(encoded.size()), "Models/Test/arm.q3d",
                                           game, binary));
    ExpectSameRecord(text, binary);
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(ModelFileTest, DecodingIntoAModelUsedBeforeGivesWhatAFreshDecodeGives)
{
    // The loader decodes into the blocks of the model it decoded last: nothing of that one may stay.
    // Where the arm has a textured, skinned mesh of two parts, this model has a bone, a plain mesh of
    // one part, and a node out of the tree.
    const std::string other = Lines({"*BONE body", "*PARENT Scene_Root", "*MESH hand", "*VERTICES 1", "5 6 7",
                                     "*INDICES 1", "0 0 0", "*PARENT body", "*BONE stray", "*PARENT body"});
    ModelFileData arm;
    ModelFileData otherText;
    cModelTextReader::Read(reinterpret_cast<const uint8_t*>(kArm.data()), int(kArm.size()), "arm.q3dt", game,
                           arm);
    cModelTextReader::Read(reinterpret_cast<const uint8_t*>(other.data()), int(other.size()), "other.q3dt",
                           game, otherText);
    TakePrinted();
    const std::vector<uint8_t> armBytes = cModelBinaryFormat::Encode(arm);
    // The copy gives "stray" (node 2) parent 9, a number no node has, so reuse is also tried with
    // a parent outside the tree.
    ModelFileData strayed = otherText;
    strayed.nodes[2].parent = 9;
    const std::vector<uint8_t> otherBytes = cModelBinaryFormat::Encode(strayed);
    // Arm then other, other then arm, and arm twice: each pair decodes "before" and then "after"
    // into the same record.
    for (const auto& [before, after] : {std::pair(&armBytes, &otherBytes), std::pair(&otherBytes, &armBytes),
                                        std::pair(&armBytes, &armBytes)})
    {
        ModelFileData used;
        ModelFileData fresh;
        ASSERT_TRUE(cModelBinaryFormat::Decode(before->data(), int64_t(before->size()), "a.q3d", game, used));
        ASSERT_TRUE(cModelBinaryFormat::Decode(after->data(), int64_t(after->size()), "b.q3d", game, used));
        // The same bytes decoded into an untouched record are the reference the reused one must
        // match.
        ASSERT_TRUE(cModelBinaryFormat::Decode(after->data(), int64_t(after->size()), "b.q3d", game, fresh));
        ExpectSameRecord(used, fresh);
    }
    TakePrinted();

    // The same through the loader, whichever model it loaded before.
    WriteModelText("Test/arm", kArm);
    WriteModelText("Test/other", other);
    // Each model is loaded once, then again after the other, and the two loads of each must agree.
    cAnimatedObject* firstArm = Load("Test/arm");
    cAnimatedObject* firstOther = Load("Test/other");
    ExpectSameModel(*firstArm, *Load("Test/arm"));
    ExpectSameModel(*firstOther, *Load("Test/other"));
}

TEST_F(ModelFileTest, ATextModelIsConvertedOnceAndTheBinaryFormLoadsTheSameModel)
{
    WriteModelText("Test/arm", kArm);
    // Scale 2 doubles rest positions and vertices.
    cAnimatedObject* first = Load("Test/arm", 2.0f);
    // After a successful load the text form is gone and only the binary form remains.
    EXPECT_FALSE(Exists(ModelPath("Test/arm", ".q3dt")));
    EXPECT_TRUE(Exists(ModelPath("Test/arm", ".q3d")));
    // The object's name is the model path with '/' turned into '.'.
    EXPECT_EQ(first->name, "Test.arm");
    ASSERT_EQ(first->GetNodeCount(), 3);
    cBone* body = first->FindNode("body");
    cBone* hand = first->FindNode("hand");
    EXPECT_EQ(ParentOfNode(*first, body), -1);
    EXPECT_EQ(ParentOfNode(*first, hand), 0);
    // Rest positions and vertices are scaled, rotations are not; the object stands up.
    ExpectNear(hand->GetLocalMatrix(), EulerPoseMatrix({kHalfPi, 0, 0}, {0, 8, 0}), "hand");
    ExpectNear(first->GetLocalMatrix(), EulerPoseMatrix({-kHalfPi, 0, 0}, {}), "object");
    cSkin* bodyMesh = Mesh(body);
    ASSERT_NE(bodyMesh, nullptr);
    // Vertex 0 "1 2 3" becomes (-1, 2, 3) in the engine frame and (-2, 4, 6) at scale 2.
    EXPECT_EQ(VertexOf(*bodyMesh, 0).x, -2.0f);
    EXPECT_EQ(VertexOf(*bodyMesh, 0).z, 6.0f);
    // The part's texture is the very object the manager hands out for that name.
    EXPECT_EQ(bodyMesh->GetPartTexture(1, 0), manager->GetTexture("Nature/bark", false));
    EXPECT_EQ(bodyMesh->GetMaterialName(0), "SYSTEM/blendedlighted");
    // The mesh node shows its material slots as properties, as saved worlds set them.
    EXPECT_TRUE(body->HasStringProperty("Material1"));
    EXPECT_TRUE(Mesh(first->FindNode("skin"))->IsSkinning());

    // This load reads the binary form, since the text form was removed, and must build the same
    // model without a message.
    cAnimatedObject* second = Load("Test/arm", 2.0f);
    ExpectSameModel(*first, *second);
    EXPECT_EQ(TakePrinted(), std::vector<std::string>());
}

TEST_F(ModelFileTest, ANodeTheTextLeftOutOfTheTreeStaysOutAfterTheConversion)
{
    // "free" has no parent line, "lost" names a parent no node has, "below" hangs from "free".
    WriteModelText("Test/loose", Lines({"*BONE kept", "*PARENT Scene_Root", "*BONE free", "*BONE lost",
                                        "*PARENT nobody", "*BONE below", "*PARENT free"}));
    // Nodes are kept, free, lost and below, in that order: only "lost" warns, while "free", with
    // no parent line, is silently left out of the tree.
    cAnimatedObject* fromText = Load("Test/loose");
    EXPECT_EQ(TakePrinted(),
              std::vector<std::string>({"Test.loose[ANIMATEDOBJECT]: Warning: Cannot find parent 'nobody' of "
                                        "'lost'."}));
    // The second load reads the binary form and prints nothing, yet keeps the same out-of-tree
    // nodes.
    cAnimatedObject* fromBinary = Load("Test/loose");
    EXPECT_EQ(TakePrinted(), std::vector<std::string>());
    for (cAnimatedObject* object : {fromText, fromBinary})
    {
        EXPECT_EQ(ParentOfNode(*object, object->FindNode("kept")), -1);
        EXPECT_EQ(ParentOfNode(*object, object->FindNode("free")), -2);
        EXPECT_EQ(ParentOfNode(*object, object->FindNode("lost")), -2);
        // Node 1 is "free", so "below" keeps its parent even though "free" itself hangs nowhere.
        EXPECT_EQ(ParentOfNode(*object, object->FindNode("below")), 1);
    }
    ExpectSameModel(*fromText, *fromBinary);
}

TEST_F(ModelFileTest, ATextAnimationIsConvertedOnceAndTheBinaryFormGivesTheSameKeys)
{
    WriteModelText("Test/arm", kArm);
    WriteFile(ModelPath("Test/wave", ".qant"), kWave);
    cAnimatedObject* first = Load("Test/arm");
    // Loads into slot 2 with looping on; the text animation is converted to ".qan" as models are.
    ASSERT_TRUE(first->LoadAnimation("Test/wave", 2, true));
    EXPECT_FALSE(Exists(ModelPath("Test/wave", ".qant")));
    EXPECT_TRUE(Exists(ModelPath("Test/wave", ".qan")));
    const AnimationTrack* body = first->FindNode("body")->FindTrack(2);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetKeyCount(), 2);
    // Frame 30 lies at 2 seconds; the halves of frame 0 share a key.
    EXPECT_EQ(body->GetKey(1).Time, 2.0f);
    // "0 1 2 3" is frame 0 at (1, 2, 3), with x negated as in models.
    EXPECT_EQ(body->GetKey(0).Translation, cVector(-1, 2, 3));
    EXPECT_TRUE(body->Loop);
    const AnimationTrack* hand = first->FindNode("hand")->FindTrack(2);
    ASSERT_EQ(hand->GetKeyCount(), 2);
    EXPECT_EQ(hand->GetKey(1).Time, 1.0f);
    // The 90 in "0 90 0 0" becomes kHalfPi radians about x.
    EXPECT_NEAR(hand->GetKey(0).Rotation.x, kHalfPi, 1e-6f);
    // A node without lines in the file gets an empty track, in both forms alike.
    EXPECT_EQ(first->FindNode("skin")->FindTrack(2)->GetKeyCount(), 0);

    cAnimatedObject* second = Load("Test/arm");
    // Reads the binary form; the loop flag comes from this call, so every track is false here
    // whatever the first load chose.
    ASSERT_TRUE(second->LoadAnimation("Test/wave", 2, false));
    for (int i = 0; i < first->GetNodeCount(); ++i)
    {
        const AnimationTrack* a = first->GetNode(i)->FindTrack(2);
        const AnimationTrack* b = second->GetNode(i)->FindTrack(2);
        ASSERT_EQ(a->GetKeyCount(), b->GetKeyCount());
        for (int k = 0; k < a->GetKeyCount(); ++k)
            EXPECT_EQ(0, std::memcmp(&a->GetKey(k), &b->GetKey(k), sizeof(AnimationKey)));
        EXPECT_FALSE(b->Loop);
    }
    EXPECT_EQ(TakePrinted(), std::vector<std::string>());
}

// Frames nobody sees (a headless run) move the bones but leave the skin's vertices where they were; a seen
// frame moves each vertex as its weighted bones say.
TEST_F(ModelFileTest, ASkinnedVertexFollowsItsWeightedBonesInFramesThatAreSeen)
{
    WriteModelText("Test/arm", kArm);
    WriteFile(ModelPath("Test/wave", ".qant"), kWave);
    cAnimatedObject* arm = Load("Test/arm");
    arm->LoadAnimation("Test/wave", 0, true);
    cSkin* skin = Mesh(arm->FindNode("skin"));
    // At rest, vertex 1 "0 1 0" sits at y 1.
    EXPECT_EQ(VertexOf(*skin, 1).y, 1.0f);
    const cMatrix handBefore = arm->FindNode("hand")->GetWorldMatrix();
    arm->SetAnimation(0);
    // One second at 15 frames a second reaches frame 15, where "hand" is at y 6, 2 above its rest.
    arm->Update(1.0f, 1.0f);
    // Marks the coming frame as unseen.
    renderer->SetSeen(false);
    arm->Render(cMatrix::Identity(), true);
    EXPECT_FALSE(arm->FindNode("hand")->GetWorldMatrix() == handBefore) << "the bone moved unseen";
    EXPECT_EQ(VertexOf(*skin, 1).y, 1.0f) << "the vertex stayed unseen";
    renderer->SetSeen(true);
    arm->Render(cMatrix::Identity(), true);
    // "hand" has moved 2 along y, "body" not at all: the vertex that follows both by 1 to 3 moves 1.5.
    EXPECT_NEAR(VertexOf(*skin, 0).y, 0.0f, 1e-5f);
    EXPECT_NEAR(VertexOf(*skin, 1).x, 0.0f, 1e-5f);
    EXPECT_NEAR(VertexOf(*skin, 1).y, 2.5f, 1e-5f);
    EXPECT_NEAR(VertexOf(*skin, 1).z, 0.0f, 1e-5f);
}

// The loaded object answers its animation queries and sets speeds in one flat pass over its nodes; the
// answers must be those of the walk down the tree, whichever nodes hold the tracks.
TEST_F(ModelFileTest, TheFlatPassAnswersAsTheWalkDownTheTree)
{
    WriteTreeWithTwoAnimations();
    cAnimatedObject* object = Load("Test/tree");
    ASSERT_TRUE(object->LoadAnimation("Test/deep", 0, true));
    ASSERT_TRUE(object->LoadAnimation("Test/once", 1, false));
    // The same object seen as its cBone base; the test takes the calls made through it as the walk
    // down the tree.
    const cBone& walked = *object;
    const auto expectSame = [&](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(object->GetAnimationTime(), walked.GetAnimationTime());
        EXPECT_EQ(object->GetLoopsDone(), walked.GetLoopsDone());
    };
    expectSame("nothing played");
    object->SetAnimation(0);
    // 0.7 seconds is inside both of slot 0's tracks: "d" ends at frame 15 (1 s) and "c" at frame
    // 60 (4 s).
    object->Update(0.7f, 0.7f);
    expectSame("slot 0, the first track deep in the tree");
    // The speed must reach every slot-0 track however deep it sits: here "c" and "d", both below
    // the first root.
    object->SetAnimationSpeed(0, 3.0f);
    for (const char* node : {"c", "d"})
        EXPECT_EQ(object->FindNode(node)->FindTrack(0)->PlaybackSpeed, 3.0f) << node;
    object->Update(0.5f, 0.5f);
    expectSame("slot 0 looped at three times the speed");
    // A track whose time reads -1 counts as none found, the walk then goes on past its parent's subtree.
    for (const char* node : {"c", "d"})
    {
        // "c" is set to -1 first and "d" after, with a comparison after each, so both a partly and
        // a fully "none found" slot are covered.
        object->FindNode(node)->FindTrack(0)->SetTime(-1.0f);
        expectSame(node);
    }
    object->Update(0.1f, 0.1f);
    // Starts slot 1 with a 0.2-second blend.
    object->PlayAnimation(1, 0.2f);
    object->Update(0.1f, 0.1f);
    expectSame("blending into slot 1");
    // Slot 1 is the 30-frame, 2-second "once" on "e", not looping, so two more seconds play it
    // out.
    object->Update(2.0f, 2.0f);
    expectSame("slot 1 played out on the second root");
}

// Playing a slot on the loaded object takes every node in one flat pass; each node must end up with the
// slots, blend and track times that the walk down the tree gives a twin loaded from the same files.
TEST_F(ModelFileTest, TheFlatPlayLeavesEveryNodeAsTheWalkDoes)
{
    WriteTreeWithTwoAnimations();
    cAnimatedObject* flat = Load("Test/tree");
    cAnimatedObject* twin = Load("Test/tree");
    for (cAnimatedObject* object : {flat, twin})
    {
        ASSERT_TRUE(object->LoadAnimation("Test/deep", 0, true));
        ASSERT_TRUE(object->LoadAnimation("Test/once", 1, false));
    }
    // Every play goes to the flat object and, through its cBone base, to the twin, which gives the
    // walk's result.
    cBone& walked = *twin;
    const auto expectSame = [&](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(flat->GetPlayingSlot(), twin->GetPlayingSlot());
        EXPECT_EQ(flat->GetBlendingSlot(), twin->GetBlendingSlot());
        for (int i = 0; i < flat->GetNodeCount(); ++i)
        {
            const cBone& a = *flat->GetNode(i);
            const cBone& b = *twin->GetNode(i);
            EXPECT_EQ(a.GetPlayingSlot(), b.GetPlayingSlot()) << i;
            EXPECT_EQ(a.GetBlendingSlot(), b.GetBlendingSlot()) << i;
            EXPECT_EQ(a.GetLocalMatrix(), b.GetLocalMatrix()) << i;
            for (int slot : {0, 1})
            {
                const AnimationTrack* ta = a.FindTrack(slot);
                const AnimationTrack* tb = b.FindTrack(slot);
                ASSERT_EQ(ta == nullptr, tb == nullptr) << i;
                if (ta)
                {
                    // Times are compared bit for bit, so even a rounding difference between the
                    // two paths fails.
                    EXPECT_EQ(0, std::memcmp(&ta->Time, &tb->Time, sizeof(float))) << i;
                }
            }
        }
    };
    // First play, a switch with a blend, the blending slot again, the current slot again once it ended.
    const std::pair<int, float> plays[] = {{0, 0.3f}, {1, 0.2f}, {1, 0.2f}, {1, 0.1f}, {0, 0.0f}};
    for (const auto& [slot, blend] : plays)
    {
        flat->PlayAnimation(slot, blend);
        walked.PlayAnimation(slot, blend);
        expectSame("played");
        for (cAnimatedObject* object : {flat, twin})
            object->Update(0.15f, 0.15f);
        expectSame("stepped");
    }
}

TEST_F(ModelFileTest, ATextFormWrittenAfterALoadIsReadAtTheNextInAnyCase)
{
    // Loads pass over the text form when the folder's listing shows none: the listing must not go stale.
    WriteModelText("Test/arm", kArm);
    // The second load reads the binary form made by the first.
    EXPECT_EQ(Load("Test/arm")->GetNodeCount(), 3);
    EXPECT_EQ(Load("Test/arm")->GetNodeCount(), 3);
    // A new text form whose name differs from the model's only in case.
    WriteModelText("Test/ARM", Lines({"*BONE only", "*PARENT Scene_Root"}));
    // Loading "Test/arm" still finds and converts it, replacing the three-node model with its one
    // node, and the text form is removed as usual.
    cAnimatedObject* replaced = Load("Test/arm");
    EXPECT_EQ(replaced->GetNodeCount(), 1);
    EXPECT_NE(replaced->FindNode("only"), nullptr);
    EXPECT_FALSE(Exists(ModelPath("Test/ARM", ".q3dt")));
    // Later loads read the new binary form.
    EXPECT_EQ(Load("Test/arm")->GetNodeCount(), 1);
}

TEST_F(ModelFileTest, WhiteVerticesTakeTheTintAndKeepTheirAlpha)
{
    WriteModelText("Test/tinted", Lines({"*MESH m", "*VERTICES 2", "0 0 0", "1 0 0", "*VERTEXCOLORS",
                                         "255 255 255 128", "255 254 255 255", "*PARENT Scene_Root"}));
    // Tint 0xffff7060 on two vertices, one pure white and one off by a green step.
    cSkin* mesh = Mesh(Load("Test/tinted", 1.0f, 0xffff7060)->FindNode("m"));
    // White "255 255 255 128" takes the tint's colour ff7060 and keeps its own alpha 0x80.
    EXPECT_EQ(VertexOf(*mesh, 0).colour, 0x80ff7060u);
    // "255 254 255 255" is not white, so it keeps its own colour, 0xfffffeff.
    EXPECT_EQ(VertexOf(*mesh, 1).colour, 0xfffffeffu);
}

TEST_F(ModelFileTest, LoadingAgainReplacesTheNodesOfTheModelBefore)
{
    WriteModelText("Test/arm", kArm);
    WriteModelText("Test/orphans", Lines({"*BONE a", "*BONE b", "*PARENT a"}));
    // "a" has no parent line and "b" hangs from it: two nodes.
    cAnimatedObject* object = Load("Test/orphans");
    EXPECT_EQ(object->GetNodeCount(), 2);
    // Loading another model into the same object drops the old nodes, with no "a" left.
    object->LoadModel("Test/arm", 1.0f, cAnimatedObject::kNoTint);
    EXPECT_EQ(object->GetNodeCount(), 3);
    EXPECT_EQ(object->FindNode("a"), nullptr);
    // ClearModel empties the nodes and children and turns saving off.
    object->ClearModel();
    EXPECT_EQ(object->GetNodeCount(), 0);
    EXPECT_EQ(object->children.Count(), 0);
    EXPECT_FALSE(object->saveEnabled);
}

TEST_F(ModelFileTest, WhenTheBinaryFormCannotBeWrittenTheTextStaysAndLoadsWithOneWarning)
{
    WriteModelText("Test/arm", kArm);
    // Set so that the write of the binary form fails.
    cOSFile::InjectWriteFailureAfter(0);
    cAnimatedObject* object = Load("Test/arm");
    EXPECT_EQ(object->GetNodeCount(), 3);
    EXPECT_EQ(TakePrinted(), (std::vector<std::string>{
                                 "Test.arm[ANIMATEDOBJECT]: Warning: Cannot write 'Models/Test/arm.q3d'. "
                                 "'Models/Test/arm.q3dt' stays and is read again next time."}));
    EXPECT_TRUE(Exists(ModelPath("Test/arm", ".q3dt")));
    EXPECT_FALSE(Exists(ModelPath("Test/arm", ".q3d")));
    // The failure is a single printed warning, with no message box.
    EXPECT_TRUE(Boxes().empty());
    // The next load converts again and succeeds, so the failure lasted for one write only; that
    // model must match the one read from text.
    ExpectSameModel(*object, *Load("Test/arm"));
    EXPECT_FALSE(Exists(ModelPath("Test/arm", ".q3dt")));
}

struct MessageCase
{
    // Label shown by SCOPED_TRACE on failure.
    const char* name;
    // The action run against the fixture.
    std::function<void(ModelFileTest&)> act;
    // The exact lines expected from TakePrinted after the action.
    std::vector<std::string> lines;
};

TEST_F(ModelFileTest, MissingFilesAndUnknownNamesAreReported)
{
    const MessageCase cases[] = {
        {"no model",
         [](ModelFileTest& t) { t.Load("Test/none"); },
         {"Test.none[ANIMATEDOBJECT]: Warning: Cannot find model 'Test/none'."}},
        {"no animation",
         [](ModelFileTest& t) { t.Load("Test/arm")->LoadAnimation("Test/none", 0, true); },
         {"Test.arm[ANIMATEDOBJECT]: Warning: Cannot find animation 'Test/none'."}},
        {"a slot out of range",
         [](ModelFileTest& t) { t.Load("Test/arm")->LoadAnimation("Test/wave", 64, true); },
         {"Test.arm[ANIMATEDOBJECT]: Warning: Cannot load animation 'Test/wave' into slot 64. Slots run from "
          "0 to "
          "63."}},
        {"an unknown parent",
         [](ModelFileTest& t)
         {
             t.WriteModelText("Test/lost", Lines({"*BONE a", "*PARENT nobody"}));
             cAnimatedObject* lost = t.Load("Test/lost");
             EXPECT_EQ(ParentOfNode(*lost, lost->FindNode("a")), -2);
         },
         {"Test.lost[ANIMATEDOBJECT]: Warning: Cannot find parent 'nobody' of 'a'."}},
        {"an unknown deformer",
         [](ModelFileTest& t)
         {
             // Deformer "m" exists, being the mesh itself, so only "nowhere" is reported.
             t.WriteModelText("Test/loose", Lines({"*MESH m", "*VERTICES 1", "0 0 0", "*DEFORMERS", "m",
                                                   "nowhere", "*WEIGHTS", "0.5 0.5", "*PARENT Scene_Root"}));
             t.Load("Test/loose");
         },
         {"Test.loose[ANIMATEDOBJECT]: Warning: Cannot find deformer 'nowhere' of 'm'."}},
    };
    for (const MessageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rewritten before each case, since a load converts the text form away and later cases
        // load "Test/arm" again.
        WriteModelText("Test/arm", kArm);
        c.act(*this);
        EXPECT_EQ(TakePrinted(), c.lines);
    }
}

// A small model in the binary form: node "a" with three vertices and one triangle, node "b" below it.
// Offsets into its bytes, for damaging them.
struct SmallModel
{
    // Byte offsets of 32-bit fields in the bytes Encode gives for this model; they fit only the
    // layout whose total the size check at the start of the damage test confirms.
    static constexpr size_t kNodeCount = 0;
    static constexpr size_t kNameLengthA = 4;
    static constexpr size_t kParentA = 73;
    static constexpr size_t kVertexCount = 81;
    static constexpr size_t kPartCount = 193;
    static constexpr size_t kFirstIndex = 201;
    static constexpr size_t kParentB = 408;
    static constexpr size_t kMeshFlagB = 412;
    static constexpr size_t kSize = 424;

    static std::vector<uint8_t> Bytes()
    {
        ModelFileData model;
        model.nodes.resize(2);
        model.nodes[0].name = "a";
        model.nodes[0].hasMesh = true;
        model.nodes[0].mesh.vertices.resize(3);
        // One part holding the single triangle 0, 1, 2 with an empty texture name.
        model.nodes[0].mesh.parts.push_back({{0, 1, 2}, cString()});
        model.nodes[1].name = "b";
        // "b" hangs from "a"; "a" keeps the record's default parent.
        model.nodes[1].parent = 0;
        return cModelBinaryFormat::Encode(model);
    }
    static std::vector<uint8_t> With(size_t offset, int32_t value)
    {
        std::vector<uint8_t> bytes = Bytes();
        // Writes the 4 bytes of value in host byte order over the field at offset.
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    }
};

struct DamageCase
{
    const char* name;
    // The encoded file to write as ".q3d".
    std::vector<uint8_t> bytes;
    const char* message; // a part of the one line printed
    // Nodes expected after the load: 0 when the file is refused whole, 2 when only a damaged piece
    // is dropped.
    int nodes;
    // Extra checks on what loaded, or null for none.
    std::function<void(cAnimatedObject&)> check;
};

TEST_F(ModelFileTest, DamagedBinaryModelsLoadNothingOrASafePart)
{
    // Guards the offsets: if the encoding changes size, they no longer point at their fields.
    ASSERT_EQ(SmallModel::Bytes().size(), SmallModel::kSize);
    std::vector<uint8_t> cut = SmallModel::Bytes();
    // 300 bytes keeps the part count at 193 but loses the bytes that the parts need.
    cut.resize(300);
    // "a"'s parent becomes 1, "b", while "b"'s stays 0, "a": a circle of two.
    std::vector<uint8_t> circle = SmallModel::With(SmallModel::kParentA, 1);
    const auto aHasNoMesh = [](cAnimatedObject& o) { EXPECT_EQ(Mesh(o.FindNode("a")), nullptr); };
    const auto bIsOutside = [](cAnimatedObject& o) { EXPECT_EQ(ParentOfNode(o, o.FindNode("b")), -2); };
    const DamageCase cases[] = {
        {"more nodes than the file holds", SmallModel::With(SmallModel::kNodeCount, 1000000),
         "The node count does not fit the file.", 0, nullptr},
        {"a negative node count", SmallModel::With(SmallModel::kNodeCount, -1), "The node count does not fit",
         0, nullptr},
        {"a name longer than the file", SmallModel::With(SmallModel::kNameLengthA, 0x7fffffff),
         "Node 0: its name length does not fit the file.", 0, nullptr},
        {"vertices past 16-bit indices", SmallModel::With(SmallModel::kVertexCount, 70000),
         "Node 0: its vertex count does not fit", 0, nullptr},
        {"more vertices than the file holds", SmallModel::With(SmallModel::kVertexCount, 1000),
         "Node 0: its vertex count does not fit", 0, nullptr},
        {"a negative part count", SmallModel::With(SmallModel::kPartCount, -2),
         "Node 0: its part count does not fit the file.", 0, nullptr},
        {"a mesh flag that is no flag", SmallModel::With(SmallModel::kMeshFlagB, 7),
         "Node 1: its mesh flag is 7.", 0, nullptr},
        {"a file cut short", cut, "Node 0: its part count does not fit the file.", 0, nullptr},
        {"an index beyond the vertices", SmallModel::With(SmallModel::kFirstIndex, 9),
         "Cannot load the mesh of 'a' in 'Models/Test/damaged.q3d'. An index lies beyond its 3 vertices.", 2,
         aHasNoMesh},
        {"a parent that is no node", SmallModel::With(SmallModel::kParentB, 5),
         "Cannot attach 'b' in 'Models/Test/damaged.q3d'. Its parent 5 is not a node of the file.", 2,
         bIsOutside},
        {"parents in a circle", circle, "Its parents form a circle.", 2,
         [](cAnimatedObject& o) { EXPECT_EQ(ParentOfNode(o, o.FindNode("a")), -2); }},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(ModelPath("Test/damaged", ".q3d"), c.bytes);
        cAnimatedObject* object = Load("Test/damaged");
        EXPECT_EQ(object->GetNodeCount(), c.nodes);
        // Saving is enabled exactly when some nodes loaded.
        EXPECT_EQ(object->saveEnabled, c.nodes > 0);
        const std::vector<std::string> lines = TakePrinted();
        // Each damage gives exactly one printed line, which names the file.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'Models/Test/damaged.q3d'"), std::string::npos) << lines[0];
        if (c.check)
            c.check(*object);
        // Update and Render must also run on what was loaded, including the empty object.
        object->Update(0.1f, 0.1f);
        object->Render(cMatrix::Identity(), true);
    }
}

struct TextDamageCase
{
    const char* name;
    std::string text;
    const char* message;
    bool keepsMesh;
};

TEST_F(ModelFileTest, DamagedTextMeshesAreRefusedAndTheirNodesStay)
{
    std::vector<const char*> manyClusters = {"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0",
                                             "0 1 0",   "*INDICES 1",  "0 1 2"};
    // 32 cluster lines on top of the implicit first cluster make 33 parts.
    for (int i = 0; i < 32; ++i)
        manyClusters.push_back("*CLUSTER");
    std::string clusters;
    // Joined by hand with CR LF, as Lines does, since Lines takes only an initializer list.
    for (const char* line : manyClusters)
        clusters += std::string(line) + "\r\n";
    // 140 name bytes after the prefix, over the 127 the binary form allows; in this case alone the
    // mesh itself is kept.
    const std::string longName = "*TEXTURE Textures/" + std::string(140, 'x');
    const TextDamageCase cases[] = {
        {"more vertices than the file has lines", Lines({"*MESH m", "*VERTICES 100000", "0 0 0"}),
         "Its vertex count 100000 does not fit the file or 16-bit indices.", false},
        {"a negative vertex count", Lines({"*MESH m", "*VERTICES -3"}), "Its vertex count -3 does not fit",
         false},
        {"more triangles than the file has lines",
         Lines({"*MESH m", "*VERTICES 1", "0 0 0", "*INDICES 9999"}),
         "Its triangle count 9999 does not fit the file.", false},
        {"an index beyond the vertices",
         Lines({"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 1", "0 1 7"}),
         "An index lies beyond its 3 vertices.", false},
        {"an index beyond the vertices among the first eight of many",
         Lines({"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 4", "0 1 2", "0 1 2", "0 7 1",
                "0 1 2"}),
         "An index lies beyond its 3 vertices.", false},
        {"an index beyond the vertices after the first eight of many",
         Lines({"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 4", "0 1 2", "0 1 2", "0 1 2",
                "0 1 7"}),
         "An index lies beyond its 3 vertices.", false},
        {"an index below 0",
         Lines({"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 1", "0 -1 2"}),
         "An index lies beyond its 3 vertices.", false},
        {"more than 32 clusters", clusters, "It has more than 32 clusters.", false},
        {"a texture name too long for the binary form",
         Lines(
             {"*MESH m", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 1", "0 1 2", longName.c_str()}),
         "Texture names are at most 127 bytes long.", true},
        {"a node that is its own parent", Lines({"*BONE m", "*PARENT m"}), "Its parents form a circle.",
         false},
    };
    for (const TextDamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removed so that each load reads this case's text form rather than a binary form an
        // earlier case left.
        std::filesystem::remove(folder / ModelPath("Test/damaged", ".q3d"));
        WriteModelText("Test/damaged", c.text);
        cAnimatedObject* object = Load("Test/damaged");
        // Every case keeps its single node; only the mesh or the parent link is refused.
        ASSERT_EQ(object->GetNodeCount(), 1);
        EXPECT_EQ(Mesh(object->GetNode(0)) != nullptr, c.keepsMesh);
        const std::vector<std::string> lines = TakePrinted();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'Models/Test/damaged.q3dt'"), std::string::npos) << lines[0];
        object->Render(cMatrix::Identity(), true);
    }
}

TEST_F(ModelFileTest, DamagedBinaryAnimationsChangeNoTrack)
{
    WriteModelText("Test/arm", kArm);
    WriteFile(ModelPath("Test/wave", ".qant"), kWave);
    cAnimatedObject* arm = Load("Test/arm");
    arm->LoadAnimation("Test/wave", 0, true);
    // The arm's "body" and "hand" now each hold two keys in slot 0, which every damaged load below
    // must leave alone.
    TakePrinted();
    const int32_t negative[] = {-1};
    // Twenty bytes in all, too few for the 1000 keys the case counts on.
    const int32_t tooManyKeys[] = {3, 1000, 0, 0, 0};
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a negative node count", std::string(reinterpret_cast<const char*>(negative), sizeof negative),
         "Its node count is missing or negative."},
        {"more keys than the file holds",
         std::string(reinterpret_cast<const char*>(tooManyKeys), sizeof tooManyKeys),
         "A key count does not fit the file."},
        {"an empty file", std::string(), "Its node count is missing or negative."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(ModelPath("Test/bad", ".qan"), c.bytes);
        // A refused file returns false and prints one warning naming the ".qan" path.
        EXPECT_FALSE(arm->LoadAnimation("Test/bad", 0, true));
        EXPECT_EQ(TakePrinted(),
                  (std::vector<std::string>{"Test.arm[ANIMATEDOBJECT]: Warning: Cannot load animation "
                                            "'Models/Test/bad.qan'. " +
                                            std::string(c.message)}));
        // Slot 0 still holds the wave's two keys for each moving node.
        EXPECT_EQ(arm->FindNode("body")->FindTrack(0)->GetKeyCount(), 2);
        EXPECT_EQ(arm->FindNode("hand")->FindTrack(0)->GetKeyCount(), 2);
    }
}
} // namespace
