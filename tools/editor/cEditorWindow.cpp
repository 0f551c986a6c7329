// cEditorWindow: the panels, their widgets and what each one asks of the session.
#include "tools/editor/cEditorWindow.h"

#include "tools/editor/cEditorSession.h"
#include "tools/editor/cUiProbe.h"

#include <SDL_scancode.h>
#include <algorithm>
#include <cctype>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

namespace
{
// Fixed panel sizes in pixels. The tree and the right column have fixed widths and the console and
// view-switch box fixed heights; the middle column and the panel height take what is left in Draw.
constexpr float kTreeWidth = 270.0f;
constexpr float kRightWidth = 330.0f;
constexpr float kConsoleHeight = 190.0f;
constexpr float kViewHeight = 130.0f;
constexpr float kToolButtonWidth = 150.0f;

// Splits a 0xRRGGBB value into an opaque colour. For example, 0x336699 gives red 0x33/255 = 0.2,
// green 0x66/255 = 0.4 and blue 0x99/255 = 0.6, with alpha always 1.
ImVec4 ColourOf(unsigned rgb)
{
    return ImVec4(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                  float(rgb & 0xff) / 255.0f, 1.0f);
}

// DrawTopBar picks one of the first three by engine state; the warning colour is used for the
// notice and for the generated-world note.
const ImVec4 kConnectedColour(0.45f, 0.85f, 0.45f, 1.0f);
const ImVec4 kStartingColour(0.95f, 0.75f, 0.30f, 1.0f);
const ImVec4 kStoppedColour(0.95f, 0.40f, 0.35f, 1.0f);
const ImVec4 kWarningColour(0.95f, 0.75f, 0.30f, 1.0f);

// Each byte goes through unsigned char, so bytes above 127 never reach std::tolower as negative
// values. Both the filter and every path are lowered, so the tree filter ignores case.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The last name of a tree path ("a|b" -> "b") and how deep it lies.
std::string LeafOf(const std::string& path)
{
    // rfind keeps only the text after the last bar, so "a|b|c" gives "c". A path without a bar is
    // its own leaf.
    const size_t bar = path.rfind('|');
    return bar == std::string::npos ? path : path.substr(bar + 1);
}

// Depth is the number of bars, so "a" is 0 and "a|b|c" is 2; DrawTreeRow indents by that many
// indent steps.
int DepthOf(const std::string& path)
{
    return int(std::count(path.begin(), path.end(), '|'));
}

// True only for the nine-character names "Material0" to "Material7". Those text properties get a
// combo of the session's materials instead of a free text field.
bool IsMaterialSlot(const std::string& name)
{
    return name.size() == 9 && name.compare(0, 8, "Material") == 0 && name[8] >= '0' && name[8] <= '7';
}

// Greyed title with a separator under it; it starts each block of the right column.
void SectionTitle(const char* title)
{
    ImGui::Spacing();
    ImGui::TextDisabled("%s", title);
    ImGui::Separator();
}

// Pushes one colour for a widget's normal, hovered and held looks.
void PushSteadyColour(ImGuiCol normal, ImGuiCol hovered, ImGuiCol held, unsigned rgb)
{
    // The same colour for all three looks keeps a highlighted widget from changing when hovered or
    // pressed. Every caller pops three colours after the widget.
    const ImVec4 colour = ColourOf(rgb);
    ImGui::PushStyleColor(normal, colour);
    ImGui::PushStyleColor(hovered, colour);
    ImGui::PushStyleColor(held, colour);
}
} // namespace

cEditorWindow::cEditorWindow(cEditorSession& editorSession, cUiProbe& uiProbe)
    : session(editorSession), probe(uiProbe)
{
}

// Reads the last item ImGui laid out, so it must come right after the widget it names. Hidden
// widgets are never recorded, so the probe only holds places that can be clicked this frame.
void cEditorWindow::Record(const std::string& key, const std::string& text)
{
    // A widget scrolled out of its panel cannot be clicked where it was laid out; the script may ask
    // for it to be scrolled into view.
    if (!ImGui::IsItemVisible())
    {
        // Centres the current item in its scroll region; on a later frame it is visible and gets
        // recorded.
        if (probe.IsRevealWanted(key))
            ImGui::SetScrollHereY(0.5f);
        return;
    }
    // The item's rectangle in screen coordinates, passed to the probe with the key and the shown
    // text.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    probe.Record(key, min.x, min.y, max.x, max.y, text);
}

