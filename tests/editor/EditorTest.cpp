// Tests of the editor mode in a headless game: markers, grids, switches, selection, properties, reports.
#include "editor/cEditor.h"

#include "base/TrackedAllocator.h"
#include "editor/cEditorObject.h"
#include "editor/ceGrid.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/entities/ceCamera.h"
#include "game/entities/ceMouseRayCast.h"
#include "game/ui/cGameInterface.h"
#include "graphics/cGrid.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "ui/cInterface.h"
#include "ui/cText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Three way points (WP1 leads to WP2 and WP3) and a flower.
const char* const kWorld = "SpawnEntity \"WP1\" \"WAYPOINT\"\r\n"
                           "SpawnEntity \"WP2\" \"WAYPOINT\"\r\n"
                           "SpawnEntity \"WP3\" \"WAYPOINT\"\r\n"
                           "SpawnEntity \"Flower1\" \"FLOWER\"\r\n"
                           "> \"WP1\"\r\n"
                           "\tConnectTo \"WP2\"\r\n"
                           "\tConnectTo \"WP3\"\r\n"
                           "\t<\r\n"
                           "> \"WP2\"\r\n"
                           "\tsp \"Position\" 30.0000000000 40.0000000000 0.0000000000\r\n"
                           "\t<\r\n";

// Each test gets a fresh temp folder holding Data/Worlds/edit.qsc, and a headless game with a
// manual clock, null graphics and a recording channel in place of the editor link.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        // The working directory moves into the temp folder for the test's life, so the Data/Worlds
        // tree written below sits where the game runs; the destructor puts the old directory back.
        previousFolder = std::filesystem::current_path();
        // The process id and test name keep concurrent runs apart, and remove_all clears anything
        // left by an earlier run of the same name.
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-editor-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Worlds");
        std::filesystem::current_path(folder);
        // Anything the game keeps under XDG_DATA_HOME stays inside the temp folder and is removed
        // with it.
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        // Binary mode writes the \r\n line ends of kWorld exactly as they stand.
        std::ofstream(folder / "Data/Worlds/edit.qsc", std::ios::binary) << kWorld;
        game = QNEW cGame;
        // The maker, channel, clock, job mode and graphics are all set before Initialise, since
        // the editor is fetched right after it.
        game->SetEditorMaker([]() -> cEditorMode* { return QNEW cEditor; });
        game->SetEditorChannel(&link);
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->SetGraphicsSystem(&graphics);
        game->Initialise();
        // dynamic_cast yields null if the game's editor is not a cEditor; the first test asserts
        // against that.
        editor = dynamic_cast<cEditor*>(game->GetEditor());
    }
    ~EditorTest() override
    {
        // The game holds pointers to the link, clock and graphics members, so it is shut down and
        // deleted here, before those members are destroyed.
        game->Shutdown();
        delete game;
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    void Tick(int count = 1)
    {
        for (int tick = 0; tick < count; ++tick)
        {
            // Every tick advances the manual clock by exactly 0.01 s, so Tick(10) is 0.1 s of game
            // time in every run.
            clock.Advance(0.01);
            game->Tick();
        }
    }
    // One script line runs straight in the game's interpreter; the tests give the editor its
    // commands this way.
    void Line(const char* line) { game->GetInterpreter()->Execute(line, nullptr); }
    // Loads the test world and plays it in edit mode; the reports start afresh.
    void Edit()
    {
        Line("LoadWorld edit");
        // Loading runs as jobs, so edit mode waits until the game plays and nothing is pending;
        // 1000 ticks is at most 10 s of clock.
        for (int tick = 0; tick < 1000 && (game->GetCurrentState() != cGame::StatePlaying ||
                                           game->GetJobHandler()->HasPendingJobs());
             ++tick)
            Tick();
        Line("*/Editor/EditMode 1");
        Tick();
        // TakeRecords empties the channel, so load and mode switch messages never reach a test's
        // checks.
        link.TakeRecords();
    }
    cGameWorld& World() const { return *game->GetWorld(); }
    cBody* Entity(const char* entityName) const
    {
        // The result is null when no child has that name or the child is not a body; the despawn
        // checks rely on the null.
        return dynamic_cast<cBody*>(World().FindChild(entityName));
    }
    cEditorObject* Marker(const char* entityName) const { return editor->FindObject(Entity(entityName)); }
    std::vector<std::string> MarkerNames() const
    {
        std::vector<std::string> names;
        // Markers come back in the editor's own order, which the first test expects to be sorted
        // by name.
        for (int index = 0; index < editor->GetObjectCount(); ++index)
            names.push_back(editor->GetObject(index)->name.Text());
        return names;
    }
    std::vector<std::string> Reports(const std::string& tag) const { return link.DataOf(tag); }
    // The tags of the messages other than console lines.
    std::vector<std::string> ReportTags() const
    {
        std::vector<std::string> tags;
        for (const cRecordingEditorChannel::Record& record : link.Records())
        {
            // Console lines are left out, so "no reports" checks still pass when a command echoed
            // text.
            if (record.tag != "consoleoutput")
                tags.push_back(record.tag);
        }
        return tags;
    }
    std::string LastReport(const std::string& tag) const
    {
        const std::vector<std::string> reports = Reports(tag);
        return reports.empty() ? std::string("<none>") : reports.back();
    }

    // The interface events of the in-game display's own surface, as the interface hands them on.
    void Event(int event, float a = 0.0f, float b = 0.0f)
    {
        // The event reaches the editor as though the world's game interface had passed it on; a
        // and b carry mouse coordinates for a move and the button or scan code for a press.
        editor->OnInterfaceEvent(World().GetGameInterface(), event, 0, a, b, nullptr);
    }
    // Moves the mouse to where the entity's point projects on screen.
    void PointAt(const cVector& point)
    {
        float x = 0.0f;
        float y = 0.0f;
        // A failed ASSERT leaves only this helper, and the test goes on with the mouse where it
        // was.
        ASSERT_TRUE(ceMouseRayCast::ProjectToScreen(World().GetLayer()->View(), point,
                                                    World().GetVirtualWidth(), x, y));
        MouseTo(x, y);
    }
    // The window's pointer goes to the nearest pixel (the world takes its mouse from it every tick), then
    // the display hears of the move.
    void MouseTo(float x, float y)
    {
        cInterface* ui = game->GetInterface();
        // Reading back the position of raw (10000, 10000) gives the units per raw pixel on each
        // axis: if it reads 8000, the scale is 0.8 and x = 400 becomes raw 500.
        ui->SetRawMouse(10000, 10000);
        const cVector scale = ui->GetMousePosition() * (1.0f / 10000.0f);
        ui->SetRawMouse(int16_t(std::lround(x / scale.x)), int16_t(std::lround(y / scale.y)));
        const cVector at = ui->GetMousePosition();
        // The event carries the rounded position the window now holds, the same one the world
        // reads on its next tick.
        Event(kEventMouseMove, at.x, at.y);
    }
    void Click(int button)
    {
        // The button is passed as the first float: 0 left, 1 middle, 2 right.
        Event(kEventMouseDown, float(button));
        Event(kEventMouseUp, float(button));
    }
    void Place(const char* entityName, float x, float y, float z)
    {
        Entity(entityName)->SetPosition(x, y, z);
        // The world's frame brings the entity's world matrix up to date, the next the marker's place.
        Tick(2);
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    cNullGraphicsSystem graphics;
    cRecordingEditorChannel link;
    cGame* game = nullptr;
    cEditor* editor = nullptr;
};
} // namespace

