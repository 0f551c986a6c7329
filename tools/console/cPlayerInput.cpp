// cPlayerInput: the player's lines turned into window messages and key states, and the ticks after them.
#include "tools/console/cPlayerInput.h"

#include "engine/cQorn.h"
#include "engine/cWindowProcedure.h"
#include "graphics/cScreen.h"
#include "platform/video/cNullWindowSystem.h"
#include "ui/cInterface.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace
{
// Reads exactly count values and nothing else.
template <typename T>
bool ReadExactly(const std::string& arguments, T* values, int count)
{
    // Reads count values of T in order. It fails on too few values, on a value that does not parse
    // as T, or on any word left after them. So "12 x" is refused, and so is "12.5" for an int,
    // which leaves ".5" behind.
    std::istringstream words(arguments);
    for (int index = 0; index < count; ++index)
    {
        if (!(words >> values[index]))
            return false;
    }
    std::string rest;
    return !(words >> rest);
}

// One code point of UTF-8 at text[index], advancing index; a byte that starts no valid sequence stands
// for itself.
uint32_t NextCodePoint(const std::string& text, size_t& index)
{
    const auto byte = [&](size_t at) { return uint32_t(static_cast<unsigned char>(text[at])); };
    const uint32_t first = byte(index);
    // Lead bytes F0..F4 announce 4 bytes, other bytes from E0 up announce 3, and C2..DF announce
    // 2. Anything else, and any sequence running past the end of the text, is taken as a single
    // byte.
    int length = first >= 0xF0 && first < 0xF5   ? 4
                 : first >= 0xE0                 ? 3
                 : first >= 0xC2 && first < 0xE0 ? 2
                                                 : 1;
    if (first < 0x80 || index + size_t(length) > text.size())
        length = 1;
    // 0x7F >> length keeps the lead byte's payload bits. For C3 A9: 0xC3 & 0x1F = 3, then (3 << 6)
    // | 0x29 = 0xE9.
    uint32_t codePoint = length == 1 ? first : first & (0x7F >> length);
    for (int extra = 1; extra < length; ++extra)
    {
        const uint32_t next = byte(index + size_t(extra));
        // A byte that does not continue the sequence makes the lead byte stand for itself alone;
        // the bytes after it are read again on the next call.
        if ((next & 0xC0) != 0x80)
        {
            ++index;
            return first;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Values past U+10FFFF, which F4 lead bytes can produce, also fall back to the lead byte
    // alone.
    if (codePoint > 0x10FFFF)
    {
        ++index;
        return first;
    }
    index += size_t(length);
    return codePoint;
}
} // namespace

// engine and windows are kept by reference and must outlive this object. tick is called for every
// tick that a line causes.
cPlayerInput::cPlayerInput(cQorn& newEngine, cNullWindowSystem& newWindows, std::function<bool()> newTick)
    : engine(newEngine), windows(newWindows), tick(std::move(newTick))
{
}

cPlayerInput::eResult cPlayerInput::Handle(const std::string& line, bool& quit)
{
    // The command word is everything before the first space, and the rest of the line, possibly
    // empty, is its arguments.
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string arguments = space == std::string::npos ? std::string() : line.substr(space + 1);
    bool read = true;
    // @key returns at once because it runs its own two ticks. @type and @editor accept any text,
    // and @close accepts no arguments.
    if (word == "@mouse")
        read = Mouse(arguments);
    else if (word == "@down" || word == "@up" || word == "@click")
        read = Button(arguments, word != "@up", word != "@down");
    else if (word == "@key")
        return Key(arguments, quit) ? kHandled : kUnreadable;
    else if (word == "@keydown" || word == "@keyup")
        read = HoldKey(arguments, word == "@keydown");
    else if (word == "@tap")
        read = Tap(arguments);
    else if (word == "@type")
        Type(arguments);
    else if (word == "@editor")
        EditorLine(arguments);
    else if (word == "@close")
        read = arguments.empty() && Close();
    else
        return kNotPlayerInput;
    if (!read)
        return kUnreadable;
    // The tick runs even when quit is already set, and a quit set by an earlier tick is never
    // cleared.
    quit = PumpAndTick() || quit;
    return kHandled;
}

bool cPlayerInput::Mouse(const std::string& arguments)
{
    double position[2];
    const cInterface* ui = engine.GetInterface();
    const cScreen* screen = engine.GetScreen();
    if (!ReadExactly(arguments, position, 2) || !ui || !screen || ui->GetWidth() <= 0)
        return false;
    // Horizontal scaling uses the interface's width and vertical scaling its fixed height. For
    // example, with an interface 1600 wide on a 1024-pixel screen, X 800 lands on pixel 512.
    const double x = std::round(position[0] * screen->GetWidth() / ui->GetWidth());
    const double y = std::round(position[1] * screen->GetHeight() / cInterface::kHeight);
    // The test is written as a negation so that NaN coordinates, for which every comparison is
    // false, are refused as well.
    if (!(std::fabs(x) <= 32767.0 && std::fabs(y) <= 32767.0))
        return false;
    windows.PostMessage(MakeWindowMessage(eWindowMessage::MouseMove, 0, MakePointParameter(int(x), int(y))));
    return true;
}

bool cPlayerInput::Button(const std::string& arguments, bool down, bool up)
{
    static const eWindowMessage kDown[] = {eWindowMessage::LeftButtonDown, eWindowMessage::MiddleButtonDown,
                                           eWindowMessage::RightButtonDown};
    static const eWindowMessage kUp[] = {eWindowMessage::LeftButtonUp, eWindowMessage::MiddleButtonUp,
                                         eWindowMessage::RightButtonUp};
    int button = 0;
    // The button index must be 0..2 because it indexes the two tables above.
    if (!ReadExactly(arguments, &button, 1) || button < 0 || button > 2)
        return false;
    // @click posts the down and the up together, so both reach the window procedure before the
    // single tick that Handle runs.
    if (down)
        windows.PostMessage(MakeWindowMessage(kDown[button]));
    if (up)
        windows.PostMessage(MakeWindowMessage(kUp[button]));
    return true;
}

bool cPlayerInput::Key(const std::string& arguments, bool& quit)
{
    int code = 0;
    if (!ReadExactly(arguments, &code, 1) || code < 0 || code > 255)
        return false;
    // The key is seen as held for exactly one tick. The second tick, after the release, is skipped
    // if the first one asked to end.
    windows.SetKey(code, true);
    quit = PumpAndTick() || quit;
    windows.SetKey(code, false);
    if (!quit)
        quit = PumpAndTick();
    return true;
}

bool cPlayerInput::HoldKey(const std::string& arguments, bool down)
{
    int code = 0;
    if (!ReadExactly(arguments, &code, 1) || code < 0 || code > 255)
        return false;
    // No tick here, because Handle's tick follows. The key's state lasts until another line
    // changes it.
    windows.SetKey(code, down);
    return true;
}

bool cPlayerInput::Tap(const std::string& arguments)
{
    std::istringstream words(arguments);
    std::vector<int> codes;
    int code = 0;
    while (words >> code)
    {
        // Codes must lie in 1..255.
        if (code <= 0 || code > 255)
            return false;
        codes.push_back(code);
    }
    std::string rest;
    // The failed read that ended the loop set the stream's fail state. Clearing it lets the next
    // read find a trailing non-number, so "56 x" is refused.
    words.clear();
    if (codes.empty() || (words >> rest))
        return false;
    for (int pressed : codes)
        windows.PostMessage(MakeWindowMessage(eWindowMessage::KeyDown, uint64_t(pressed)));
    // Releases mirror the presses: "56 28" posts the downs for 56 and then 28, and the ups for 28
    // and then 56.
    for (auto released = codes.rbegin(); released != codes.rend(); ++released)
        windows.PostMessage(MakeWindowMessage(eWindowMessage::KeyUp, uint64_t(*released)));
    return true;
}

bool cPlayerInput::Close()
{
    windows.PostMessage(MakeWindowMessage(eWindowMessage::Close));
    return true;
}

void cPlayerInput::Type(const std::string& text)
{
    // Each UTF-16 unit becomes its own Character message, so a character above U+FFFF arrives as
    // two messages.
    for (char16_t unit : TypedUnits(text))
        windows.PostMessage(MakeWindowMessage(eWindowMessage::Character, unit));
}

void cPlayerInput::EditorLine(const std::string& line)
{
    WindowMessage message = MakeWindowMessage(eWindowMessage::CopyData);
    // The line travels in the message's data rather than in its parameters.
    message.data = line;
    windows.PostMessage(message);
}

std::u16string cPlayerInput::TypedUnits(const std::string& text)
{
    std::u16string units;
    for (size_t index = 0; index < text.size();)
    {
        // A backslash that ends the text, or that comes before anything other than r, b, e or
        // another backslash, is not an escape and passes through as itself.
        if (text[index] == '\\' && index + 1 < text.size())
        {
            const char escaped = text[index + 1];
            // control stays 0 for an unknown escape, which the test below then uses to fall
            // through.
            const char16_t control = escaped == 'r' ? 13 : escaped == 'b' ? 8 : escaped == 'e' ? 27 : 0;
            if (control || escaped == '\\')
            {
                units += control ? control : u'\\';
                index += 2;
                continue;
            }
        }
        const uint32_t codePoint = NextCodePoint(text, index);
        if (codePoint < 0x10000)
        {
            units += char16_t(codePoint);
            continue;
        }
        // Code points above U+FFFF become surrogate pairs. For U+1F600 the offset is 0xF600, so
        // the high unit is 0xD800 | 0x3D = 0xD83D and the low unit is 0xDC00 | 0x200 = 0xDE00.
        const uint32_t offset = codePoint - 0x10000;
        units += char16_t(0xD800 | (offset >> 10));
        units += char16_t(0xDC00 | (offset & 0x3FF));
    }
    return units;
}

bool cPlayerInput::PumpAndTick()
{
    WindowMessage message;
    while (windows.PeekMessage(message))
    {
        // A Quit message ends the pump before dispatch and before the tick, and any messages
        // behind it stay queued.
        if (message.type == eWindowMessage::Quit)
            return true;
        cWindowProcedure::Dispatch(message);
    }
    // The tick's own answer says whether the engine asked to end.
    return tick();
}
