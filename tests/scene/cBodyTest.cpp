// Tests of cBody: save text and reading it back, the connection graph, the frame walks, direction and models.
#include "scene/BodyCast.h"
#include "scene/cpSphere.h"
#include "tests/scene/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

namespace
{
// Keeps the order of the list, so every comparison made with it checks the order of the links as
// well as which bodies are in them.
std::vector<std::string> Names(const cArray<cBody*>& bodies)
{
    std::vector<std::string> names;
    for (const cBody* body : bodies)
        names.push_back(body->name.Text());
    return names;
}

// Checks only the first three columns of the row, each within 1e-6, and names the row in any
// failure.
void ExpectRowNear(const cMatrix& matrix, int row, const cVector& expected)
{
    EXPECT_NEAR(matrix.m[row][0], expected.x, 1e-6f) << "row " << row;
    EXPECT_NEAR(matrix.m[row][1], expected.y, 1e-6f) << "row " << row;
    EXPECT_NEAR(matrix.m[row][2], expected.z, 1e-6f) << "row " << row;
}

// The scalar triple product of the top three rows: 1 for a rotation of unit rows, -1 for a
// mirrored set and less than 1 in size for rows that are not unit length or not at right angles.
float Determinant3(const cMatrix& m)
{
    return m.GetRow(0).Dot(m.GetRow(1).Cross(m.GetRow(2)));
}
} // namespace

// ---- Save text ----

class BodySaveTest : public SceneTest
{
protected:
    // World: Anthill -> Way2, Anthill -> Way1, Way1 -> Way2; Way1 holds Marker; Hidden is not saved.
    void BuildTree(cBody* world, bool connect)
    {
        // With connect false only the hierarchy is made, and every body keeps its default position
        // and direction, so a tree built that way can receive the saved text.
        cBody* anthill = AddBody("Anthill", world);
        cBody* hidden = AddBody("Hidden", world);
        cBody* way1 = AddBody("Way1", world);
        cBody* way2 = AddBody("Way2", world);
        AddBody("Marker", way1);
        // Hidden is still a child and still links to Way1 below, so the expected text shows that
        // neither the body nor its outgoing link is written.
        hidden->saveEnabled = false;
        if (!connect)
            return;
        anthill->SetPosition(1.0f, 0.0f, 2.5f);
        way1->SetDirection({1, 0, 0});
        way2->SetPosition(-3.25f, 12.0f, -0.125f);
        way2->SetDirection({0, -1, 0});
        // Anthill links to Way2 before Way1, and the expected text lists its ConnectTo lines in
        // that same order.
        cBody::Connect(anthill, way2);
        cBody::Connect(anthill, way1);
        cBody::Connect(way1, way2);
        cBody::Connect(hidden, way1);
    }
};

