// cClientScript: reading a script and running its steps against the window.
#include "tools/editor/cClientScript.h"

#include "tools/editor/EditorReports.h"
#include "tools/editor/cEditorSession.h"
#include "tools/editor/cEngineProcess.h"
#include "tools/editor/cUiProbe.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
using Clock = std::chrono::steady_clock;

// Steps that look for something the engine or the window has not shown yet give it this long: a guard
// against a hang, generous for a machine under load.
constexpr double kExpectSeconds = 20.0;

// Joins words[from, to) with single blanks, clamped to the word count. For "wait-tag start 5",
// from 2 to 2 gives an empty text.
std::string JoinWords(const std::vector<std::string>& words, size_t from, size_t to)
{
    std::string text;
    for (size_t index = from; index < to && index < words.size(); ++index)
        text += (index > from ? " " : "") + words[index];
    return text;
}

// The line's text after its first words (split at blanks only), quotes and all.
std::string RestAfter(const std::string& text, int words)
{
    // Each round skips blanks, then one word. If the line ends inside the words being skipped,
    // nothing is left. For "send hello  world" with one word, the result is "hello  world", with
    // the inner blanks kept.
    size_t at = 0;
    for (int word = 0; word < words; ++word)
    {
        at = text.find_first_not_of(" \t", at);
        at = at == std::string::npos ? text.size() : text.find_first_of(" \t", at);
        if (at == std::string::npos)
            return std::string();
    }
    at = text.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Both strings must parse as numbers right to their end. Values within 0.001 then count as equal,
// so "1.0004" matches "1" but "1x" never matches anything.
bool SameNumber(const std::string& left, const std::string& right)
{
    char* leftEnd = nullptr;
    char* rightEnd = nullptr;
    const double a = std::strtod(left.c_str(), &leftEnd);
    const double b = std::strtod(right.c_str(), &rightEnd);
    return *leftEnd == 0 && *rightEnd == 0 && std::fabs(a - b) <= 1e-3;
}

bool FileHolds(const std::string& path, const std::string& text)
{
    // A file that cannot be opened counts as not holding the text, so expect-file keeps waiting
    // until its time runs out.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return contents.find(text) != std::string::npos;
}

Uint32 WindowId()
{
    // Pushed events carry this window's id. Without a current GL window the id is 0.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window ? SDL_GetWindowID(window) : 0;
}
} // namespace

cClientScript::cClientScript(cEditorSession& editorSession, cEngineProcess* engineProcess, cUiProbe& uiProbe)
    : session(editorSession), process(engineProcess), probe(uiProbe)
{
}

bool cClientScript::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    int number = 0;
    for (std::string text; std::getline(in, text);)
    {
        ++number;
        // The CR is dropped so that files with CRLF ends split the same way as LF files.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        Line line{number, {}, text};
        for (const ScriptToken& token : SplitScriptLine(text))
            line.words.push_back(token.text);
        // Blank lines and lines whose first word starts with '#' never become steps, but number
        // still counts them, so failures report the file's real line.
        if (line.words.empty() || line.words[0][0] == '#')
            continue;
        lines.push_back(std::move(line));
    }
    // Timing starts at load, so the first step's timeout is measured from here.
    stepStarted = scriptStarted = Clock::now();
    return true;
}

bool cClientScript::WantsFrame() const
{
    // Past the last step, no frame needs to be captured.
    if (current >= lines.size())
        return false;
    const std::string& word = lines[current].words[0];
    return word == "probe" || word == "probe-widget" || word == "screenshot";
}

