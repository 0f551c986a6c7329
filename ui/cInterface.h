// cInterface: the one interface layer: elements, mouse and keys as element events, focus, faders, pointer.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "graphics/cLayer.h"
#include "ui/cElementHost.h"
#include "ui/cInterfaceLocator.h"
#include "ui/cInterfaceObject.h"

#include <cstdint>
#include <vector>

class cConsoleView;
class cFader;
class cFont;
class cInterfaceHost;
class cKeyboard;
class cMousePointer;
class cWindowSystem;

// The interface is the render layer drawn last (sort key 5000), in which every screen element lives.
// What every caller must know:
//
// - Space: units, not pixels. The screen is 1200 units high and W = client width x 1200 / client height
//   wide (truncated; 0 while no screen exists); x runs right, y down, (0, 0) is the top-left corner.
//   The window reports the mouse in client pixels (RawMouse) and the engine keeps MouseRange equal to
//   the client size; the tick scales one by the other. In full screen the window already maps the
//   letterboxed picture back to client pixels.
// - Elements: the top-level elements are the layer's bodies, sorted by sort key (lowest first, equal
//   keys in the order they were added): BottomFader 0, ordinary elements 1000, MiddleFader 3000, the
//   console view 3500, the pointer 4000, TopFader 6000. They are drawn in that order and hit-tested
//   from the other end; the focused element is hit-tested first.
// - Events: the window procedure records presses, releases and moves as they come (a press lands on
//   what lies under the cursor where the last tick placed it); the tick delivers them once per frame,
//   in the order down, up, double click or click, drag, drag over, drop. In a tick without a move, an
//   element that moved under the still cursor (or away from it) gets its enter (or leave). A press and
//   release within one frame give down, up and click in one tick. Wheel turns and typed characters are
//   delivered at once. A click needs press and release on the same element; a press on a disabled element is
//   refused with a sound and delivers nothing.
// - Keys: the presses and releases the window reports are delivered at the next tick in the order they
//   came, so a key tapped and released between two frames gives a down and an up in one tick; then the
//   keyboard is polled for keys no event spoke of this tick; changes go out in scan-code order, to the
//   focused element alone, or else to every top-level element but the first. The console key (scan code 41,
//   left of 1) opens and closes the console; while it is open keys go nowhere and characters go to its input
//   line, and Escape closes it. The release of a key the console took goes nowhere either, nor does
//   what the console key itself types. Otherwise the host sees each press first and may keep it.
// - Elements may be destroyed by their own event handlers: the interface forgets them (hovered,
//   pressed, focused) and delivers nothing more to them.
// - Main thread only.
class cInterface : public cLayer, public cElementHost
{
public:
    // Command ids of the class word "INTERFACE", in template order.
    enum eCommand
    {
        kCommandMouseMove = 0,
        kCommandMouseMax = 1,
        kCommandMouseDown = 2,
        kCommandMouseUp = 3,
        kCommandMouseWheel = 4,
        kCommandUiWhere = 5,
        kCommandCount
    };
    // Sort keys of the interface's own elements.
    enum eSortKey
    {
        kBottomFaderKey = 0,
        kElementKey = 1000,
        kMiddleFaderKey = 3000,
        kConsoleViewKey = 3500,
        kPointerKey = 4000,
        kTopFaderKey = 6000,
    };
    // The layer's own key: drawn after the world (128) and the loading screen (192).
    static constexpr int kLayerSortKey = 5000;
    static constexpr float kHeight = 1200.0f;
    static constexpr int kScanEscape = 1;
    static constexpr int kScanConsole = 41;
    static constexpr int kKeyCount = 256;
    static constexpr float kDoubleClickSeconds = 0.5f;
    // The cursor must move further than this from the press point to start a drag.
    static constexpr float kDragDistance = 10.0f;
    static constexpr const char* kPointerImage = "GUI/gizmos/cursor_v1_a";
    static constexpr const char* kPointerHeldImage = "GUI/gizmos/cursor_v1_b";
    static constexpr const char* kRefusedSound = "sfx/menu_wrong_01";
    static constexpr float kRefusedVolume = 0.6f;
    // Loaded at creation without a size suffix: they head the font list and serve as fallbacks.
    static constexpr const char* kFirstFonts[] = {"system", "menufont_01"};

