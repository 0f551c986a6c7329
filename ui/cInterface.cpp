// cInterface: creation, the commands, the tick, the mouse and key routing and the element list.
#include "ui/cInterface.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cRenderer.h"
#include "graphics/cScreen.h"
#include "platform/video/cKeyboard.h"
#include "platform/video/cWindowSystem.h"
#include "ui/cButton.h"
#include "ui/cFader.h"
#include "ui/cFont.h"
#include "ui/cInterfaceHost.h"
#include "ui/cMousePointer.h"
#include "ui/cText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
cInterface* runningInterface = nullptr;

struct InterfaceCommandTemplate
{
    cInterface::eCommand id;
    const char* text;
};

// Each template's word is the script command, the rest its default arguments.
constexpr InterfaceCommandTemplate kInterfaceCommands[] = {
    {cInterface::kCommandMouseMove, "mousemove 0 0"},   {cInterface::kCommandMouseMax, "mousemax 1280 1024"},
    {cInterface::kCommandMouseDown, "mousedown 1"},     {cInterface::kCommandMouseUp, "mouseup 1"},
    {cInterface::kCommandMouseWheel, "mousewheel 120"}, {cInterface::kCommandUiWhere, "uiwhere null"},
};
static_assert(sizeof kInterfaceCommands / sizeof kInterfaceCommands[0] == cInterface::kCommandCount);

// A script number as a 16-bit value, saturated instead of wrapped.
int16_t ToShort(float value)
{
    if (!(value > -32768.0f))
        return value < 0.0f ? -32768 : 0;
    return value < 32767.0f ? int16_t(value) : int16_t(32767);
}

// A script number as a 32-bit integer, saturated; NaN is 0.
int32_t ToInteger(float value)
{
    if (!(value > -2147483648.0f))
        return value < 0.0f ? INT32_MIN : 0;
    return value < 2147483648.0f ? int32_t(value) : INT32_MAX;
}
} // namespace

cInterface* GetInterface()
{
    return runningInterface;
}

cInterface::cInterface()
{
    name = "Interface";
    className = "INTERFACE";
    sortKey = kLayerSortKey;
    if (!HasClassCommands())
        RegisterCommands(*this);
    runningInterface = this;
    SetCurrent(this);
}

cInterface::~cInterface()
{
    if (cRenderer* renderer = cRenderer::Get())
        renderer->RemoveLayer(this);
    // Each element leaves the list as it is deleted, taking its subtree with it.
    while (GetBodyCount() > 0)
    {
        cBody* body = GetBody(GetBodyCount() - 1);
        RemoveBody(body);
        delete body;
    }
    for (cFont* font : Fonts)
        delete font;
    Fonts.Clear();
    if (keyboard)
    {
        keyboard->Unacquire();
        delete keyboard;
    }
    if (runningInterface == this)
        runningInterface = nullptr;
    if (cElementHost::Get() == this)
        SetCurrent(nullptr);
}

void cInterface::RegisterCommands(cInterface& first)
{
    for (const InterfaceCommandTemplate& command : kInterfaceCommands)
        first.AddCommand(command.id, command.text);
}

// ---- Creation ----

void cInterface::Create(cWindowSystem* windows)
{
    if (created)
        return;
    SetDrawInOrder(true);
    EnableUpdating();
    FollowScreenWidth();
    if (cRenderer* renderer = cRenderer::Get())
        renderer->AddLayer(this);

    TopFader = CreateFader("TopFader", kTopFaderKey);
    // Every start of the program fades in from black.
    TopFader->Cover();
    TopFader->FadeFromColor(2.0f);
    MiddleFader = CreateFader("MiddleFader", kMiddleFaderKey);
    BottomFader = CreateFader("BottomFader", kBottomFaderKey);
    CreatePointer();
    CreateKeyboard(windows);
    for (const char* fontName : kFirstFonts)
        LoadFont(fontName);
    SortElements();
    created = true;
}

cFader* cInterface::CreateFader(const char* faderName, int key)
{
    cFader* fader = QNEW cFader;
    fader->SetName(faderName);
    fader->sortKey = key;
    fader->saveEnabled = false;
    fader->CreateModels();
    AddChild(fader);
    AddBody(fader);
    return fader;
}