// The editor exists after Initialise with its overlay hidden; edit mode marks the world's children
// and freezes the world, and leaving must remove every marker, grid, ray and physics entry it
// added.
TEST_F(EditorTest, EditModeMarksTheWorldsChildrenStopsItsClockAndGoesAgainWithoutTrace)
{
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetOverlayLayer()->sortKey, 192);
    EXPECT_FALSE(editor->GetOverlayLayer()->IsVisible());
    Edit();
    // The four entities of kWorld plus the game's own children and the editor's two grids each get
    // an EO_ marker; the select ray gets none.
    EXPECT_EQ(MarkerNames(), (std::vector<std::string>{"EO_ExplosionLight", "EO_Flower1", "EO_GameRayCast",
                                                       "EO_MainGrid", "EO_Player0", "EO_ProjectileLight",
                                                       "EO_SupportGrid", "EO_WP1", "EO_WP2", "EO_WP3"}));
    EXPECT_TRUE(World().IsEditing());
    ASSERT_NE(World().GetGameInterface(), nullptr);
    // While editing, the game interface hands its events to the editor instead of the world, and
    // leaving hands them back.
    EXPECT_EQ(World().GetGameInterface()->GetHandler(), static_cast<cEventHandler*>(editor));
    EXPECT_TRUE(editor->GetOverlayLayer()->IsVisible());
    // The overlay shares the world layer's view, so markers line up with their entities.
    EXPECT_EQ(editor->GetOverlayLayer()->View(), World().GetLayer()->View());
    const ceGrid* support = editor->GetSupportGrid();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->GetGrid()->GetSize(), 50);
    EXPECT_EQ(support->GetGrid()->GetSpacing(), 1.0f);
    EXPECT_EQ(support->GetGrid()->GetColor(), 0xFF202050u);
    EXPECT_EQ(support->GetGrid()->GetColorHighlight(), 0xFF404060u);
    EXPECT_TRUE(support->IsVisible());
    ASSERT_NE(editor->GetSelectRay(), nullptr);
    EXPECT_EQ(editor->GetSelectRay()->name, cString("SelectRayCast"));
    // Markers are drawn in the world's layer and picked in its physics set.
    EXPECT_GE(World().GetLayer()->GetBodyCount(), 1 + 2 * editor->GetObjectCount());
    // Each marker stands where its entity is.
    EXPECT_EQ(Marker("WP2")->GetPosition(), cVector(30.0f, 40.0f, 0.0f));
    // Ten ticks add 0.1 s to the clock, but a frozen world's running time does not move.
    const float runningTime = World().GetRunningTime();
    Tick(10);
    EXPECT_EQ(World().GetRunningTime(), runningTime) << "the world stands still";

    // On leaving, the physics set must drop the ten markers listed above and the editor's own
    // entities.
    const int physicsEntities = World().GetPhysicsSet().GetEntityCount();
    Line("*/Editor/EditMode 0");
    Tick();
    EXPECT_EQ(editor->GetObjectCount(), 0);
    EXPECT_EQ(World().FindChild("MainGrid"), nullptr);
    EXPECT_EQ(World().FindChild("SelectRayCast"), nullptr);
    EXPECT_FALSE(World().IsEditing());
    EXPECT_EQ(World().GetGameInterface()->GetHandler(), static_cast<cEventHandler*>(&World()));
    EXPECT_EQ(World().GetLayer()->GetBodyCount(), 1) << "the world alone";
    EXPECT_EQ(World().GetPhysicsSet().GetEntityCount(), physicsEntities - 10 - 3);
    // Leaving sends exactly one tree report, and it is empty.
    EXPECT_EQ(Reports("treedata"), std::vector<std::string>{""});
}