cClientScript::eResult cClientScript::Step()
{
    // A failure is sticky: once it is set, every later call reports kFailed.
    if (!failure.empty())
        return kFailed;
    if (current >= lines.size())
        return kPassed;
    const Line& line = lines[current];
    // quit passes without advancing current, so every later call also returns kPassed.
    if (line.words[0] == "quit")
        return kPassed;
    bool done = false;
    if (!RunStep(line, done))
    {
        std::printf("[script] line %d failed: %s: %s\n", line.number, line.text.c_str(), failure.c_str());
        std::printf("[script] status: %s\n", session.StatusText());
        std::fflush(stdout);
        return kFailed;
    }
    // An unfinished step stays current and phase counts its frames. The step helpers read phase to
    // know which frame of the step they are on.
    if (!done)
    {
        ++phase;
        return kRunning;
    }
    std::printf("[script] line %d passed: %s (%.1f s)\n", line.number, line.text.c_str(),
                std::chrono::duration<double>(Clock::now() - scriptStarted).count());
    std::fflush(stdout);
    // The next step starts fresh: phase goes back to 0 and its timeout is measured from now.
    ++current;
    phase = 0;
    stepStarted = Clock::now();
    return kRunning;
}

bool cClientScript::Fail(const std::string& why)
{
    failure = why;
    return false;
}

bool cClientScript::Wait(bool satisfied, double seconds, bool& done)
{
    if (satisfied)
    {
        done = true;
        return true;
    }
    // Time counts from when the step began, not from this call, so all frames of one step share a
    // single deadline.
    const double elapsed = std::chrono::duration<double>(Clock::now() - stepStarted).count();
    if (elapsed > seconds)
    {
        char text[48];
        // %g prints 20.0 as 20, giving "not within 20 seconds".
        std::snprintf(text, sizeof text, "not within %g seconds", seconds);
        return Fail(text);
    }
    return true;
}

bool cClientScript::RunStep(const Line& line, bool& done)
{
    const std::vector<std::string>& words = line.words;
    const std::string& word = words[0];
    const size_t count = words.size();
    // Action steps record the next message serial on their first frame. HasMessage then matches
    // only messages that arrived after the action.
    if (phase == 0 && (word == "click" || word == "choose" || word == "type" || word == "select-tree" ||
                       word == "send" || word == "kill-engine"))
        messageMark = session.NextMessageSerial();
    if (word == "click" && count == 2)
        return Click(words[1], phase, done);
    if (word == "select-tree" && count == 2)
        return Click("tree:" + words[1], phase, done);
    if (word == "choose" && count == 3)
    {
        // The combo opens on the first click; its item is clicked once the list is drawn.
        bool opened = false;
        // Phases 0 to 3 click the combo. Its final done flag lands in opened and is dropped, so
        // the step goes on. Phases 4 to 7 then click the item as sub-phases 0 to 3, keyed
        // "LABEL:ITEM", for example "Mode:Edit".
        if (phase < 4)
            return Click(words[1], phase, opened);
        return Click(words[1] + ":" + words[2], phase - 4, done);
    }
    if (word == "type" && count >= 3)
        return Type(line, done);
    bool handled = false;
    // RunWaitStep clears handled only for words it does not know, so its result decides the step
    // only when handled stays true.
    const bool fine = RunWaitStep(line, done, handled);
    if (handled)
        return fine;
    if (word == "probe" && count == 5)
    {
        done = true;
        // Probe steps finish in one frame whatever the outcome. atoi turns a non-number into 0.
        return Probe(std::atoi(words[1].c_str()), std::atoi(words[2].c_str()), words[3],
                     std::atoi(words[4].c_str()));
    }
    if (word == "probe-widget" && count == 4)
    {
        const cUiProbe::Widget* widget = probe.Find(words[1]);
        if (!widget)
            return Fail("no widget '" + words[1] + "'");
        done = true;
        return Probe(int(widget->CentreX()), int(widget->CentreY()), words[2], std::atoi(words[3].c_str()));
    }
    if (word == "screenshot" && count == 2)
    {
        done = true;
        // On a failed write, Fail sets the message and supplies the false result.
        return probe.SavePng(words[1]) || Fail("cannot write the picture");
    }
    if (word == "send" && count >= 2)
    {
        done = true;
        // The raw text after "send" goes out, so quotes and spacing reach the engine exactly as
        // typed.
        return session.SendConsoleLine(RestAfter(line.text, 1)) || Fail("no engine to send to");
    }
    if (word == "kill-engine")
    {
        done = true;
        // Only a running game that this editor started can be killed. The signal is sent with
        // POSIX kill.
        return (process && process->IsRunning() && kill(process->Pid(), SIGKILL) == 0) ||
               Fail("no game to kill");
    }
    if (word == "expect-engine-exit" && count == 3)
    {
        // The game counts as ended when there is no process or when Poll returns false. A wrong
        // exit code fails at once rather than waiting out the time.
        const bool ended = !process || !process->Poll();
        if (ended && process && process->ExitCode() != std::atoi(words[1].c_str()))
            return Fail("the game ended with " + std::to_string(process->ExitCode()));
        return Wait(ended, std::atof(words[2].c_str()), done);
    }
    return Fail("not a step");
}