    cInterface();
    // Destroys every element in the layer list and the fonts, and lets go of the keyboard.
    ~cInterface() override;

    // Once, after the renderer exists: joins the renderer's layers as a flat layer, makes the faders,
    // the pointer and (with a window system and a main window) the keyboard device.
    void Create(cWindowSystem* windows);
    bool IsCreated() const { return created; }
    // Who answers the cursor setting and plays sounds (not owned); none by default.
    void SetHost(cInterfaceHost* newHost) { host = newHost; }
    // Who answers "uiwhere" for names that are no elements (not owned); none by default.
    void SetLocator(cInterfaceLocator* newLocator) { locator = newLocator; }
    cInterfaceLocator* GetLocator() const { return locator; }

    // The element of that name among the top-level elements and their subtrees: where several carry it,
    // the first that is drawn on the screen, else the first that is drawn, else the first (top-level
    // elements in drawing order, each followed depth first by its children in name order); none when no
    // element has it.
    cInterfaceObject* FindElement(const cString& elementName) const;
    // Where the named element, or the point a locator knows by that name, lies and how it stands; false
    // when neither knows the name.
    bool Where(const cString& elementName, ElementPlace& place) const;
    // The line "uiwhere" prints: "uiwhere NAME X Y W H enabled=E visible=V checked=C class=CLASS
    // text="TEXT"" (whole units, line breaks written \n), or "uiwhere NAME none".
    cString WhereLine(const cString& elementName) const;

    void OnCommand(cCommand& call) override;
    // The per-frame work: pointer, keyboard, mouse and the waiting press events; then the elements are
    // updated and drawn.
    void Tick(float elapsed) override;

    // Raw input, as the window procedure hands it over.
    // The pointer moved to (x, y) client pixels; the next tick turns that into interface units.
    void SetRawMouse(int16_t x, int16_t y);
    // The client size RawMouse is measured in; sizes below 1 are refused.
    void SetMouseRange(int32_t width, int32_t height);
    // Buttons: 0 left, 1 middle, 2 right.
    void MouseDown(int button);
    void MouseUp(int button);
    // The window's wheel word: 120 a notch, its sign in the top bit. Goes to the hovered element.
    void MouseWheel(uint16_t delta);
    // One UTF-16 code unit of typed text, or 8, 13, 27 for backspace, return and escape.
    void CharInput(int character);
    // Takes the keyboard again after the window was activated.
    void AcquireKeyboard();
    // A key press (down) or release the window reported, by scan code; delivered at the next tick.
    void KeyEvent(int scanCode, bool down);

    // The same steps in interface units and scan codes.
    void MouseMoveTo(float x, float y);
    void KeyDown(int scanCode);
    void KeyUp(int scanCode);

    // The element under the cursor: the focused element's subtree first, then the top-level elements
    // from the topmost down. Without includeDisabled a disabled hit gives none.
    cInterfaceObject* Pick(bool includeDisabled);
    // The cursor as RawMouse says now, in interface units (z 0): for rays into the world.
    cVector GetMousePosition() const;
    // The cursor as the elements last saw it.
    const InterfacePoint& GetMouse() const { return Mouse; }
    cInterfaceObject* GetHovered() const { return Hovered; }
    // The pressed element while a button is held, else none.
    cInterfaceObject* GetHeldElement() const { return ButtonHeld ? Pressed : nullptr; }
    cInterfaceObject* GetReleasedOver() const { return ReleasedOver; }
    // Forgets the hovered, pressed and released-over elements.
    void ClearPointers();
    bool IsKeyDown(int scanCode) const;
    // How many button presses the window has reported (whatever lay under the cursor); it only grows.
    uint32_t GetPressCount() const { return PressCount; }
    bool IsConsoleOpen() const;