// Each switch must hide the matching markers, and a hidden marker also leaves picking because its
// collision goes with it.
TEST_F(EditorTest, TheViewSwitchesHideMarkersAndLabelsAndHiddenMarkersCannotBePicked)
{
    Edit();
    const struct
    {
        const char* lines;
        const char* entity;
        bool marker;
        bool label;
    } cases[] = {
        {"", "Flower1", true, true},
        {"", "WP1", true, true},
        {"", "MainGrid", false, false}, // helper objects are hidden by default
        {"*/Editor/sp View_HelperObjects 1", "MainGrid", true, true},
        {"*/Editor/sp View_EntityNames 0", "Flower1", true, false},
        {"*/Editor/sp View_Nulls 0", "WP1", false, false},
        {"*/Editor/sp View_Nulls 0", "Flower1", true, true},
        {"*/Editor/sp View_Entities 0", "Flower1", false, false},
    };
    // All four switches are reset to their defaults before each case, so cases do not depend on
    // their order.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.lines) + " " + c.entity);
        Line("*/Editor/sp View_HelperObjects 0");
        Line("*/Editor/sp View_EntityNames 1");
        Line("*/Editor/sp View_Nulls 1");
        Line("*/Editor/sp View_Entities 1");
        if (*c.lines)
            Line(c.lines);
        // Switch changes take effect on the next tick.
        Tick();
        const cEditorObject* marker = Marker(c.entity);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->IsVisible(), c.marker);
        EXPECT_EQ(marker->IsCollidable(), c.marker);
        EXPECT_EQ(marker->GetLabel()->IsVisible(), c.label);
    }
}

// Value 1 selects FillMode 2 (wireframe) and any other value FillMode 3; every change sets the
// mode at once, even going back to the default.
TEST_F(EditorTest, OnlyAWireframeSwitchOfExactlyOneDrawsInWireframe)
{
    Edit();
    const auto fillModes = [&]
    {
        std::vector<std::string> lines = graphics.GetLog()->LinesStartingWith("SetRenderState FillMode");
        graphics.GetLog()->Clear();
        return lines;
    };
    // This first call discards the fill modes logged while entering edit mode.
    fillModes();
    Line("*/Editor/sp View_Wireframe 1");
    EXPECT_EQ(fillModes(), std::vector<std::string>{"SetRenderState FillMode 2"});
    Line("*/Editor/sp View_Wireframe 2");
    EXPECT_EQ(fillModes(), std::vector<std::string>{"SetRenderState FillMode 3"});
    Line("*/Editor/sp View_Wireframe 1");
    Line("*/Editor/sp View_Wireframe 0");
    EXPECT_EQ(fillModes(),
              (std::vector<std::string>{"SetRenderState FillMode 2", "SetRenderState FillMode 3"}));
}