TEST_F(BodySaveTest, WritesConnectionLinesAheadOfPropertyLinesAndReadsBackIntoAnEqualTree)
{
    BuildTree(root, true);
    cString saved;
    // Save appends to saved. The root writes its own properties with no header, and each saved
    // child follows as a "> name" block, one tab deeper, closed by "<".
    root->Save(saved, cString(), true);
    const char* const expected = "sp \"Direction\" 0.0000000000 1.0000000000 0.0000000000\r\n"
                                 "sp \"Position\" 0.0000000000 0.0000000000 0.0000000000\r\n"
                                 "\r\n"
                                 "> \"Anthill\"\r\n"
                                 "\tConnectTo \"Way2\"\r\n"
                                 "\tConnectTo \"Way1\"\r\n"
                                 "\tsp \"Direction\" 0.0000000000 1.0000000000 0.0000000000\r\n"
                                 "\tsp \"Position\" 1.0000000000 0.0000000000 2.5000000000\r\n"
                                 "\t<\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "> \"Way1\"\r\n"
                                 "\tConnectTo \"Way2\"\r\n"
                                 "\tsp \"Direction\" 1.0000000000 0.0000000000 0.0000000000\r\n"
                                 "\tsp \"Position\" 0.0000000000 0.0000000000 0.0000000000\r\n"
                                 "\r\n"
                                 "\t> \"Marker\"\r\n"
                                 "\t\tsp \"Direction\" 0.0000000000 1.0000000000 0.0000000000\r\n"
                                 "\t\tsp \"Position\" 0.0000000000 0.0000000000 0.0000000000\r\n"
                                 "\t\t<\r\n"
                                 "\r\n"
                                 "\t<\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "> \"Way2\"\r\n"
                                 "\tsp \"Direction\" 0.0000000000 -1.0000000000 0.0000000000\r\n"
                                 "\tsp \"Position\" -3.2500000000 12.0000000000 -0.1250000000\r\n"
                                 "\t<\r\n"
                                 "\r\n";
    EXPECT_EQ(std::string(saved.Text()), expected);

    // A second world with the same bodies, unconnected and unplaced, reads the text back.
    cBody* copy = AddBody("Copy");
    BuildTree(copy, false);
    // Script commands now resolve against the copy, so the "> \"Anthill\"" lines reach the copy's
    // children rather than the root's.
    interpreter->SetCurrent(copy);
    // Cleared so that any message printed while reading the text is caught by the check below.
    printed.clear();
    interpreter->RunText(saved.Text(), saved.Length());
    EXPECT_EQ(printed, std::vector<std::string>{});
    cString again;
    copy->Save(again, cString(), true);
    // Writing the read-back tree must give exactly the first text, down to every digit of the
    // ten-place numbers.
    EXPECT_EQ(std::string(again.Text()), std::string(saved.Text()));
    cBody* anthill = static_cast<cBody*>(copy->FindChild("Anthill"));
    cBody* way2 = static_cast<cBody*>(copy->FindChild("Way2"));
    EXPECT_EQ(Names(anthill->GetConnections()), (std::vector<std::string>{"Way2", "Way1"}));
    // Way1's own ConnectTo line comes after Anthill's block, so Way2's incoming list ends with
    // Way1.
    EXPECT_EQ(Names(way2->GetConnectedFrom()), (std::vector<std::string>{"Anthill", "Way1"}));
    // Only outgoing links are saved: the unsaved body's link into Way1 is not recreated.
    EXPECT_EQ(Names(static_cast<cBody*>(copy->FindChild("Way1"))->GetConnectedFrom()),
              std::vector<std::string>{"Anthill"});
}

TEST_F(BodySaveTest, ABodyWhoseSaveFlagIsOffWritesNothingAtAll)
{
    cBody* target = AddBody("Target");
    cBody* body = AddBody("Body");
    cBody::Connect(body, target);
    body->saveEnabled = false;
    // Save appends, so text still equal to "kept" afterwards means nothing was written.
    cString saved = "kept";
    body->Save(saved, "\t", true);
    EXPECT_EQ(std::string(saved.Text()), "kept");
    // Adding a model turns saving back on.
    body->AddModel(QNEW cRecordingModel("m", log));
    body->Save(saved, "\t", false);
    // 25 is the length of "kept" (4), a tab (1), "ConnectTo " (10), the quoted name (8) and "\r\n"
    // (2). So the connection line follows the old text directly, at the given indent.
    EXPECT_EQ(std::string(saved.Text()).substr(0, 25), "kept\tConnectTo \"Target\"\r\n");
}

// ---- Connections ----

TEST_F(SceneTest, ScriptConnectionsFindOnlySiblingsAndChangeNothingWhenRepeated)
{
    cBody* a = AddBody("A");
    cBody* b = AddBody("B");
    cBody* inner = AddBody("Inner", b);
    // The empty result means no line printed anything, even for a repeated link, a child of
    // another body (Inner is under B, not a sibling of A) or a name that does not exist.
    EXPECT_EQ(Run({"World/A/ConnectTo B", "World/A/ConnectTo B", "World/A/ConnectTo Inner",
                   "World/A/ConnectTo Nobody", "World/A/DisconnectFrom Nobody"}),
              std::vector<std::string>{});
    EXPECT_EQ(Names(a->GetConnections()), std::vector<std::string>{"B"});
    EXPECT_EQ(Names(b->GetConnectedFrom()), std::vector<std::string>{"A"});
    EXPECT_EQ(inner->GetConnectedFrom().Count(), 0);
    // The second disconnect finds no link and must leave both lists as they are.
    Run({"World/A/DisconnectFrom B", "World/A/DisconnectFrom B"});
    EXPECT_EQ(a->GetConnections().Count(), 0);
    EXPECT_EQ(b->GetConnectedFrom().Count(), 0);
    // Also makes the link from B to A, which is why B appears among A's incoming links.
    cBody::ConnectBothWays(a, b);
    EXPECT_EQ(Names(a->GetConnectedFrom()), std::vector<std::string>{"B"});
    // The arguments are in the other order from the connect above, and both directions must still
    // go.
    cBody::DisconnectBothWays(b, a);
    EXPECT_EQ(a->GetConnections().Count() + a->GetConnectedFrom().Count(), 0);
}