    // Top-level elements: AddElement appends and sorts; SortElements re-sorts after a sort key changed.
    void AddElement(cInterfaceObject* element);
    void SortElements();

    cFader* GetTopFader() const { return TopFader; }
    cFader* GetMiddleFader() const { return MiddleFader; }
    cFader* GetBottomFader() const { return BottomFader; }
    cMousePointer* GetPointer() const { return Pointer; }

    // Fonts: LoadFont makes a record (with whatever of its files exist) and appends it to the list.
    cFont* LoadFont(const cString& fontName);
    int GetFontCount() const { return Fonts.Count(); }
    cFont* GetFont(int index) const { return Fonts[index]; }

    // cElementHost
    void SetFocus(cInterfaceObject* element) override;
    cInterfaceObject* GetFocused() const override { return Focused; }
    int32_t GetWidth() const override;
    void PlaySound(const cString& soundName, float volume) override;
    cFont* FindFont(const cString& fontName, bool load) override;
    void ForgetElement(cInterfaceObject* element) override;

private:
    static void RegisterCommands(cInterface& first);
    // An element's place on the screen: its own position and those of the elements that hold it.
    static InterfacePoint ScreenPosition(const cInterfaceObject& element);
    bool IsOnScreen(const cInterfaceObject& element) const;
    void FollowScreenWidth();
    cFader* CreateFader(const char* faderName, int key);
    void CreatePointer();
    void CreateKeyboard(cWindowSystem* windows);
    void PollKeyboard();
    // Hover follows the elements under a cursor that did not move this tick (enter and leave only).
    // Takes the pointer's last reported window position as the cursor (the tick's move).
    void ApplyMove();
    void FollowStillCursor();
    InterfacePoint RawToInterface() const;
    void DeliverPending();
    void ClearPressFlags();
    void MoveFocusToPressed();
    void CloseConsole();
    bool IsConsoleKeyHeld();
    bool HasElement(const cBody* body) const;
    // Calls deliver on the focused element alone, or else on every top-level element from the last
    // down to the second, skipping those that an earlier call destroyed.
    template <typename Deliver>
    void DeliverToFocusOrTopLevel(Deliver deliver);

    cInterfaceHost* host = nullptr;
    cInterfaceLocator* locator = nullptr;
    bool created = false;
    int32_t projectedWidth = 0;

    int16_t RawMouse[2] = {512, 384};
    int32_t MouseRange[2] = {1024, 768};
    bool MouseMoved = false;
    // The window has told where the pointer is; before that nothing lies under it.
    bool MouseKnown = false;
    bool ButtonHeld = false;
    uint32_t PressCount = 0;
    bool DownPending = false;
    int DownButton = 0;
    bool UpPending = false;
    int UpButton = 0;
    bool ClickPending = false;
    int ClickButton = 0;
    bool DoubleClickPending = false;
    float SincePress = 0.0f;
    InterfacePoint Mouse;
    InterfacePoint PressPoint;
    InterfacePoint DragPoint;
    bool DragPending = false;
    bool DraggedOut = false;
    bool DropPending = false;
    cMousePointer* Pointer = nullptr;
    cFader* TopFader = nullptr;
    cFader* MiddleFader = nullptr;
    cFader* BottomFader = nullptr;
    bool KeyState[kKeyCount] = {};
    struct KeyTransition
    {
        uint8_t scanCode;
        bool down;
    };
    // The window's key events since the last tick, oldest first.
    std::vector<KeyTransition> KeyEvents;
    // Keys whose press the console took: their release goes nowhere either.
    bool ConsoleKeys[kKeyCount] = {};
    cInterfaceObject* Hovered = nullptr;
    cInterfaceObject* Pressed = nullptr;
    cInterfaceObject* ReleasedOver = nullptr;
    cInterfaceObject* Focused = nullptr;
    cArray<cFont*> Fonts;
    cKeyboard* keyboard = nullptr;
    // The element just picked while events go out that might destroy it.
    cInterfaceObject* picked = nullptr;
};

// The running interface, or null.
cInterface* GetInterface();