bool cEditorWindow::Button(const char* label)
{
    // The label is also the probe key, so a script finds a button by its visible label.
    const bool pressed = ImGui::Button(label);
    Record(label);
    return pressed;
}

bool cEditorWindow::TextField(const char* label, const std::string& key, const std::string& shown,
                              std::string& committed)
{
    // Buffers live in textBuffers by key, so each field keeps its own typed text across frames.
    // The ImGui id depends on the ID stack, so "##text" differs per row because DrawPropertyRow
    // pushes the property name.
    std::string& buffer = textBuffers[key];
    const ImGuiID id = ImGui::GetID(label);
    // While the field has the keyboard it keeps what is typed; otherwise it shows the reported value.
    if (ImGui::GetActiveID() != id)
        buffer = shown;
    // AutoSelectAll selects the whole text when the field gets focus, so typing replaces the
    // value.
    ImGui::InputText(label, &buffer, ImGuiInputTextFlags_AutoSelectAll);
    Record(key, buffer);
    // A commit is reported only when the field lets go of the keyboard after an edit (Enter, Tab
    // or a click away); text still being typed stays in the buffer and is not sent.
    if (!ImGui::IsItemDeactivatedAfterEdit())
        return false;
    committed = buffer;
    return true;
}

bool cEditorWindow::FloatField(const char* label, const std::string& key, float shown, float& committed)
{
    // Same scheme as TextField for one float: the reported value overwrites the buffer except
    // while this field is active.
    float& buffer = floatBuffers[key];
    if (ImGui::GetActiveID() != ImGui::GetID(label))
        buffer = shown;
    // A step of 0 hides the +/- buttons; "%g" shows 1.5 rather than 1.500.
    ImGui::InputFloat(label, &buffer, 0.0f, 0.0f, "%g", ImGuiInputTextFlags_AutoSelectAll);
    Record(key);
    if (!ImGui::IsItemDeactivatedAfterEdit())
        return false;
    committed = buffer;
    return true;
}

// ---- The frame ----

void cEditorWindow::Draw(float width, float height)
{
    // One undecorated, unmovable window covers the whole area the caller gives, and the panels are
    // child regions inside it.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("QornEditor", nullptr, flags);
    // Number keys can change the tool before any panel is drawn, so the panels show the new tool
    // in the same frame.
    HandleToolKeys();
    DrawTopBar();
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // Panels get all the height left under the top bar minus the console and one gap, but at least
    // 200. For example, 700 available with a spacing of 4 gives 700 - 190 - 4 = 506.
    const float panels = std::max(200.0f, ImGui::GetContentRegionAvail().y - kConsoleHeight - spacing);

    ImGui::BeginChild("Entities", ImVec2(kTreeWidth, panels), true);
    DrawTree(panels);
    ImGui::EndChild();
    ImGui::SameLine();
    // The middle column takes the row's remaining width after the right column and one gap, at
    // least 200.
    const float middleWidth =
        ImGui::GetContentRegionAvail().x - kRightWidth - ImGui::GetStyle().ItemSpacing.x;
    ImGui::BeginChild("Middle", ImVec2(std::max(200.0f, middleWidth), panels), false);
    // Properties take the middle column's height minus the view box and one gap, so the two boxes
    // stack to the panel height.
    ImGui::BeginChild("Properties", ImVec2(0.0f, panels - kViewHeight - spacing), true);
    DrawProperties(panels - kViewHeight);
    ImGui::EndChild();
    ImGui::BeginChild("View", ImVec2(0.0f, kViewHeight), true);
    DrawViewSwitches();
    ImGui::EndChild();
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("Right", ImVec2(0.0f, panels), true);
    DrawTools();
    DrawWorld();
    DrawCreate();
    DrawEdit();
    ImGui::EndChild();

    // A size of zero takes whatever is left under the panels.
    ImGui::BeginChild("Console", ImVec2(0.0f, 0.0f), true);
    DrawConsole(kConsoleHeight);
    ImGui::EndChild();

    // Popups are drawn every frame after the panels. Each opens itself on the frame after a button
    // or RequestClose sets its flag.
    DrawWorldNamePopup("Save world as", true);
    DrawWorldNamePopup("New world", false);
    DrawQuitPopup();
    DrawDiscardPopup();
    ImGui::End();
}