// Random connects, disconnects (in code and by script) and deletions against a plain model of the graph.
TEST_F(SceneTest, ConnectionListsMatchAPlainModelOfTheGraphAfterAnySequence)
{
    // Few bodies, so random pairs often hit existing links, self links (a equal to b) and bodies
    // that have just been replaced.
    constexpr int kBodies = 9;
    // Only outgoing links are modelled. The incoming side of each body is derived from this map in
    // check.
    std::map<std::string, std::vector<std::string>> model; // outgoing links in the order made
    auto name = [](int i) { return "Node" + std::to_string(i); };
    for (int i = 0; i < kBodies; ++i)
        AddBody(name(i).c_str());
    // Looked up by name on every use, because deleting a body replaces the object behind a name.
    auto body = [&](const std::string& n) { return static_cast<cBody*>(root->FindChild(n.c_str())); };
    auto check = [&](int step)
    {
        for (int i = 0; i < kBodies; ++i)
        {
            const cBody* b = body(name(i));
            // ASSERT here only ends the lambda; the loop notices through HasFatalFailure below.
            ASSERT_EQ(Names(b->GetConnections()), model[name(i)]) << "step " << step;
            // Incoming order is not modelled, so a multiset is compared. It still catches a link
            // recorded twice.
            std::multiset<std::string> incoming, expected;
            for (const std::string& n : Names(b->GetConnectedFrom()))
                incoming.insert(n);
            for (const auto& [from, targets] : model)
            {
                if (std::count(targets.begin(), targets.end(), name(i)))
                    expected.insert(from);
            }
            ASSERT_EQ(incoming, expected) << "step " << step;
        }
    };
    // A fixed seed gives every run the same 3000 steps, so a failure repeats.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n)
    {
        seed = seed * 69069u + 1u;
        // Drops the lowest bit of the state and reduces the rest to a value from 0 to n - 1.
        return (seed >> 1) % n;
    };
    for (int step = 0; step < 3000; ++step)
    {
        const std::string a = name(int(next(kBodies)));
        const std::string b = name(int(next(kBodies)));
        std::vector<std::string>& out = model[a];
        // Connecting a pair that is already linked must add nothing, so the model appends only
        // when this is false.
        const bool linked = std::count(out.begin(), out.end(), b) > 0;
        // Five kinds of change plus deletion, each picked for about one step in six.
        switch (next(6))
        {
        case 0:
            cBody::Connect(body(a), body(b));
            if (!linked)
                out.push_back(b);
            break;
        case 1:
            Run(("World/" + a + "/ConnectTo " + b).c_str());
            if (!linked)
                out.push_back(b);
            break;
        case 2:
            cBody::Disconnect(body(a), body(b));
            // Removes every copy of b, but there should be at most one.
            out.erase(std::remove(out.begin(), out.end(), b), out.end());
            break;
        case 3:
            Run(("World/" + a + "/DisconnectFrom " + b).c_str());
            out.erase(std::remove(out.begin(), out.end(), b), out.end());
            break;
        case 4:
            cBody::ConnectBothWays(body(a), body(b));
            if (!linked)
                out.push_back(b);
            // The reverse link is added to the model only if it is not there yet, matching the
            // no-duplicate rule above.
            if (std::count(model[b].begin(), model[b].end(), a) == 0)
                model[b].push_back(a);
            break;
        default:
            // The body dies and a fresh one takes its name.
            delete body(a);
            model.erase(a);
            for (auto& [from, targets] : model)
                targets.erase(std::remove(targets.begin(), targets.end(), a), targets.end());
            // The new body has the same name and no links, and the model already has none for it.
            AddBody(a.c_str());
            break;
        }
        check(step);
        // Stops the loop at the first broken step, so one fault is reported once and not in every
        // later step.
        if (HasFatalFailure())
            return;
    }
}