// Toggling WP2 after selecting WP1 makes WP2 the primary, which takes the name first; the other
// gets Gate1 because names stay unique.
TEST_F(EditorTest, RenamingTwoSelectedEntitiesGivesThemUniqueNamesAndKeepsTheSelectionSorted)
{
    Edit();
    Line("*/Editor/SelectEntity WP1");
    editor->ToggleSelected(Marker("WP2"));
    ASSERT_EQ(editor->GetPrimary(), Marker("WP2"));
    cEditorObject* second = Marker("WP2");
    cEditorObject* first = Marker("WP1");
    // Only the reports the rename sends are counted after this point.
    link.TakeRecords();

    Line("*/Editor/sep Name Gate");
    EXPECT_EQ(second->GetEntity()->name, cString("Gate")) << "the primary's entity first";
    EXPECT_EQ(first->GetEntity()->name, cString("Gate1"));
    EXPECT_EQ(second->name, cString("EO_Gate"));
    EXPECT_EQ(first->name, cString("EO_Gate1"));
    const cSearchableListOf<cEditorObject>& selection = editor->GetSelection();
    ASSERT_EQ(selection.Count(), 2);
    // The selection is sorted by marker name (EO_Gate before EO_Gate1), which the name lookup
    // through Find relies on.
    EXPECT_EQ(selection.At(0), second);
    EXPECT_EQ(selection.At(1), first);
    EXPECT_EQ(selection.Find("EO_Gate1"), first);
    // One report covers both entities, each block after the first starting with "***".
    EXPECT_EQ(Reports("entityproperties").size(), 1u);
    // rfind(text, 0) == 0 is the idiom for "starts with".
    EXPECT_EQ(LastReport("entityproperties").rfind("Gate\r\nWAYPOINT\r\nsp \"Name\" \"Gate\"\r\n", 0), 0u);
    EXPECT_NE(LastReport("entityproperties").find("***\r\nGate1\r\nWAYPOINT\r\nsp \"Name\" \"Gate1\"\r\n"),
              std::string::npos);
    Tick();
    EXPECT_TRUE(Reports("treedata").empty()) << "a rename does not change the tree's shape";

    // A name without a value changes nothing and says nothing.
    link.TakeRecords();
    // A property name with no value is ignored: no rename and no report.
    Line("*/Editor/sep Name");
    EXPECT_EQ(second->GetEntity()->name, cString("Gate"));
    EXPECT_TRUE(ReportTags().empty());
    Line("*/Editor/SelectEntity Gate1");
    EXPECT_EQ(editor->GetPrimary(), first);
}

// sep sets a property only on the selected entities, or on the world when nothing is selected.
TEST_F(EditorTest, PropertiesGoToTheSelectionOrTheWorldAndAreReportedAsTheyAreNow)
{
    Edit();
    Line("*/Editor/SelectEntity WP1");
    editor->ToggleSelected(Marker("WP3"));
    Line("*/Editor/sep Water 1");
    EXPECT_EQ(Entity("WP1")->GetProperty("Water"), 1.0f);
    EXPECT_EQ(Entity("WP3")->GetProperty("Water"), 1.0f);
    EXPECT_EQ(Entity("WP2")->GetProperty("Water"), 0.0f);
    Line("*/Editor/sep NoSuchProperty 5");

    // A body moved without its property written is reported where it is.
    Entity("WP3")->SetPosition(7.0f, 8.0f, 9.0f);
    link.TakeRecords();
    // The report reads the body's live position, so it shows 7, 8, 9 even though the property was
    // never written, and the material list goes out once with it.
    Line("*/Editor/SendSelectInfo");
    EXPECT_EQ(Reports("materiallist").size(), 1u);
    EXPECT_NE(LastReport("entityproperties").find("sp \"Position\" 7.0000000000 8.0000000000 9.0000000000"),
              std::string::npos);

    // A grid's colours are reported as it draws them.
    Line("*/Editor/SelectEntity MainGrid");
    EXPECT_NE(LastReport("entityproperties").find("sp \"Color\" \"ff303030\""), std::string::npos);

    // Without a primary the world takes the value, but keeps its name.
    Line("*/Editor/SelectEntity");
    // With nothing selected the report describes the world: an empty first line, then its class.
    EXPECT_EQ(LastReport("entityproperties").rfind("\r\nGAMEWORLD\r\nsp \"Name\" \"GameWorld\"\r\n", 0), 0u);
    Line("*/Editor/sep FogStart 120");
    Line("*/Editor/sep Name Elsewhere");
    EXPECT_EQ(World().GetFogStart(), 120.0f);
    // The world takes the fog value but refuses a new name.
    EXPECT_EQ(World().name, cString("GameWorld"));
}