void cEditorWindow::HandleToolKeys()
{
    // Skips tool keys while a text field wants the keyboard, so typing digits into a field never
    // switches tools.
    if (ImGui::GetIO().WantTextInput)
        return;
    for (int tool = 0; tool < kToolCount; ++tool)
    {
        // Tool n answers to key n+1. Passing false means a held key switches only once, with no
        // repeats.
        if (ImGui::IsKeyPressed(SDL_SCANCODE_1 + tool, false))
            session.SetTool(tool);
    }
}

void cEditorWindow::DrawTopBar()
{
    const cEditorSession::eEngineState state = session.State();
    // Green when connected, amber while starting, red otherwise.
    const ImVec4 colour = state == cEditorSession::kEngineConnected  ? kConnectedColour
                          : state == cEditorSession::kEngineStarting ? kStartingColour
                                                                     : kStoppedColour;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(colour, "%s", session.StatusText());
    Record("Status", session.StatusText());
    // A fixed x of 180 keeps the buttons in place however long the status text is.
    ImGui::SameLine(180.0f);
    // Start works only with no engine. Quit works while starting or connected, so a game that
    // hangs on start-up can still be stopped.
    ImGui::BeginDisabled(state != cEditorSession::kEngineNotRunning);
    if (Button("Start engine"))
        session.StartEngine();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(state == cEditorSession::kEngineNotRunning);
    if (Button("Quit engine"))
        session.QuitEngine();
    ImGui::EndDisabled();
    ImGui::SameLine();
    // The checkbox edits a local copy; the session's mode changes only through SetEditMode.
    bool editMode = session.EditMode();
    if (ImGui::Checkbox("Edit mode", &editMode))
        session.SetEditMode(editMode);
    Record("Edit mode");
    ImGui::SameLine();
    const std::string world = session.WorldName().empty() ? "(no world loaded)" : session.WorldName();
    ImGui::Text("World: %s%s", world.c_str(), session.IsUnsaved() ? " (unsaved changes)" : "");
    Record("World name", world);
    ImGui::SameLine();
    ImGui::TextColored(kWarningColour, "%s", session.Notice().c_str());
    // Recorded even when empty, so a script can tell that no notice is shown.
    Record("Notice", session.Notice());
    ImGui::Separator();
}

// ---- Entities ----

void cEditorWindow::DrawTree(float height)
{
    ImGui::TextDisabled("Entities");
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter", &treeFilter);
    Record("Filter");
    ImGui::Separator();
    ImGui::BeginChild("TreeRows");
    // Without a connection the rows are greyed and unclickable, but the last reported paths are
    // still listed.
    ImGui::BeginDisabled(session.State() != cEditorSession::kEngineConnected);
    const std::string filter = Lowered(treeFilter);
    for (const std::string& path : session.Tree())
    {
        // A case-insensitive substring match on the whole path. For example, "door" keeps
        // "hall|Door1" and every path below it.
        if (!filter.empty() && Lowered(path).find(filter) == std::string::npos)
            continue;
        // Filtered rows show the full path because parents may be hidden; unfiltered rows show
        // only the leaf and are indented.
        DrawTreeRow(path, filter.empty() ? LeafOf(path) : path);
    }
    ImGui::EndDisabled();
    ImGui::EndChild();
}