void cInterface::CreatePointer()
{
    Pointer = QNEW cMousePointer;
    Pointer->sortKey = kPointerKey;
    Pointer->CreateModels();
    Pointer->SetImage(kPointerImage);
    AddChild(Pointer);
    AddBody(Pointer);
}

void cInterface::CreateKeyboard(cWindowSystem* windows)
{
    cWindow* window = cScreen::GetMainWindow();
    if (!windows || !window)
        return;
    keyboard = windows->CreateKeyboard(window);
    if (keyboard)
        keyboard->Acquire();
}

int32_t cInterface::GetWidth() const
{
    const cRenderer* renderer = cRenderer::Get();
    return renderer ? renderer->GetVirtualWidth() : 0;
}

void cInterface::FollowScreenWidth()
{
    const int32_t width = GetWidth();
    // Without a screen the last space stays.
    if (width == projectedWidth || width <= 0)
        return;
    projectedWidth = width;
    SetOrthographic(float(width), kHeight, 0.0f, 0.0f);
    // The covers span the whole screen.
    for (cFader* fader : {TopFader, MiddleFader, BottomFader})
    {
        if (fader)
            fader->SetSize(float(width), kHeight);
    }
}

// ---- Commands ----

void cInterface::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandMouseMove:
        SetRawMouse(ToShort(call.Argument(0).value), ToShort(call.Argument(1).value));
        return;
    case kCommandMouseMax:
        SetMouseRange(ToInteger(call.Argument(0).value), ToInteger(call.Argument(1).value));
        return;
    case kCommandMouseDown:
        MouseDown(ToInteger(call.Argument(0).value));
        return;
    case kCommandMouseUp:
        MouseUp(ToInteger(call.Argument(0).value));
        return;
    case kCommandMouseWheel:
        if (Hovered)
            Hovered->OnWheel(ToShort(call.Argument(0).value));
        return;
    case kCommandUiWhere:
        ConsolePrint(WhereLine(call.Argument(0).text));
        return;
    default:
        cLayer::OnCommand(call);
        return;
    }
}

// ---- The tick ----

void cInterface::Tick(float elapsed)
{
    if (created)
    {
        FollowScreenWidth();
        if (Pointer)
            Pointer->SetVisible(!host || host->UsesCustomCursors());
        PollKeyboard();
        SincePress += elapsed;
        if (MouseMoved)
            ApplyMove();
        else if (MouseKnown)
        {
            FollowStillCursor();
        }
        DeliverPending();
    }
    cLayer::Tick(elapsed);
}

void cInterface::KeyEvent(int scanCode, bool down)
{
    if (scanCode > 0 && scanCode < kKeyCount)
        KeyEvents.push_back({uint8_t(scanCode), down});
}

void cInterface::PollKeyboard()
{
    // The events first: for the keys they name they are the truth of this tick, a tap included.
    bool evented[kKeyCount] = {};
    const std::vector<KeyTransition> events = std::move(KeyEvents);
    KeyEvents.clear();
    for (const KeyTransition& event : events)
    {
        const int code = event.scanCode;
        evented[code] = true;
        if (event.down == KeyState[code])
            continue;
        KeyState[code] = event.down;
        if (event.down)
            KeyDown(code);
        else
            KeyUp(code);
    }
    uint8_t state[kKeyCount];
    // A keyboard that cannot be read (the window is in the background) changes nothing.
    if (!keyboard || !keyboard->ReadState(state))
        return;
    for (int code = 0; code < kKeyCount; ++code)
    {
        if (evented[code])
            continue;
        const bool pressed = (state[code] & cKeyboard::kPressed) != 0;
        if (pressed && !KeyState[code])
        {
            KeyState[code] = true;
            KeyDown(code);
        }
        else if (!pressed && KeyState[code])
        {
            KeyState[code] = false;
            KeyUp(code);
        }
    }
}

InterfacePoint cInterface::RawToInterface() const
{
    return {float(GetWidth()) * float(RawMouse[0]) / float(MouseRange[0]),
            kHeight * float(RawMouse[1]) / float(MouseRange[1])};
}

cVector cInterface::GetMousePosition() const
{
    const InterfacePoint at = RawToInterface();
    return {at.x, at.y, 0.0f};
}