// WP1 holds two connections from kWorld, and both are cut; WP2 was not selected, so its connection
// to WP3 stays.
TEST_F(EditorTest, DisconnectSelectedCutsEveryOutgoingConnectionOfTheSelection)
{
    Edit();
    cBody::Connect(Entity("WP2"), Entity("WP3"));
    Line("*/Editor/SelectEntity WP1");
    Line("*/Editor/DisconnectSelected");
    EXPECT_EQ(Entity("WP1")->GetConnections().Count(), 0);
    EXPECT_EQ(Entity("WP2")->GetConnections().Count(), 1) << "not selected";
    // Connection arrows follow on the next tick.
    Tick();
    EXPECT_EQ(Marker("WP1")->GetConnectionArrowCount(), 0);
    EXPECT_EQ(Marker("WP2")->GetConnectionArrowCount(), 1);
}

// A child of an entity is marked only while sub-objects are shown, named with "|" in markers and
// the tree and with "/" in its property path.
TEST_F(EditorTest, AnEntityLeavingTheWorldTakesItsMarkersAtOnceAndTheTreeFollows)
{
    Edit();
    // A part below an entity is marked only with the sub-objects shown.
    cBody* knot = QNEW cBody;
    knot->name = "Knot";
    Entity("WP1")->AddChild(knot);
    Line("*/Editor/sp View_SubObjects 1");
    cEditorObject* knotMarker = editor->FindObject(knot);
    ASSERT_NE(knotMarker, nullptr);
    EXPECT_EQ(knotMarker->name, cString("EO_WP1|Knot"));
    EXPECT_NE(LastReport("treedata").find("\r\nWP1|Knot\r\n"), std::string::npos) << LastReport("treedata");
    Line("*/Editor/SelectEntity WP1|Knot");
    EXPECT_EQ(LastReport("entityproperties").rfind("WP1/Knot\r\nBODY\r\n", 0), 0u);

    Line("*/Editor/SelectEntity WP1");
    // The despawn removes the entity's marker and its child's marker, and clears the primary and
    // the selection at once; the tree report waits for the tick.
    Line("GameWorld/DespawnEntity WP1");
    EXPECT_EQ(editor->FindObject(knot), nullptr);
    const std::vector<std::string> names = MarkerNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "EO_WP1"), 0);
    EXPECT_EQ(editor->GetPrimary(), nullptr);
    EXPECT_EQ(editor->GetSelection().Count(), 0);
    link.TakeRecords();
    Tick();
    EXPECT_EQ(LastReport("treedata").find("WP1"), std::string::npos);
    EXPECT_NE(LastReport("treedata").find("WP2\r\n"), std::string::npos);

    // The editor's own grid despawned by a script is forgotten, and made again.
    Line("GameWorld/DespawnEntity MainGrid");
    // The editor drops its pointer to the despawned grid at once and builds a new grid on the next
    // tick.
    EXPECT_EQ(editor->GetMainGrid(), nullptr);
    Tick();
    ASSERT_NE(editor->GetMainGrid(), nullptr);
    EXPECT_EQ(editor->GetMainGrid()->name, cString("MainGrid"));
}

TEST_F(EditorTest, TheCreatableClassesAreReportedInNameOrderWhenTheCreateToolIsChosen)
{
    Edit();
    Line("*/Editor/FunctionMode fm_move");
    EXPECT_EQ(editor->GetFunctionMode(), cEditor::kModeMove);
    EXPECT_TRUE(Reports("entitytypelist").empty());
    // The class list goes out only when the create tool is chosen, sorted by name, each name ended
    // by \r\n.
    Line("*/Editor/FunctionMode fm_create");
    EXPECT_EQ(LastReport("entitytypelist"),
              "BUG\r\nESSENCE\r\nFLOWER\r\nGAMEGIZMO\r\nLIGHT\r\nNECTAR\r\nPLAYER\r\n"
              "PROJECTILE\r\nSTART\r\nSTATIC\r\nWAYPOINT\r\n");
    Line("*/Editor/SetCreateParams FLOWER Rose");
    EXPECT_EQ(editor->GetCreateClass(), cString("FLOWER"));
    EXPECT_EQ(editor->GetCreateName(), cString("Rose"));
}