// A row per entity, indented below the entity it belongs to; the primary selected one stands out.
void cEditorWindow::DrawTreeRow(const std::string& path, const std::string& label)
{
    // Matching SelectedPath alone is not enough: an empty primary path means the world's block is
    // reported, and then no row is marked.
    const bool selected =
        path == session.SelectedPath() && !session.Blocks().empty() && !session.Blocks().front().path.empty();
    const float indent = float(DepthOf(path)) * ImGui::GetStyle().IndentSpacing;
    // Indents only when the label is the leaf (no filter). The same test guards Unindent below, so
    // the indent is always undone.
    if (indent > 0.0f && label == LeafOf(path))
        ImGui::Indent(indent);
    if (selected)
        PushSteadyColour(ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive, kSelectionColour);
    // "##" plus the path makes the id the full path, so two entities with the same leaf under
    // different parents do not clash.
    if (ImGui::Selectable((label + "##" + path).c_str(), selected))
        session.Select(path);
    if (selected)
        ImGui::PopStyleColor(3);
    Record("tree:" + path, label);
    if (indent > 0.0f && label == LeafOf(path))
        ImGui::Unindent(indent);
}

// ---- Properties ----

void cEditorWindow::DrawProperties(float height)
{
    const std::vector<ReportedEntity>& blocks = session.Blocks();
    std::string header = "Nothing selected";
    if (!blocks.empty())
    {
        const ReportedEntity& primary = blocks.front();
        // The primary block with an empty path is the world's own block, shown as "World [class]".
        header =
            (primary.path.empty() ? std::string("World") : primary.path) + " [" + primary.entityClass + "]";
    }
    ImGui::TextDisabled("Properties");
    ImGui::Text("%s", header.c_str());
    Record("Properties header", header);
    ImGui::Separator();
    if (blocks.empty())
        return;
    if (ImGui::BeginTable("Sheet", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV))
    {
        ImGui::TableSetupColumn("Property", ImGuiTableColumnFlags_WidthFixed, 140.0f);
        ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch);
        // Only the primary's properties are listed; an edit is sent once and applies to the whole
        // selection.
        for (const ReportedProperty& property : blocks.front().properties)
            DrawPropertyRow(property);
        ImGui::EndTable();
    }
    if (blocks.size() < 2)
        return;
    ImGui::Spacing();
    ImGui::TextDisabled("Also selected (the values above are set on them too)");
    for (size_t index = 1; index < blocks.size(); ++index)
        ImGui::BulletText("%s [%s]", blocks[index].path.c_str(), blocks[index].entityClass.c_str());
}

void cEditorWindow::DrawPropertyRow(const ReportedProperty& property)
{
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(property.name.c_str());
    ImGui::TableNextColumn();
    ImGui::PushID(property.name.c_str());
    // Text fields use only the first reported value; number rows use every value.
    const std::string value = property.values.empty() ? std::string() : property.values.front();
    if (property.isText && IsMaterialSlot(property.name))
        DrawMaterialProperty(property.name, value);
    else if (property.isText)
        DrawTextProperty(property.name, value);
    else
        DrawNumberProperty(property.name, property);
    ImGui::PopID();
}

void cEditorWindow::DrawTextProperty(const std::string& name, const std::string& value)
{
    ImGui::SetNextItemWidth(-1.0f);
    std::string committed;
    // Sends only real changes, so focusing a field and leaving it unchanged sends nothing.
    if (TextField("##text", name, value, committed) && committed != value)
        session.SetTextProperty(name, committed);
}

void cEditorWindow::DrawNumberProperty(const std::string& name, const ReportedProperty& property)
{
    const size_t count = property.values.size();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Splits the row among the components minus the gaps. For example, 300 wide with 3 values and
    // a spacing of 8 gives (300 - 16) / 3 ≈ 94.7 each.
    const float each = (ImGui::GetContentRegionAvail().x - spacing * float(count - 1)) / float(count);
    std::vector<float> values;
    for (const std::string& text : property.values)
        values.push_back(std::strtof(text.c_str(), nullptr));
    bool changed = false;
    for (size_t index = 0; index < count; ++index)
    {
        if (index > 0)
            ImGui::SameLine();
        ImGui::SetNextItemWidth(each);
        const std::string label = "##" + std::to_string(index);
        // Each component keeps its own buffer: "Origin.0", "Origin.1" and so on, and just the name
        // for a single value.
        const std::string key = count == 1 ? name : name + "." + std::to_string(index);
        float committed = values[index];
        if (FloatField(label.c_str(), key, values[index], committed) && committed != values[index])
        {
            values[index] = committed;
            changed = true;
        }
    }
    // All components are sent together, the unchanged ones as parsed, so the session always gets
    // the full vector.
    if (changed)
        session.SetNumberProperty(name, values);
}