void cInterface::DeliverPending()
{
    // Each step asks again for the pressed element: a handler may have destroyed it.
    if (!Pressed)
    {
        ClearPressFlags();
        return;
    }
    if (DownPending)
    {
        DownPending = false;
        Pressed->OnMouseDown(DownButton);
    }
    if (Pressed && UpPending)
    {
        UpPending = false;
        Pressed->OnMouseUp(UpButton);
    }
    if (Pressed && DoubleClickPending)
    {
        DoubleClickPending = ClickPending = DragPending = DraggedOut = DropPending = false;
        Pressed->OnDoubleClick();
    }
    else if (Pressed && ClickPending)
    {
        ClickPending = false;
        Pressed->OnClick(ClickButton);
        MoveFocusToPressed();
    }
    if (Pressed && DragPending)
    {
        DragPending = false;
        const InterfacePoint step{Mouse.x - DragPoint.x, Mouse.y - DragPoint.y};
        DragPoint = Mouse;
        Pressed->OnDrag(step.x, step.y);
    }
    if (Pressed && Hovered && DropPending)
    {
        DraggedOut = false;
        Hovered->OnDragOver(Pressed);
    }
    if (Pressed && ReleasedOver && DropPending)
        ReleasedOver->OnDrop(Pressed);
    DropPending = false;
    if (!Pressed)
        ClearPressFlags();
}

void cInterface::ClearPressFlags()
{
    ClickPending = DoubleClickPending = DownPending = UpPending = DraggedOut = DragPending = false;
}

void cInterface::MoveFocusToPressed()
{
    if (Focused && Focused != Pressed)
        SetFocus(nullptr);
    if (Pressed && Pressed->IsFocusable())
        SetFocus(Pressed);
}

// ---- The mouse ----

void cInterface::SetRawMouse(int16_t x, int16_t y)
{
    RawMouse[0] = x;
    RawMouse[1] = y;
    MouseMoved = true;
    MouseKnown = true;
}

void cInterface::SetMouseRange(int32_t width, int32_t height)
{
    // A range of nothing would put the cursor at infinity, where it hits everything.
    if (width < 1 || height < 1)
    {
        Log(cString::Format("Cannot use the mouse range %d x %d. Keeping %d x %d.", width, height,
                            MouseRange[0], MouseRange[1]),
            kLogWarning);
        return;
    }
    MouseRange[0] = width;
    MouseRange[1] = height;
}

void cInterface::MouseMoveTo(float x, float y)
{
    Mouse = {x, y};
    if (Pointer)
    {
        Pointer->SetPosition2D(x, y);
        Pointer->SetSize(0.0f, 0.0f);
    }
    picked = Pick(false);
    if (picked != Hovered)
    {
        if (Hovered)
            Hovered->OnMouseLeave();
        // The handler of the leave may have destroyed the new element (picked is then none).
        Hovered = picked;
        if (Hovered)
            Hovered->OnMouseEnter();
    }
    if (Hovered)
    {
        const InterfacePoint own = Hovered->ToOwnCoordinates(x, y);
        Hovered->OnMouseMove(own.x, own.y);
    }
    if (ButtonHeld && Pressed)
    {
        if (Pressed != Hovered)
            DraggedOut = true;
        const float dx = Mouse.x - PressPoint.x;
        const float dy = Mouse.y - PressPoint.y;
        if (dx * dx + dy * dy > kDragDistance * kDragDistance)
            DragPending = true;
    }
}

void cInterface::ApplyMove()
{
    const InterfacePoint at = RawToInterface();
    MouseMoveTo(at.x, at.y);
    MouseMoved = false;
}

void cInterface::FollowStillCursor()
{
    // Elements slide, appear and go under a cursor that stays put: what lies under it now is hovered.
    picked = Pick(false);
    if (picked == Hovered)
        return;
    if (Hovered)
        Hovered->OnMouseLeave();
    Hovered = picked;
    if (Hovered)
        Hovered->OnMouseEnter();
}