TEST_F(EditorTest, TheScreenGoesAsAnImageOnlyFromATestMadeRenderTarget)
{
    Edit();
    // GetScreen sends nothing unless a material "SYSTEM/RenderTarget" exists with a texture named
    // "input".
    Line("*/Editor/GetScreen");
    EXPECT_TRUE(ReportTags().empty()) << "the engine makes no render target of its own";

    cMaterial* target = cRenderer::Get()->GetResourceManager()->CreateMaterial("SYSTEM/RenderTarget");
    ASSERT_NE(target, nullptr);
    Line("*/Editor/GetScreen");
    EXPECT_TRUE(ReportTags().empty()) << "no texture \"input\"";
    cTexture* input =
        target->CreateLocalTexture("input", cTexture::kFormatArgb32, 4, 2, cTexture::kUsageNormal);
    ASSERT_TRUE(input->Lock(false));
    // A 4x2 ARGB32 texture has 16 bytes of pixels a row: row 0 filled with 0x10, row 1 with 0x20.
    for (int row = 0; row < 2; ++row)
        std::memset(input->GetLockBits() + row * input->GetLockPitch(), 0x10 * (row + 1), 16);
    input->Unlock();
    Line("*/Editor/GetScreen");
    const std::vector<std::string> images = Reports("image 4 2");
    ASSERT_EQ(images.size(), 1u);
    // The report packs the rows without the lock pitch: 32 bytes, and the tag carries the width
    // and height.
    EXPECT_EQ(images[0], std::string(16, '\x10') + std::string(16, '\x20'));
}

// A picture larger than one message of the link goes shrunk to fit, of the same shape, its halves kept.
TEST_F(EditorTest, APictureTooLargeForTheLinkGoesShrunkToFit)
{
    Edit();
    cMaterial* target = cRenderer::Get()->GetResourceManager()->CreateMaterial("SYSTEM/RenderTarget");
    ASSERT_NE(target, nullptr);
    constexpr int kWidth = 300;
    constexpr int kHeight = 200;
    cTexture* input = target->CreateLocalTexture("input", cTexture::kFormatArgb32, kWidth, kHeight,
                                                 cTexture::kUsageNormal);
    ASSERT_TRUE(input->Lock(false));
    for (int row = 0; row < kHeight; ++row)
    {
        uint8_t* bits = input->GetLockBits() + row * input->GetLockPitch();
        // kWidth * 2 bytes is 150 pixels, so the left half is 0x10 and the right half 0x80.
        std::memset(bits, 0x10, kWidth * 2);
        std::memset(bits + kWidth * 2, 0x80, kWidth * 2);
    }
    input->Unlock();
    Line("*/Editor/GetScreen");
    const std::vector<std::string> tags = ReportTags();
    ASSERT_EQ(tags.size(), 1u);
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(tags[0].c_str(), "image %d %d", &width, &height), 2) << tags[0];
    const std::string image = Reports(tags[0]).at(0);
    ASSERT_EQ(image.size(), size_t(width) * size_t(height) * 4);
    EXPECT_LE(image.size() + size_t(kEditorTagBytes), size_t(kEditorTransferBytes));
    // The image must fill more than nine tenths of a message and keep the 3:2 shape within 0.02.
    EXPECT_GT(width * height * 4, kEditorTransferBytes * 9 / 10) << "shrunk no more than it must be";
    EXPECT_NEAR(double(width) / double(height), 1.5, 0.02);
    // Only the first byte of each pixel is sampled: a quarter of the way across lies in the left
    // half, three quarters in the right.
    const auto at = [&](int x, int y) { return uint8_t(image[(size_t(y) * size_t(width) + size_t(x)) * 4]); };
    EXPECT_EQ(at(0, 0), 0x10);
    EXPECT_EQ(at(width / 4, height / 2), 0x10);
    EXPECT_EQ(at(width * 3 / 4, height / 2), 0x80);
    EXPECT_EQ(at(width - 1, height - 1), 0x80);
}