// ---- Destruction ----

TEST_F(SceneTest, DestroyingABodyUnlinksItAndDeletesItsSubtreeAndModels)
{
    cBody* source = AddBody("Source");
    cBody* doomed = AddBody("Doomed");
    cBody* target = AddBody("Target");
    cBody* child = AddBody("Child", doomed);
    cBody::Connect(source, doomed);
    cBody::Connect(doomed, target);
    // Target links to Doomed's child, which dies with Doomed, so Target's outgoing list must also
    // end up empty.
    cBody::Connect(target, child);
    doomed->AddModel(QNEW cRecordingModel("hull", log));
    child->AddModel(QNEW cRecordingModel("leg", log));
    delete doomed;
    EXPECT_EQ(source->GetConnections().Count(), 0);
    EXPECT_EQ(target->GetConnectedFrom().Count(), 0);
    EXPECT_EQ(target->GetConnections().Count(), 0);
    EXPECT_EQ(root->FindChild("Doomed"), nullptr);
    // The child's model goes before the body's own model, so a subtree is torn down from the
    // bottom.
    EXPECT_EQ(log, (std::vector<std::string>{"delete leg", "delete hull"}));
}

// ---- The frame walks ----

TEST_F(SceneTest, UpdateStepsModelsBeforeChildrenAndRenderDrawsChildrenBeforeModels)
{
    cRecordingBody* parent = QNEW cRecordingBody("Parent", log);
    root->AddChild(parent);
    cRecordingBody* child = QNEW cRecordingBody("Child", log);
    parent->AddChild(child);
    parent->AddModel(QNEW cRecordingModel("parent-model", log));
    child->AddModel(QNEW cRecordingModel("child-model", log));
    // The animation step, 0.5, is what the models receive, shown as "0.50" because the model keeps
    // only the first four characters.
    root->Update(0.25f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"body update Parent", "update parent-model 0.50",
                                             "body update Child", "update child-model 0.50"}));
    log.clear();
    // Each body logs before calling the base walk, so its children and their models are drawn
    // before the body's own models.
    root->Render(cMatrix(), true);
    EXPECT_EQ(log, (std::vector<std::string>{"body render Parent", "body render Child", "render child-model",
                                             "render parent-model"}));
    // A zero animation step leaves the models alone.
    log.clear();
    // The bodies still walk with a zero animation step; only the model updates are skipped.
    root->Update(0.25f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"body update Parent", "body update Child"}));
}

TEST_F(SceneTest, WorldMatricesComposeLocalThenParent)
{
    cBody* parent = AddBody("Parent");
    cBody* child = AddBody("Child", parent);
    cRecordingModel* model = QNEW cRecordingModel("m", log);
    child->AddModel(model);
    parent->SetDirection({1, 0, 0}); // forward is +x, the side axis -y
    parent->SetPosition(10, 0, 0);
    // In the parent's frame +y maps to world +x, so the child sits at 10 + 2 = 12 on x, and the
    // root's offset gives -5 on z.
    child->SetPosition(0, 2, 0); // two units forward
    root->SetPosition(0, 0, -5);
    root->Render(cMatrix(), true);
    EXPECT_EQ(child->GetWorldPosition(), cVector(12, 0, -5));
    EXPECT_EQ(child->GetWorldDirection(), cVector(1, 0, 0));
    // The model receives the world matrix as the parent matrix passed to its Render.
    EXPECT_EQ(model->worldMatrix, child->GetWorldMatrix());
    EXPECT_TRUE(model->queued);
    root->Render(cMatrix(), false);
    EXPECT_FALSE(model->queued);
}