void cInterface::MouseDown(int button)
{
    ++PressCount;
    // A drop still waiting from the last release goes out before this press is recorded, so that the
    // press's own events reach the element it lands on.
    if (DropPending)
        DeliverPending();
    // A move and a press that arrive in one frame (a quick click, a slow frame) press where the pointer
    // is now, not where the last frame left it.
    if (MouseMoved)
        ApplyMove();
    picked = Pick(true);
    DownPending = true;
    DownButton = button;
    PressPoint = DragPoint = Mouse;
    if (picked && picked == Pressed && SincePress < kDoubleClickSeconds)
    {
        DoubleClickPending = true;
        // A third quick press is a click again.
        SincePress = kDoubleClickSeconds;
    }
    else
    {
        SincePress = 0.0f;
    }
    if (picked && !picked->IsEnabled())
    {
        Pressed = nullptr;
        PlaySound(kRefusedSound, kRefusedVolume);
    }
    else
    {
        Pressed = picked;
    }
    ButtonHeld = true;
    if (Pointer)
        Pointer->SetImage(kPointerHeldImage);
}

void cInterface::MouseUp(int button)
{
    // A release without a press (the pointer leaving the window after a click) is no release.
    if (!ButtonHeld)
        return;
    if (MouseMoved)
        ApplyMove();
    picked = Pick(false);
    UpPending = true;
    UpButton = ClickButton = button;
    if (picked == Pressed)
        ClickPending = true;
    ReleasedOver = picked;
    if (picked && Pressed && picked != Pressed)
        DropPending = true;
    ButtonHeld = false;
    if (Pointer)
        Pointer->SetImage(kPointerImage);
}

void cInterface::MouseWheel(uint16_t delta)
{
    if (Hovered)
        Hovered->OnWheel(int16_t(delta));
}

cInterfaceObject* cInterface::Pick(bool includeDisabled)
{
    cInterfaceObject* hit = nullptr;
    if (Focused)
    {
        // The focused element's test takes the cursor relative to its parent element.
        const cInterfaceObject* parentElement = Focused->GetParentElement();
        const InterfacePoint at = parentElement ? parentElement->ToOwnCoordinates(Mouse.x, Mouse.y) : Mouse;
        hit = Focused->HitTest(at.x, at.y);
    }
    for (int index = GetBodyCount() - 1; index >= 0 && !hit; --index)
    {
        if (cInterfaceObject* element = dynamic_cast<cInterfaceObject*>(GetBody(index)))
            hit = element->HitTest(Mouse.x, Mouse.y);
    }
    if (hit && !includeDisabled && !hit->IsEnabled())
        return nullptr;
    return hit;
}

void cInterface::ClearPointers()
{
    Hovered = Pressed = ReleasedOver = nullptr;
}

// ---- Keys and characters ----

bool cInterface::IsConsoleOpen() const
{
    const cConsole* console = cConsole::Get();
    return console && console->IsInputEnabled();
}

void cInterface::CloseConsole()
{
    cConsole* console = cConsole::Get();
    if (!console)
        return;
    console->OnKey(27);
    console->SetInputEnabled(false);
}

void cInterface::KeyDown(int scanCode)
{
    const bool consoleKey = scanCode == kScanConsole && cConsole::Get();
    if (consoleKey || IsConsoleOpen())
    {
        if (scanCode >= 0 && scanCode < kKeyCount)
            ConsoleKeys[scanCode] = true;
        if (consoleKey && !IsConsoleOpen())
            cConsole::Get()->SetInputEnabled(true);
        else if (consoleKey || scanCode == kScanEscape)
            CloseConsole();
        return;
    }
    if (host && host->OnHotKey(scanCode))
        return;
    DeliverToFocusOrTopLevel([scanCode](cInterfaceObject* element) { element->OnKeyDown(scanCode); });
}

void cInterface::KeyUp(int scanCode)
{
    const bool tookPress = scanCode >= 0 && scanCode < kKeyCount && ConsoleKeys[scanCode];
    if (tookPress)
        ConsoleKeys[scanCode] = false;
    if (tookPress || IsConsoleOpen())
        return;
    DeliverToFocusOrTopLevel([scanCode](cInterfaceObject* element) { element->OnKeyUp(scanCode); });
}

// The console key types a character of its own, and the window hands it over before the next tick
// polls the key: the keyboard is asked at once, so that the character never reaches a text field.
bool cInterface::IsConsoleKeyHeld()
{
    if (!cConsole::Get())
        return false;
    if (KeyState[kScanConsole])
        return true;
    for (const KeyTransition& event : KeyEvents)
    {
        if (event.scanCode == kScanConsole && event.down)
            return true;
    }
    uint8_t state[kKeyCount];
    return keyboard && keyboard->ReadState(state) && (state[kScanConsole] & cKeyboard::kPressed) != 0;
}