// The steps that wait for the engine or the window to show something.
bool cClientScript::RunWaitStep(const Line& line, bool& done, bool& handled)
{
    const std::vector<std::string>& words = line.words;
    const std::string& word = words[0];
    const size_t count = words.size();
    // Handled is assumed here and cleared only by the fall-through at the end.
    handled = true;
    // Every word between the tag and the last one (the seconds) forms the text. With none, the
    // empty text is found in every message, so any message of that tag matches.
    if (word == "wait-tag" && count >= 3)
        return Wait(HasMessage(words[1], JoinWords(words, 2, count - 1)), std::atof(words.back().c_str()),
                    done);
    if ((word == "wait-tree" || word == "wait-no-tree") && count == 3)
    {
        const std::vector<std::string>& tree = session.Tree();
        // The path must equal a tree entry exactly. wait-no-tree waits for that entry to be
        // absent.
        const bool present = std::find(tree.begin(), tree.end(), words[1]) != tree.end();
        return Wait(present == (word == "wait-tree"), std::atof(words[2].c_str()), done);
    }
    if (word == "wait-status" && count >= 3)
        return Wait(JoinWords(words, 1, count - 1) == session.StatusText(), std::atof(words.back().c_str()),
                    done);
    if (word == "expect-property" && count >= 3)
        return Wait(PropertyMatches(words), kExpectSeconds, done);
    if (word == "expect-text" && count >= 3)
    {
        const cUiProbe::Widget* widget = probe.Find(words[1]);
        // Unlike wait-status, every word after the label forms the text, since there is no seconds
        // word. A widget the probe has not recorded counts as not matching.
        return Wait(widget && widget->text == JoinWords(words, 2, count), kExpectSeconds, done);
    }
    if (word == "expect-file" && count >= 3)
        return Wait(FileHolds(words[1], RestAfter(line.text, 2)), kExpectSeconds, done);
    if (word == "sleep" && count == 2)
    {
        const double elapsed = std::chrono::duration<double>(Clock::now() - stepStarted).count();
        // sleep never fails. It stays current until its seconds have passed since the step began.
        done = elapsed >= std::atof(words[1].c_str());
        return true;
    }
    handled = false;
    return true;
}

// Frames of a click: move there, press, release, and one frame for the window to act on it.
bool cClientScript::Click(const std::string& key, int subPhase, bool& done)
{
    const cUiProbe::Widget* widget = probe.Find(key);
    if (subPhase == 0)
    {
        if (!widget)
        {
            // A widget may appear a few frames later (a list filled by the engine, a popup): this
            // frame does not count.
            bool ignored = false;
            // Step adds one to phase after this returns. Undoing it here keeps the next frame at
            // sub-phase 0, so the lookup is tried again.
            --phase;
            probe.RequestReveal(key);
            // Wait(false) keeps the step running until its twenty seconds pass. After that, Fail
            // replaces the timeout text with the missing key.
            return Wait(false, kExpectSeconds, ignored) || Fail("no widget '" + key + "'");
        }
        // Only sub-phase 0 uses the widget. The press and release on the next two frames reuse the
        // stored mouse position.
        PushMouse(widget->CentreX(), widget->CentreY(), false, false);
        return true;
    }
    // Sub-phase 1 presses and 2 releases. Any later sub-phase sends nothing and only gives the
    // window a frame to act on the release before the step ends.
    if (subPhase == 1)
        PushMouse(mouseX, mouseY, true, true);
    else if (subPhase == 2)
        PushMouse(mouseX, mouseY, false, true);
    else
        done = true;
    return true;
}