TEST_F(SceneTest, FlagsDecideWhatIsSteppedAndDrawn)
{
    struct Case
    {
        const char* what;
        bool parentVisible, parentSuspended, parentKilled, childVisible;
        std::vector<std::string> updated, rendered;
    };
    // Each case lists in order the model updates and draws expected from one Update and one
    // Render.
    const Case cases[] = {
        {"live", true, false, false, true, {"update p 0.10", "update c 0.10"}, {"render c", "render p"}},
        {"hidden parent still walks its children",
         false,
         false,
         false,
         true,
         {"update c 0.10"},
         {"render c"}},
        {"suspended parent freezes visible children", true, true, false, true, {}, {}},
        {"killed parent", true, false, true, true, {}, {}},
        {"hidden child", true, false, false, false, {"update p 0.10"}, {"render p"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh pair is built for each case. Deleting the parent below removes both and their
        // models, and the log is then cleared of the delete lines.
        cBody* parent = AddBody("P");
        cBody* child = AddBody("C", parent);
        parent->AddModel(QNEW cRecordingModel("p", log));
        child->AddModel(QNEW cRecordingModel("c", log));
        parent->SetVisible(c.parentVisible);
        parent->SetSuspended(c.parentSuspended);
        if (c.parentKilled)
            parent->Kill();
        child->SetVisible(c.childVisible);
        log.clear();
        root->Update(0.1f, 0.1f);
        EXPECT_EQ(log, c.updated);
        log.clear();
        root->Render(cMatrix(), true);
        EXPECT_EQ(log, c.rendered);
        delete parent;
        log.clear();
    }
}

TEST_F(SceneTest, AKilledBodyBecomesRemovableOnlyOnAPositiveStep)
{
    cBody* body = AddBody("Bug");
    body->Kill();
    EXPECT_TRUE(body->IsKilled());
    EXPECT_FALSE(body->IsVisible());
    // Only the animation step counts here: a positive frame step with a zero animation step does
    // not make the body removable.
    body->Update(0.1f, 0.0f);
    EXPECT_FALSE(body->IsRemovable());
    body->Update(0.0f, -0.5f);
    EXPECT_FALSE(body->IsRemovable());
    // Any positive animation step, however small, is enough.
    body->Update(0.0f, 0.01f);
    EXPECT_TRUE(body->IsRemovable());
}

TEST_F(SceneTest, NextActiveChildSkipsHiddenAndSuspendedChildren)
{
    AddBody("A")->SetVisible(false);
    AddBody("B");
    AddBody("C")->SetSuspended(true);
    AddBody("D");
    std::vector<std::string> seen;
    // true restarts the walk and false continues it; the walk ends at null.
    for (cBody* child = root->NextActiveChild(true); child; child = root->NextActiveChild(false))
        seen.push_back(child->name.Text());
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "D"}));
    root->SetSuspended(true);
    // A suspended parent yields no child at all, even a visible, unsuspended one.
    EXPECT_EQ(root->NextActiveChild(true), nullptr);
}

// ---- Direction and position ----

TEST_F(SceneTest, DirectionBuildsARotationAroundTheForwardAxisAndKeepsThePosition)
{
    struct Case
    {
        cVector asked, forward, side;
    };
    // The unit component of a direction halfway between +x and +y.
    const float h = std::sqrt(0.5f);
    // Each expected side row is forward × (0, 0, 1). Straight up and straight down, where that
    // product is zero, expect +x. The zero vector and the negative zeros fall back to forward +y,
    // and longer vectors are scaled to unit length.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, // nothing asked: forward is +y
        {{-0.0f, 0, -0.0f}, {0, 1, 0}, {1, 0, 0}}, {{0, 5, 0}, {0, 1, 0}, {1, 0, 0}},
        {{3, 0, 0}, {1, 0, 0}, {0, -1, 0}},        {{1, 1, 0}, {h, h, 0}, {h, -h, 0}},
        {{0, 0, -2}, {0, 0, -1}, {1, 0, 0}}, // straight up: still a whole rotation
        {{0, 0, 7}, {0, 0, 1}, {1, 0, 0}},   // straight down
    };
    cBody* body = AddBody("Body");
    body->SetPosition(4, 5, 6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.asked.x << " " << c.asked.y << " " << c.asked.z);
        // One component per call, so the vectors in between mix new and old parts; only the state
        // after the third call is checked.
        body->SetProperty("Direction", 0, c.asked.x);
        body->SetProperty("Direction", 1, c.asked.y);
        body->SetProperty("Direction", 2, c.asked.z);
        const cMatrix& m = body->GetLocalMatrix();
        ExpectRowNear(m, 1, c.forward);
        ExpectRowNear(m, 0, c.side);
        // A determinant of 1 rules out a mirrored set of rows.
        EXPECT_NEAR(Determinant3(m), 1.0f, 1e-5f);
        EXPECT_NEAR(m.GetRow(2).Dot(m.GetRow(1)), 0.0f, 1e-6f);
        EXPECT_EQ(body->GetPosition(), cVector(4, 5, 6));
        // The property reads back the unit forward row, not the asked vector, so an asked 5 reads
        // back as 1.
        EXPECT_NEAR(body->GetProperty("Direction", 0), c.forward.x, 1e-6f);
        EXPECT_NEAR(body->GetProperty("Direction", 1), c.forward.y, 1e-6f);
    }
    // The identity's third axis is +z: a body facing +y is upright with up at -z.
    body->SetDirection({0, 1, 0});
    ExpectRowNear(body->GetLocalMatrix(), 2, {0, 0, 1});
    // The position is given as one comma-separated value, and the direction row must not change.
    Run("World/Body/sp Position 1,2,3");
    EXPECT_EQ(body->GetPosition(), cVector(1, 2, 3));
    ExpectRowNear(body->GetLocalMatrix(), 1, {0, 1, 0});
}