void cInterface::CharInput(int character)
{
    if (IsConsoleKeyHeld())
        return;
    if (IsConsoleOpen())
    {
        // The console's line holds 8-bit characters; what lies beyond them cannot be typed there.
        if (character > 0 && character <= 0xFF)
            cConsole::Get()->OnKey(character);
        return;
    }
    DeliverToFocusOrTopLevel([character](cInterfaceObject* element) { element->OnChar(character); });
}

bool cInterface::IsKeyDown(int scanCode) const
{
    return scanCode >= 0 && scanCode < kKeyCount && KeyState[scanCode];
}

void cInterface::AcquireKeyboard()
{
    if (keyboard)
        keyboard->Acquire();
}

template <typename Deliver>
void cInterface::DeliverToFocusOrTopLevel(Deliver deliver)
{
    if (Focused)
    {
        deliver(Focused);
        return;
    }
    // The list may change under the calls; the bottom fader, first in the list, gets nothing.
    std::vector<cBody*> snapshot;
    for (int index = 0; index < GetBodyCount(); ++index)
        snapshot.push_back(GetBody(index));
    for (size_t index = snapshot.size(); index-- > 1;)
    {
        if (!HasElement(snapshot[index]))
            continue;
        if (cInterfaceObject* element = dynamic_cast<cInterfaceObject*>(snapshot[index]))
            deliver(element);
    }
}

// ---- Focus and the element list ----

void cInterface::SetFocus(cInterfaceObject* element)
{
    if (Focused && Focused != element && Focused->IsFocused())
        Focused->SetFocusFlag(false);
    Focused = element;
    if (element && !element->IsFocused())
        element->SetFocusFlag(true);
}

void cInterface::PlaySound(const cString& soundName, float volume)
{
    if (host)
        host->PlayInterfaceSound(soundName, volume);
}

// ---- Fonts ----

cFont* cInterface::LoadFont(const cString& fontName)
{
    cFont* font = cFont::Load(fontName);
    Fonts.Add(font);
    return font;
}

cFont* cInterface::FindFont(const cString& fontName, bool load)
{
    cFont* found = nullptr;
    for (cFont* font : Fonts)
    {
        if (font->GetName() == fontName)
        {
            found = font;
            break;
        }
    }
    if (!found && load)
        found = LoadFont(fontName);
    // A font without its sheet would draw every glyph as a solid box: the first font stands in for it.
    if (found && (found->GetTexture() || found == Fonts[0]))
        return found;
    return Fonts.Count() > 0 ? Fonts[0] : nullptr;
}

void cInterface::ForgetElement(cInterfaceObject* element)
{
    RemoveBody(element);
    for (cInterfaceObject** reference : {&Hovered, &Pressed, &ReleasedOver, &Focused, &picked})
    {
        if (*reference == element)
            *reference = nullptr;
    }
    if (Pointer == element)
        Pointer = nullptr;
    for (cFader** fader : {&TopFader, &MiddleFader, &BottomFader})
    {
        if (*fader == element)
            *fader = nullptr;
    }
}

bool cInterface::HasElement(const cBody* body) const
{
    for (int index = 0; index < GetBodyCount(); ++index)
    {
        if (GetBody(index) == body)
            return true;
    }
    return false;
}

void cInterface::AddElement(cInterfaceObject* element)
{
    AddBody(element);
    SortElements();
}

void cInterface::SortElements()
{
    // Stable, so that elements of equal key keep the order they were added in (later ones on top).
    cArray<cBody*>& elements = Bodies();
    std::stable_sort(elements.begin(), elements.end(),
                     [](const cBody* a, const cBody* b) { return a->sortKey < b->sortKey; });
}

// ---- Finding elements by name ----