void cEditorWindow::DrawMaterialProperty(const std::string& name, const std::string& value)
{
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::BeginCombo("##material", value.c_str(), ImGuiComboFlags_HeightLargest))
    {
        for (const std::string& material : session.Materials())
        {
            // Choosing the material already set sends nothing.
            if (ImGui::Selectable(material.c_str(), material == value) && material != value)
                session.SetTextProperty(name, material);
            // Each option is recorded as "name:material", so a script can pick one once the combo
            // is open.
            Record(name + ":" + material);
        }
        ImGui::EndCombo();
    }
    Record(name, value);
}

void cEditorWindow::DrawViewSwitches()
{
    ImGui::TextDisabled("View");
    // EndTable is reached only when BeginTable succeeded. Four columns put the 16 switches in four
    // rows.
    if (!ImGui::BeginTable("Switches", 4))
        return;
    for (int index = 0; index < cEditorSession::kViewSwitchCount; ++index)
    {
        const cEditorSession::ViewSwitch& view = session.GetViewSwitch(index);
        std::string shown = view.name;
        // The "View_" prefix is dropped for display only; "##" plus the full name keeps the id and
        // the probe key the full name.
        if (shown.compare(0, 5, "View_") == 0)
            shown = shown.substr(5);
        ImGui::TableNextColumn();
        bool on = view.on;
        if (ImGui::Checkbox((shown + "##" + view.name).c_str(), &on))
            session.SetViewSwitch(index, on);
        Record(view.name);
    }
    ImGui::EndTable();
}

// ---- Tools, world, create, edit ----

void cEditorWindow::DrawTools()
{
    SectionTitle("Tools (keys 1-7)");
    // Button text is aligned near the left so the key numbers line up down the column.
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.08f, 0.5f));
    for (int tool = 0; tool < kToolCount; ++tool)
    {
        // Odd tools share the line of the tool before them, giving two buttons per row.
        if (tool % 2 == 1)
            ImGui::SameLine();
        const bool current = session.Tool() == tool;
        if (current)
            PushSteadyColour(ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive,
                             kActiveToolColour);
        const std::string label = std::to_string(tool + 1) + "  " + ToolLabel(tool) + "##tool";
        if (ImGui::Button(label.c_str(), ImVec2(kToolButtonWidth, 0.0f)))
            session.SetTool(tool);
        // The probe key is the bare tool label, not the numbered text on the button.
        Record(ToolLabel(tool));
        if (current)
            ImGui::PopStyleColor(3);
    }
    ImGui::PopStyleVar();
}

void cEditorWindow::DrawWorld()
{
    SectionTitle("World");
    // A world loaded or saved under a new name becomes the list's choice.
    if (session.WorldName() != worldShown)
    {
        // worldShown holds the last session name seen, so chosenWorld is overwritten only when
        // that name changes and the designer's pick otherwise stays.
        worldShown = session.WorldName();
        if (!worldShown.empty())
            chosenWorld = worldShown;
    }
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::BeginCombo("##World", chosenWorld.empty() ? "(choose a world)" : chosenWorld.c_str(),
                          ImGuiComboFlags_HeightLargest))
    {
        // The folder is listed on every frame the combo is open, so worlds saved meanwhile show
        // up.
        for (const std::string& world : session.ListWorlds())
        {
            if (ImGui::Selectable(world.c_str(), world == chosenWorld))
                chosenWorld = world;
            Record("World:" + world);
        }
        ImGui::EndCombo();
    }
    Record("World", chosenWorld);
    // Button comes first so it is drawn and recorded even when no world is chosen; the
    // short-circuit then skips the load.
    if (Button("Load") && !chosenWorld.empty())
        LoadOrAsk(chosenWorld);
    ImGui::SameLine();
    if (Button("New..."))
        openNewWorld = true;
    ImGui::SameLine();
    // Save needs a loaded world's name and no save already pending.
    ImGui::BeginDisabled(session.WorldName().empty() || session.IsSaving());
    if (Button("Save"))
        session.SaveWorld(session.WorldName());
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (Button("Save as..."))
        openSaveAs = true;
    if (session.IsGeneratedWorld(session.WorldName()))
        ImGui::TextColored(kWarningColour, "regenerated by the data build: save under a new name to keep it");
}

