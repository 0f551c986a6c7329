// cEditorWindow: the editor's window in Dear ImGui: top bar, tree, property sheet, tools, world, console.
#pragma once

#include "tools/editor/EditorReports.h"

#include <map>
#include <string>

class cEditorSession;
class cUiProbe;

// One window, laid out as fixed panels that fill it: the top bar (status, Start/Quit engine, edit mode);
// the entities' tree on the left; the property sheet and the view switches in the middle; tools, world,
// create and edit on the right; the console along the bottom. Every widget is recorded in the probe
// under its key, so the script driver can click it and probe it.
//
// The window shows the session and calls its actions; fields being typed in keep their own text until
// they are committed (Enter or leaving the field), then the engine's next report is shown again.
class cEditorWindow
{
public:
    // The selected tree row and the current tool's button are drawn in these opaque colours (RGB), so
    // that they read the same hovered or not.
    static constexpr unsigned kSelectionColour = 0x2f6fc0;
    static constexpr unsigned kActiveToolColour = 0xd08a20;

    cEditorWindow(cEditorSession& session, cUiProbe& probe);

    // Draws one frame's widgets (between ImGui::NewFrame and ImGui::Render).
    void Draw(float width, float height);
    // The designer asked to close the window; true when it may close now (otherwise it asks first).
    bool RequestClose();
    bool WantsToClose() const { return closeNow; }

private:
    void DrawTopBar();
    void DrawTree(float height);
    void DrawTreeRow(const std::string& path, const std::string& label);
    void DrawProperties(float height);
    void DrawPropertyRow(const ReportedProperty& property);
    void DrawTextProperty(const std::string& name, const std::string& value);
    void DrawNumberProperty(const std::string& name, const ReportedProperty& property);
    void DrawMaterialProperty(const std::string& name, const std::string& value);
    void DrawViewSwitches();
    void DrawTools();
    void DrawWorld();
    void DrawCreate();
    void DrawEdit();
    void DrawConsole(float height);
    void DrawWorldNamePopup(const char* title, bool saving);
    void DrawQuitPopup();
    void DrawDiscardPopup();
    void LoadOrAsk(const std::string& world);
    void HandleToolKeys();

    // Records the last widget's rectangle under the key (and the text it shows).
    void Record(const std::string& key, const std::string& text = std::string());
    bool Button(const char* label);
    // A text field that commits on Enter or when left; true when it did, with the text.
    bool TextField(const char* label, const std::string& key, const std::string& shown,
                   std::string& committed);
    bool FloatField(const char* label, const std::string& key, float shown, float& committed);

    cEditorSession& session;
    cUiProbe& probe;
    // Text being typed in each field, by key, while the field is active.
    std::map<std::string, std::string> textBuffers;
    std::map<std::string, float> floatBuffers;
    std::string treeFilter;
    std::string chosenWorld;
    std::string worldShown;
    std::string chosenClass;
    std::string createName = "Unnamed";
    float createPosition[3] = {0.0f, 0.0f, 0.0f};
    std::string connectTarget;
    std::string consoleInput;
    std::string popupName;
    bool openSaveAs = false;
    bool openNewWorld = false;
    bool openQuitQuestion = false;
    bool openDiscardQuestion = false;
    std::string worldToLoad;
    bool closeAfterSave = false;
    bool closeNow = false;
    size_t consoleLinesSeen = 0;
};