namespace
{
// Depth first below module, each element's children in the order of the children list.
void CollectNamed(const cModule& module, const cString& elementName, std::vector<cInterfaceObject*>& found)
{
    for (int index = 0; index < module.children.Count(); ++index)
    {
        cModule* child = module.children.At(index);
        cInterfaceObject* element = dynamic_cast<cInterfaceObject*>(child);
        if (!element)
            continue;
        if (element->name == elementName)
            found.push_back(element);
        CollectNamed(*element, elementName, found);
    }
}

// Drawn: the element and every ancestor element visible and not suspended.
bool IsDrawn(const cInterfaceObject& element)
{
    for (const cInterfaceObject* at = &element; at; at = at->GetParentElement())
    {
        if (!at->IsVisible() || at->IsSuspended())
            return false;
    }
    return true;
}

cString ShownText(const cInterfaceObject& element)
{
    if (const cText* text = dynamic_cast<const cText*>(&element))
        return text->GetText();
    if (const cButton* button = dynamic_cast<const cButton*>(&element))
        return button->GetCaption();
    return cString();
}

// Line breaks as the two characters \ and n, so that the place stays one line.
cString OneLine(const cString& text)
{
    cString line;
    for (int index = 0; index < text.Length(); ++index)
    {
        const char c = text.Text()[index];
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += cString(&c, 1);
    }
    return line;
}
} // namespace

cInterfaceObject* cInterface::FindElement(const cString& elementName) const
{
    // The top-level elements in drawing order, each followed by its subtree.
    std::vector<cInterfaceObject*> found;
    for (int index = 0; index < GetBodyCount(); ++index)
    {
        cInterfaceObject* element = dynamic_cast<cInterfaceObject*>(GetBody(index));
        if (!element)
            continue;
        if (element->name == elementName)
            found.push_back(element);
        CollectNamed(*element, elementName, found);
    }
    // A panel waiting off the screen may hold a namesake of what the player sees: what is drawn on the
    // screen comes first, then what is drawn at all, then the first found.
    for (cInterfaceObject* element : found)
    {
        if (IsDrawn(*element) && IsOnScreen(*element))
            return element;
    }
    for (cInterfaceObject* element : found)
    {
        if (IsDrawn(*element))
            return element;
    }
    return found.empty() ? nullptr : found.front();
}

InterfacePoint cInterface::ScreenPosition(const cInterfaceObject& element)
{
    InterfacePoint at = element.GetPosition2D();
    for (const cInterfaceObject* parentElement = element.GetParentElement(); parentElement;
         parentElement = parentElement->GetParentElement())
    {
        at.x += parentElement->GetPosition2D().x;
        at.y += parentElement->GetPosition2D().y;
    }
    return at;
}

// Whether any of the element's box lies on the screen; without a renderer the width is not known and
// only the height counts.
bool cInterface::IsOnScreen(const cInterfaceObject& element) const
{
    const InterfacePoint at = ScreenPosition(element);
    const float width = float(GetWidth());
    const bool acrossFits = width <= 0.0f || (at.x < width && at.x + element.GetSize().x > 0.0f);
    return acrossFits && at.y < kHeight && at.y + element.GetSize().y > 0.0f;
}

bool cInterface::Where(const cString& elementName, ElementPlace& place) const
{
    if (const cInterfaceObject* element = FindElement(elementName))
    {
        const InterfacePoint at = ScreenPosition(*element);
        place.x = at.x;
        place.y = at.y;
        place.width = element->GetSize().x;
        place.height = element->GetSize().y;
        place.enabled = element->IsEnabled();
        place.visible = IsDrawn(*element);
        const cButton* button = dynamic_cast<const cButton*>(element);
        place.checked = button && button->IsChecked();
        place.className = element->className;
        place.text = ShownText(*element);
        return true;
    }
    return locator && locator->Locate(elementName, place);
}

cString cInterface::WhereLine(const cString& elementName) const
{
    ElementPlace place;
    if (!Where(elementName, place))
        return "uiwhere " + elementName + " none";
    const cString box = cString::Format(" %ld %ld %ld %ld", std::lround(place.x), std::lround(place.y),
                                        std::lround(place.width), std::lround(place.height));
    const cString flags = cString::Format(" enabled=%d visible=%d checked=%d", place.enabled ? 1 : 0,
                                          place.visible ? 1 : 0, place.checked ? 1 : 0);
    return "uiwhere " + elementName + box + flags + " class=" + place.className + " text=\"" +
           OneLine(place.text) + "\"";
}