// Two markers one behind the other under the mouse: the nearer one is picked; a hidden kind cannot be.
TEST_F(EditorTest, ThePickFindsTheNearestVisibleMarkerUnderTheMouseAtOnce)
{
    Edit();
    // Row 3 of the inverse view is the camera's eye, so both points lie on one line of sight, WP1
    // 40 units nearer.
    const cVector eye = World().GetLayer()->View().Inverse().GetRow(3);
    const cVector ahead = World().GetCamera()->GetViewDirection();
    const cVector nearPoint = eye + ahead * 100.0f;
    const cVector farPoint = eye + ahead * 140.0f;
    Place("Flower1", farPoint.x, farPoint.y, farPoint.z);
    Place("WP1", nearPoint.x, nearPoint.y, nearPoint.z);
    Place("WP3", 200.0f, 200.0f, 0.0f);
    PointAt(nearPoint);
    EXPECT_EQ(editor->PickMarker(), Marker("WP1"));
    // Hiding way points lets the pick look through WP1 to the flower behind it.
    Line("*/Editor/sp View_Nulls 0");
    Tick();
    EXPECT_EQ(editor->PickMarker(), Marker("Flower1")) << "hidden way points are looked through";
    // The pick follows the mouse in the same tick, before the ray's own pick has seen it.
    Line("*/Editor/sp View_Nulls 1");
    Tick();
    // The pick uses the mouse's new place at once, without waiting for a tick.
    PointAt(cVector(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(editor->PickMarker(), Marker("WP3"));
    // A point 30 units from WP3 hits no marker.
    PointAt(cVector(200.0f, 230.0f, 0.0f));
    EXPECT_EQ(editor->PickMarker(), nullptr);
}

// The Delete key removes only WP2; the world-owned entities in the selection survive, and no
// connection to WP2 remains.
TEST_F(EditorTest, DeletingKeepsNoConnectionToTheDeletedAndSparesWhatTheWorldOwns)
{
    Edit();
    cBody::Connect(Entity("WP3"), Entity("WP2"));
    Line("*/Editor/SelectEntity WP2");
    for (const char* other : {"MainGrid", "Player0", "ExplosionLight", "ProjectileLight", "GameRayCast"})
        editor->ToggleSelected(Marker(other));
    cBody* const firstWayPoint = Entity("WP1");
    link.TakeRecords();
    // The key goes in as the first float of a key-down event.
    Event(kEventKeyDown, float(cEditor::kScanDelete));
    EXPECT_EQ(Entity("WP2"), nullptr);
    for (const char* kept : {"MainGrid", "Player0", "ExplosionLight", "ProjectileLight", "GameRayCast"})
        EXPECT_NE(Entity(kept), nullptr) << kept;
    EXPECT_EQ(editor->GetSelection().Count(), 0);
    EXPECT_EQ(editor->GetPrimary(), nullptr);
    ASSERT_EQ(firstWayPoint->GetConnections().Count(), 1);
    EXPECT_EQ(firstWayPoint->GetConnections()[0], Entity("WP3"));
    EXPECT_EQ(Entity("WP3")->GetConnections().Count(), 0);
    // The tree report is sent during the delete itself, before any tick.
    EXPECT_EQ(LastReport("treedata").find("WP2"), std::string::npos);
    Tick();
    EXPECT_EQ(Marker("WP1")->GetConnectionArrowCount(), 1);
    cString saved;
    World().SaveWorldText(saved, true);
    // The saved world text no longer names WP2 anywhere, not even in a connection.
    EXPECT_EQ(std::string(saved.Text()).find("WP2"), std::string::npos);

    // A part below an entity goes only with its entity; an entity and its part chosen together go at once.
    cBody* knot = QNEW cBody;
    knot->name = "Knot";
    Entity("WP1")->AddChild(knot);
    Line("*/Editor/sp View_SubObjects 1");
    Line("*/Editor/SelectEntity WP1|Knot");
    Line("*/Editor/DeleteSelected");
    // A child selected alone is not deleted; it goes only together with its entity, and that also
    // clears WP3's link back to WP1.
    EXPECT_NE(editor->FindObject(knot), nullptr);
    Line("*/Editor/SelectEntity WP1");
    editor->ToggleSelected(editor->FindObject(knot));
    Line("*/Editor/DeleteSelected");
    EXPECT_EQ(Entity("WP1"), nullptr);
    EXPECT_EQ(Entity("WP3")->GetConnectedFrom().Count(), 0);
}

// In create mode a press makes the entity on the ground under the pointer; the release then makes
// it primary but selects nothing, however long the press was held.
TEST_F(EditorTest, APressThatCreatedSelectsNothingOnReleaseHoweverLongItIsHeld)
{
    Edit();
    Line("*/Editor/SetCreateParams WAYPOINT Gate");
    Line("*/Editor/FunctionMode fm_create");
    PointAt(cVector(-120.0f, -60.0f, 0.0f));
    Event(kEventMouseDown, 0.0f);
    cBody* gate = Entity("Gate");
    ASSERT_NE(gate, nullptr);
    // Where the pointer's pixel points.
    EXPECT_NEAR(gate->GetPosition().x, -120.0f, 0.1f);
    EXPECT_NEAR(gate->GetPosition().y, -60.0f, 0.1f);
    Tick(5);
    EXPECT_EQ(editor->PickMarker(), Marker("Gate")) << "its marker is under the mouse by now";
    Event(kEventMouseUp, 0.0f);
    EXPECT_EQ(editor->GetPrimary(), Marker("Gate"));
    EXPECT_EQ(editor->GetSelection().Count(), 0);
    Line("*/Editor/DeleteSelected");
    // DeleteSelected finds nothing to delete because the selection is empty.
    EXPECT_EQ(Entity("Gate"), gate);

    // With shift held the new entity joins the selection; an unknown class makes nothing.
    Event(kEventKeyDown, float(cEditor::kScanLeftShift));
    Line("*/Editor/CreateAt 10 20 0");
    Event(kEventKeyUp, float(cEditor::kScanLeftShift));
    // With shift held, the new entity joins the selection.
    EXPECT_TRUE(editor->GetSelection().Contains(Marker("Gate1")));
    Line("*/Editor/SetCreateParams NOSUCHCLASS Nothing");
    const int children = World().children.Count();
    Line("*/Editor/CreateAt 10 20 0");
    // An unknown class adds no child and leaves the primary as it was.
    EXPECT_EQ(World().children.Count(), children);
    EXPECT_EQ(editor->GetPrimary(), Marker("Gate1"));

    // An entity a script spawned is marked before the next command needs it, not a tick later.
    Line("GameWorld/SpawnEntity Fresh WAYPOINT");
    // A script-spawned entity is marked before the next line runs, so it can be selected at once.
    Line("*/Editor/SelectEntity Fresh");
    ASSERT_NE(editor->GetPrimary(), nullptr);
    EXPECT_EQ(editor->GetPrimary()->GetEntity(), Entity("Fresh"));
}

// The mouse 100 right of and 50 above the press gives a pitch rate of 0.1 and a yaw rate of -0.2;
// ten ticks of 0.01 s give 0.01 and -0.02.
TEST_F(EditorTest, TheRightButtonTurnsTheCameraWithoutRollAndLettingGoOfEditModeLetsGoOfTheButtons)
{
    Edit();
    Line("*/Editor/FunctionMode fm_camera");
    ceCamera* camera = World().GetCamera();
    ASSERT_NE(camera, nullptr);
    const float pitch = camera->GetPitch();
    const float yaw = camera->GetYaw();
    MouseTo(500.0f, 500.0f);
    Event(kEventMouseDown, 2.0f);
    MouseTo(600.0f, 450.0f);
    Tick(10);
    EXPECT_NEAR(camera->GetPitch(), pitch + 0.1f * 0.1f, 1e-3f);
    EXPECT_NEAR(camera->GetYaw(), yaw - 0.2f * 0.1f, 1e-3f);
    EXPECT_EQ(camera->GetRoll(), 0.0f);
    // Turns keep the camera's side axis level, so row 0 has no z.
    EXPECT_NEAR(camera->GetLocalMatrix().GetRow(0).z, 0.0f, 1e-6f) << "the side axis stays level";

    // The release is never heard of outside edit mode: coming back, nothing turns by itself.
    Line("*/Editor/EditMode 0");
    Tick();
    Line("*/Editor/EditMode 1");
    Tick();
    const float turned = camera->GetYaw();
    Tick(10);
    // Leaving edit mode forgets the held button, so the yaw does not move on its own after coming
    // back.
    EXPECT_EQ(camera->GetYaw(), turned);
}

// With no tool, a click on another marker changes nothing and sends no report.
TEST_F(EditorTest, WithoutAToolAPressOnAnotherMarkerKeepsTheSelection)
{
    Edit();
    Place("WP3", 60.0f, -20.0f, 0.0f);
    Line("*/Editor/SelectEntity WP2");
    Line("*/Editor/FunctionMode fm_none");
    link.TakeRecords();
    PointAt(cVector(60.0f, -20.0f, 0.0f));
    Click(0);
    EXPECT_EQ(editor->GetPrimary(), Marker("WP2"));
    EXPECT_TRUE(editor->GetSelection().Contains(Marker("WP2")));
    EXPECT_TRUE(ReportTags().empty());
}

TEST_F(EditorTest, AMarkerWhoseEntityLeavesDuringADragEndsTheDragQuietly)
{
    Edit();
    Line("*/Editor/FunctionMode fm_move");
    Place("WP3", 60.0f, -20.0f, 0.0f);
    PointAt(cVector(60.0f, -20.0f, 0.0f));
    Event(kEventMouseDown, 0.0f);
    ASSERT_EQ(editor->GetPressedObject(), Marker("WP3"));
    // A 40-unit move passes the ten-unit drag threshold, so the next tick moves WP3 along x.
    MouseTo(World().GetMouse().x + 40.0f, World().GetMouse().y);
    Tick();
    EXPECT_TRUE(editor->IsDragging());
    EXPECT_GT(Entity("WP3")->GetPosition().x, 60.0f);
    Line("GameWorld/DespawnEntity WP3");
    // The despawn clears the pressed object at once; the later move and release must simply end
    // the drag.
    EXPECT_EQ(editor->GetPressedObject(), nullptr);
    MouseTo(World().GetMouse().x + 40.0f, World().GetMouse().y);
    Tick();
    Event(kEventMouseUp, 0.0f);
    EXPECT_FALSE(editor->IsDragging());
}