// SetDirection skips a direction asked again while the rows are still the ones it made; whatever wrote the
// rows in between, the rows after a SetDirection are those a fresh body makes of that direction.
TEST_F(SceneTest, ADirectionAskedAgainGivesTheRowsOfAFreshBodyWhateverChangedTheRowsBetween)
{
    const cVector d{0.3f, -1.7f, 0.2f};
    // The next float above d.x: one bit away, so any skip test must compare exact values and not
    // treat it as the same direction.
    const cVector nearD{std::nextafter(d.x, 1.0f), d.y, d.z};
    // Rows that are neither identity nor built from d; row 3 carries a position as well.
    cMatrix turned;
    turned.SetRow(0, {0, 1, 0});
    turned.SetRow(1, {-1, 0, 0});
    turned.SetRow(3, {4, 5, 6});
    struct Step
    {
        const char* what;
        std::function<void(cBody&)> between;
        cVector asked;
    };
    const Step steps[] = {
        {"first", [](cBody&) {}, d},
        {"again", [](cBody&) {}, d},
        {"rows replaced", [&](cBody& b) { b.SetLocalMatrix(turned); }, d},
        {"one row changed",
         [](cBody& b)
         {
             cMatrix m = b.GetLocalMatrix();
             // Only the third row is flipped, so the forward and side rows still look like the
             // ones made from d.
             m.SetRow(2, m.GetRow(2) * -1.0f);
             b.SetLocalMatrix(m);
         },
         d},
        {"asked by property", [](cBody& b) { b.SetProperty("Direction", 0, 2.0f); }, d},
        {"one bit away", [](cBody&) {}, nearD},
        {"back", [](cBody&) {}, d},
    };
    cBody* body = AddBody("Body");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.between(*body);
        body->SetDirection(step.asked);
        // Each step gets a uniquely named fresh body, made with no earlier direction.
        cBody* fresh = AddBody((std::string("Fresh ") + step.what).c_str());
        fresh->SetDirection(step.asked);
        for (int row = 0; row < 3; ++row)
        {
            const cVector mine = body->GetLocalMatrix().GetRow(row);
            const cVector theirs = fresh->GetLocalMatrix().GetRow(row);
            // Compared bit for bit, so a sign of zero or a rounding left over from an earlier
            // direction would fail.
            EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << "row " << row;
        }
    }
}

// ---- Models and material properties ----

