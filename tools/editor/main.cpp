// qorn-editor: the level designer's window onto a game running in editor mode.
//
//   qorn-editor [--engine PATH] [--no-launch] [--world NAME] [--sources DIR] [--script FILE]
//
// It listens where the game looks for its editor (this user, this data folder), starts the game beside
// it in its own folder (unless --no-launch) and shows the world's entities, their properties, the tools
// and the console. A second editor of the same data folder ends with "Another editor is running.".
#include "platform/ipc/AbstractSocketName.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "tools/editor/EditorSettings.h"
#include "tools/editor/cClientScript.h"
#include "tools/editor/cEditorServer.h"
#include "tools/editor/cEditorSession.h"
#include "tools/editor/cEditorWindow.h"
#include "tools/editor/cEngineProcess.h"
#include "tools/editor/cUiProbe.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <imgui.h>
#include <memory>
#include <thread>

namespace
{
struct Options
{
    std::string engine;
    bool launch = true;
    std::string world;
    std::string sources;
    std::string script;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--no-launch")
        {
            options.launch = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (option == "--engine")
            options.engine = value;
        else if (option == "--world")
            options.world = value;
        else if (option == "--sources")
            options.sources = value;
        else if (option == "--script")
            options.script = value;
        else
            return false;
    }
    return true;
}

// The few GL calls the frame needs besides ImGui's renderer.
struct FrameCalls
{
    void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* clearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* clear)(GLbitfield) = nullptr;

    bool Load()
    {
        viewport = reinterpret_cast<decltype(viewport)>(SDL_GL_GetProcAddress("glViewport"));
        clearColor = reinterpret_cast<decltype(clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
        clear = reinterpret_cast<decltype(clear)>(SDL_GL_GetProcAddress("glClear"));
        return viewport && clearColor && clear;
    }
};

struct Display
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    FrameCalls calls;
};

bool OpenDisplay(const EditorSettings& settings, Display& display)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "qorn-editor: no display: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    display.window = SDL_CreateWindow(kEditorWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      settings.windowWidth, settings.windowHeight,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    display.context = display.window ? SDL_GL_CreateContext(display.window) : nullptr;
    if (!display.context || !display.calls.Load())
    {
        std::fprintf(stderr, "qorn-editor: no OpenGL 3.3 window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(display.window, display.context);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    // The window's layout is the editor's own: nothing of ImGui's is saved.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    return ImGui_ImplSDL2_InitForOpenGL(display.window, display.context) &&
           ImGui_ImplOpenGL3_Init("#version 330 core");
}

// ImGui lets go of its objects; the window, its GL context and SDL stay until the process ends:
// destroying the GL context makes Mesa drop memory that the leak check of sanitizer builds then
// reports, and the system takes all of it back at the exit anyway.
void CloseDisplay(Display& display)
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (display.window)
        SDL_HideWindow(display.window);
}

// Ends a game this editor started: "quit" twice, five seconds, then SIGTERM.
void EndEngine(cEditorSession& session, cEngineProcess& process)
{
    if (!process.Poll())
        return;
    session.QuitEngine();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (process.Poll() && std::chrono::steady_clock::now() < deadline)
    {
        session.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    process.Terminate();
    process.WaitForExit(2.0);
}

// The window's loop; returns the program's exit code.
int RunWindow(Display& display, cEditorSession& session, cEditorWindow& window, cUiProbe& probe,
              cClientScript* script)
{
    constexpr auto kFrame = std::chrono::milliseconds(16);
    for (;;)
    {
        const auto frameStart = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            ImGui_ImplSDL2_ProcessEvent(&event);
            const bool closing = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                            event.window.event == SDL_WINDOWEVENT_CLOSE);
            if (closing)
                window.RequestClose();
        }
        if (window.WantsToClose())
            return 0;
        session.Update();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        if (script)
        {
            // The script's mouse, whatever the window system says of focus and pointer.
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = ImVec2(script->MouseX(), script->MouseY());
            io.MouseDown[0] = script->MouseDown();
        }
        ImGui::NewFrame();
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(display.window, &width, &height);
        probe.BeginFrame();
        window.Draw(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y);
        probe.EndFrame();
        ImGui::Render();
        display.calls.viewport(0, 0, width, height);
        display.calls.clearColor(0.08f, 0.08f, 0.09f, 1.0f);
        display.calls.clear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (script)
        {
            if (script->WantsFrame())
                probe.CaptureFrame(width, height);
            const cClientScript::eResult result = script->Step();
            if (result != cClientScript::kRunning)
            {
                SDL_GL_SwapWindow(display.window);
                return result == cClientScript::kPassed ? 0 : 1;
            }
        }
        SDL_GL_SwapWindow(display.window);
        std::this_thread::sleep_until(frameStart + kFrame);
    }
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: qorn-editor [--engine PATH] [--no-launch] [--world NAME] [--sources DIR] "
                     "[--script FILE]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    cEditorServer server;
    const cEditorServer::eListenResult listening = server.Listen(EditorSocketName());
    if (listening != cEditorServer::kListening)
    {
        std::printf("%s\n", listening == cEditorServer::kNameTaken ? "Another editor is running."
                                                                   : "Cannot listen for the game.");
        return 1;
    }
    const std::string settingsPath = EditorSettings::DefaultPath();
    EditorSettings settings = EditorSettings::Load(settingsPath);
    cEngineProcess process;
    cEditorSession session(server, &process);
    session.SetEnginePath(options.engine);
    session.SetSourcesFolder(options.sources);
    session.SetWorldName(options.world);
    std::unique_ptr<cClientScript> script;
    cUiProbe probe;
    if (!options.script.empty())
    {
        script = std::make_unique<cClientScript>(session, &process, probe);
        if (!script->Load(options.script))
        {
            std::fprintf(stderr, "qorn-editor: cannot read the script '%s'\n", options.script.c_str());
            return 2;
        }
    }
    Display display;
    int code = 1;
    if (OpenDisplay(settings, display))
    {
        if (options.launch)
            session.StartEngine();
        cEditorWindow window(session, probe);
        code = RunWindow(display, session, window, probe, script.get());
        SDL_GetWindowSize(display.window, &settings.windowWidth, &settings.windowHeight);
    }
    EndEngine(session, process);
    server.Stop();
    CloseDisplay(display);
    if (!session.WorldName().empty())
        settings.lastWorld = session.WorldName();
    settings.Save(settingsPath);
    return code;
}