void cEditorWindow::DrawCreate()
{
    SectionTitle("Create");
    ImGui::SetNextItemWidth(150.0f);
    const char* preview = chosenClass.empty() ? "(class)" : chosenClass.c_str();
    if (ImGui::BeginCombo("Class", preview, ImGuiComboFlags_HeightLargest))
    {
        if (session.EntityTypes().empty())
            ImGui::TextDisabled("Choose the Create tool to list the classes");
        for (const std::string& entityClass : session.EntityTypes())
        {
            if (ImGui::Selectable(entityClass.c_str(), entityClass == chosenClass))
                chosenClass = entityClass;
            Record("Class:" + entityClass);
        }
        ImGui::EndCombo();
    }
    Record("Class", chosenClass);
    ImGui::SetNextItemWidth(150.0f);
    // The name is kept in the window; the session gets it only on Apply, together with the chosen
    // class.
    ImGui::InputText("Name##create", &createName, ImGuiInputTextFlags_AutoSelectAll);
    Record("Name##create", createName);
    ImGui::SameLine();
    if (Button("Apply"))
        session.SetCreateParams(chosenClass, createName);
    ImGui::TextDisabled("Then click on the ground in the game window,");
    ImGui::TextDisabled("or place it here:");
    const char* axes[3] = {"X##create", "Y##create", "Z##create"};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (axis > 0)
            ImGui::SameLine();
        ImGui::SetNextItemWidth(60.0f);
        // The position is edited in place with no commit step; "Create at" sends whatever the
        // three fields hold.
        ImGui::InputFloat(axes[axis], &createPosition[axis], 0.0f, 0.0f, "%g",
                          ImGuiInputTextFlags_AutoSelectAll);
        Record(axes[axis]);
    }
    ImGui::SameLine();
    if (Button("Create at"))
        session.CreateAt(createPosition[0], createPosition[1], createPosition[2]);
}

void cEditorWindow::DrawEdit()
{
    SectionTitle("Edit");
    if (Button("Delete selected"))
        session.DeleteSelected();
    ImGui::SameLine();
    if (Button("Disconnect outgoing"))
        session.DisconnectSelected();
    ImGui::SetNextItemWidth(150.0f);
    ImGui::InputText("##connect", &connectTarget, ImGuiInputTextFlags_AutoSelectAll);
    Record("Connect to", connectTarget);
    ImGui::SameLine();
    if (Button("Connect"))
        session.ConnectTo(connectTarget);
    ImGui::SameLine();
    ImGui::TextDisabled("to (name)");
}

// ---- Console ----

void cEditorWindow::DrawConsole(float height)
{
    const std::deque<std::string>& lines = session.Console();
    const float inputHeight = ImGui::GetFrameHeightWithSpacing();
    // A negative height leaves room under the lines for the input row.
    ImGui::BeginChild("ConsoleLines", ImVec2(0.0f, -inputHeight), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    // The clipper lays out only the visible rows of the deque, which can hold thousands of lines.
    ImGuiListClipper clipper;
    clipper.Begin(int(lines.size()));
    while (clipper.Step())
    {
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index)
            ImGui::TextUnformatted(lines[size_t(index)].c_str());
    }
    // New lines scroll into view unless the designer scrolled up to read.
    if (lines.size() != consoleLinesSeen && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 20.0f)
        ImGui::SetScrollHereY(1.0f);
    // Updated after the check, so auto-scroll happens only on frames that bring new lines. The
    // 20-pixel slack counts "nearly at the bottom" as at the bottom.
    consoleLinesSeen = lines.size();
    ImGui::EndChild();
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::InputTextWithHint("##console", "script line for the engine (Enter sends)", &consoleInput,
                                 ImGuiInputTextFlags_EnterReturnsTrue))
    {
        // An empty line is not sent, but the field is cleared either way.
        if (!consoleInput.empty())
            session.SendConsoleLine(consoleInput);
        consoleInput.clear();
        // Puts focus back on the input just submitted, so the next line can be typed at once.
        ImGui::SetKeyboardFocusHere(-1);
    }
    Record("Console input", consoleInput);
}