TEST_F(SceneTest, AModelHasOneOwnerAndIsDeletedOnce)
{
    cBody* first = AddBody("First");
    cBody* second = AddBody("Second");
    cRecordingModel* model = QNEW cRecordingModel("m", log);
    first->AddModel(model);
    // Adding the same model twice to one body keeps a single entry.
    first->AddModel(model);
    EXPECT_EQ(first->GetModelCount(), 1);
    // Moving the model takes it out of the first body's list.
    second->AddModel(model);
    EXPECT_EQ(first->GetModelCount(), 0);
    EXPECT_EQ(model->GetOwner(), second);
    // Removing leaves the model alive and ownerless; the log shows no delete until the end.
    second->RemoveModel(model);
    EXPECT_EQ(model->GetOwner(), nullptr);
    second->AddModel(model);
    // First holds no model by now, so only second's deletion may delete it.
    delete first;
    delete second;
    EXPECT_EQ(log, std::vector<std::string>{"delete m"});
}

TEST_F(SceneTest, MaterialPropertiesAddressTheSlotsOfTheFirstModelUpToEight)
{
    cBody* body = AddBody("Body");
    cRecordingModel* model = QNEW cRecordingModel("m", log);
    // Ten slots, but only eight material properties (Material0 to Material7) are expected.
    model->materials.assign(10, "SYSTEM/default");
    model->materials[2] = "Bugs/ant";
    body->AddModel(model);
    body->RegisterMaterialProperties(model->GetMaterialSlotCount());
    body->RegisterMaterialProperties(model->GetMaterialSlotCount()); // names taken: nothing new, no message
    EXPECT_TRUE(body->HasStringProperty("Material7"));
    EXPECT_FALSE(body->HasProperty("Material8"));
    // The first material property carries the class's fixed id for slot 0.
    EXPECT_EQ(body->FindProperty("Material0")->id, cBody::kPropertyMaterial0);
    EXPECT_EQ(std::string(body->GetStringProperty("Material2").Text()), "Bugs/ant");
    // Setting the property reaches the model's slot 5 through SetMaterialByName.
    Run("World/Body/sp Material5 Flowers/petal");
    EXPECT_EQ(model->materials[5], "Flowers/petal");
    EXPECT_EQ(printed, std::vector<std::string>{});
}

TEST_F(SceneTest, TheBaseClassCannotSpawn)
{
    // The message names the body as "World[BODY]" and the asked name in quotes.
    EXPECT_EQ(root->Spawn("Bug"), nullptr);
    EXPECT_EQ(printed, std::vector<std::string>{
                           "World[BODY]: Error: Cannot spawn Body 'Bug'. Spawn function not implemented."});
}

namespace
{
// A body whose module part is not at the start of the object.
class cSideInterface
{
public:
    // As the first base, this class pushes the cBody part to a nonzero offset, so a cast that
    // reused the address unchanged would give a wrong pointer.
    virtual ~cSideInterface() = default;
    int side = 7;
};
class cOffsetBody : public cSideInterface, public cBody
{
};
// A module type that is not a body, for the casts to reject.
class cPlainModule : public cModule
{
};
} // namespace

// The frame walks' casts give what dynamic_cast gives, for classes met in any order and again.
TEST_F(SceneTest, TheBodyCastAgreesWithDynamicCast)
{
    cModule plain;
    cPlainModule derivedPlain;
    cBody body;
    cOffsetBody offset;
    cpSphere sphere;
    // Types repeat in a changed order, so a result remembered from an earlier meeting is checked
    // again.
    cModule* const modules[] = {&plain,  &body, &offset, &derivedPlain, &sphere,
                                &offset, &body, &plain,  &sphere};
    for (int round = 0; round < 3; ++round)
    {
        for (cModule* module : modules)
        {
            // The type name in the message shows which class a failing cast was made from.
            EXPECT_EQ(AsBody(module), dynamic_cast<cBody*>(module)) << typeid(*module).name();
            // The same for another class, and from a body to a class below it through constant pointers.
            EXPECT_EQ(CachedCast<cpSphere>(module), dynamic_cast<cpSphere*>(module))
                << typeid(*module).name();
            // Null for modules that are not bodies, so the constant cast below is also tried on
            // null.
            const cBody* asBody = dynamic_cast<const cBody*>(module);
            EXPECT_EQ(CachedCast<const cpSphere>(asBody), dynamic_cast<const cpSphere*>(asBody))
                << typeid(*module).name();
        }
    }
    EXPECT_EQ(AsBody(nullptr), nullptr);
    EXPECT_EQ(CachedCast<const cpSphere>(static_cast<const cBody*>(nullptr)), nullptr);
}