bool cClientScript::Type(const Line& line, bool& done)
{
    // Phases 0 to 2 move, press and release on the field. Type skips Click's idle fourth frame and
    // sends the text straight away.
    if (phase < 3)
    {
        bool clicked = false;
        return Click(line.words[1], phase, clicked);
    }
    // The text goes out as TEXTINPUT events, then Return down and Return up on separate frames.
    // Phase 6 ends the step, so a type step takes seven frames.
    if (phase == 3)
        PushText(JoinWords(line.words, 2, line.words.size()));
    else if (phase == 4)
        PushKey(SDL_SCANCODE_RETURN, true);
    else if (phase == 5)
        PushKey(SDL_SCANCODE_RETURN, false);
    else
        done = true;
    return true;
}

bool cClientScript::Probe(int x, int y, const std::string& colour, int tolerance)
{
    uint8_t rgb[3];
    if (!probe.Pixel(x, y, rgb))
        return Fail("no pixel at " + std::to_string(x) + " " + std::to_string(y));
    // The colour is read as hex RRGGBB: "ff8000" gives 255, 128, 0. Each channel must lie within
    // the tolerance, so a tolerance of 4 accepts fc8403 but not fa8000.
    const unsigned wanted = unsigned(std::strtoul(colour.c_str(), nullptr, 16));
    const int expected[3] = {int((wanted >> 16) & 0xff), int((wanted >> 8) & 0xff), int(wanted & 0xff)};
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(int(rgb[channel]) - expected[channel]) > tolerance)
        {
            char seen[8];
            // The failure message shows the whole pixel seen, as six hex digits.
            std::snprintf(seen, sizeof seen, "%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
            return Fail("the pixel at " + std::to_string(x) + " " + std::to_string(y) + " is " + seen);
        }
    }
    return true;
}

bool cClientScript::HasMessage(const std::string& tag, const std::string& text) const
{
    for (const cEditorSession::Message& message : session.Messages())
    {
        // Only messages at or after messageMark count, and TEXT may appear anywhere in the
        // message's text.
        if (message.serial >= messageMark && message.tag == tag &&
            message.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool cClientScript::PropertyMatches(const std::vector<std::string>& words) const
{
    // Only the first reported entity is checked, and nothing matches before any report arrives.
    if (session.Blocks().empty())
        return false;
    const ReportedProperty* property = session.Blocks().front().Find(words[1]);
    // The number of values must match exactly. Each value then matches either as text or as a
    // number.
    if (!property || property->values.size() != words.size() - 2)
        return false;
    for (size_t index = 0; index < property->values.size(); ++index)
    {
        const std::string& wanted = words[index + 2];
        if (property->values[index] != wanted && !SameNumber(property->values[index], wanted))
            return false;
    }
    return true;
}

void cClientScript::PushMouse(float x, float y, bool down, bool changeButton)
{
    // The stored position and button state are what MouseX, MouseY and MouseDown hand to the
    // window, alongside the pushed event.
    mouseX = x;
    mouseY = y;
    mouseDown = down;
    SDL_Event event{};
    if (changeButton)
    {
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        // Positions are truncated to whole pixels in the event.
        event.button.x = int(x);
        event.button.y = int(y);
    }
    else
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = int(x);
        event.motion.y = int(y);
    }
    SDL_PushEvent(&event);
}

void cClientScript::PushKey(int scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    SDL_PushEvent(&event);
}

void cClientScript::PushText(const std::string& text)
{
    // A text event carries at most 31 bytes and their zero.
    for (size_t start = 0; start < text.size(); start += 31)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        // The copy leaves the last byte as the zero the event was initialised with. A 70-byte text
        // goes out as 31, 31 and 8 bytes.
        std::strncpy(event.text.text, text.substr(start, 31).c_str(), sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
}