// ---- Popups ----

void cEditorWindow::DrawWorldNamePopup(const char* title, bool saving)
{
    // One routine serves both popups; the saving flag chooses the request flag, the texts and the
    // action.
    bool& request = saving ? openSaveAs : openNewWorld;
    if (request)
    {
        // A new name is asked for: the field starts empty, ready for it.
        popupName.clear();
        ImGui::OpenPopup(title);
        request = false;
    }
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::TextUnformatted(saving ? "Save the world in Data/Worlds as:" : "A new, empty world named:");
    // Focuses the name field only on the popup's first frame, so a click on a button afterwards is
    // not undone.
    if (ImGui::IsWindowAppearing())
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(260.0f);
    const bool entered = ImGui::InputText("World name", &popupName, ImGuiInputTextFlags_EnterReturnsTrue);
    Record("World name", popupName);
    // The button is drawn and recorded before the Enter result is or-ed in, so it stays visible to
    // the probe on the frame Enter is pressed.
    const bool confirmed = Button(saving ? "Save##popup" : "Create##popup") || entered;
    ImGui::SameLine();
    const bool cancelled = Button("Cancel");
    // With an empty name, confirming does nothing and the popup stays open; only Cancel closes it
    // then.
    if (confirmed && !popupName.empty())
    {
        // Save as sends straight to the session. A new world goes through LoadOrAsk, so unsaved
        // changes trigger the discard question first.
        if (saving)
            session.SaveWorld(popupName);
        else
            LoadOrAsk(popupName);
        ImGui::CloseCurrentPopup();
    }
    if (cancelled)
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// Loading another world drops the changes not saved: the designer is asked first.
void cEditorWindow::LoadOrAsk(const std::string& world)
{
    // The name waits in worldToLoad until the discard popup confirms.
    if (session.IsUnsaved())
    {
        worldToLoad = world;
        openDiscardQuestion = true;
        return;
    }
    // The list's choice follows only a load the session accepted.
    if (session.LoadWorld(world))
        chosenWorld = world;
}

void cEditorWindow::DrawDiscardPopup()
{
    if (openDiscardQuestion)
    {
        ImGui::OpenPopup("Discard changes?");
        openDiscardQuestion = false;
    }
    if (!ImGui::BeginPopupModal("Discard changes?", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::Text("The world '%s' has changes that are not saved.", session.WorldName().c_str());
    ImGui::Text("Load '%s' and lose them?", worldToLoad.c_str());
    if (Button("Load and lose them"))
    {
        if (session.LoadWorld(worldToLoad))
            chosenWorld = worldToLoad;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (Button("Keep editing"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

bool cEditorWindow::RequestClose()
{
    // Closes at once when nothing is unsaved or no connected engine could save it. Otherwise it
    // asks and returns false, so the caller keeps the window open.
    if (!session.IsUnsaved() || session.State() != cEditorSession::kEngineConnected)
    {
        closeNow = true;
        return true;
    }
    openQuitQuestion = true;
    return false;
}

void cEditorWindow::DrawQuitPopup()
{
    if (openQuitQuestion)
    {
        ImGui::OpenPopup("Save before quitting?");
        openQuitQuestion = false;
    }
    // After "Save and quit", this waits frame by frame until the save ends. It then closes only if
    // nothing unsaved is left, so a failed save keeps the window open.
    if (closeAfterSave && !session.IsSaving())
    {
        closeAfterSave = false;
        closeNow = !session.IsUnsaved();
    }
    if (!ImGui::BeginPopupModal("Save before quitting?", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::Text("The world '%s' has changes that are not saved.", session.WorldName().c_str());
    // Saving needs a world name; "Quit without saving" and "Cancel" are always offered.
    const bool canSave = !session.WorldName().empty();
    ImGui::BeginDisabled(!canSave);
    if (Button("Save and quit"))
    {
        // The wait above is armed only when the session accepted the save.
        closeAfterSave = session.SaveWorld(session.WorldName());
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (Button("Quit without saving"))
    {
        closeNow = true;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (Button("Cancel"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
