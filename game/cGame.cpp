// cGame: the game's hooks into the engine's start-up, tick and shutdown.
#include "game/cGame.h"

#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSceneLayer.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"

cGame::cGame()
{
    name = "Game";
    className = "GAME";
    applicationName = "Vexmoor";
}

void cGame::OnCommand(cCommand& call)
{
    cQorn::OnCommand(call);
}

// Until the menus and the world exist, the game greets the player as the main menu will: the title
// music over the meadow's ambience. After a reset the music goes on (the same piece does not restart).
// The data folder's start-up script runs when there is one; it may build a scene to show.
void cGame::InitApplication()
{
    // Scripts may set up scenes of models to look at ("Renderer/ResourceManager/Spawn <name> SCENE").
    if (cRenderer* drawing = GetRenderer())
        drawing->GetResourceManager()->RegisterGenerator(cSceneLayer::CreateGenerator());
    RunStartupScript();
    cSoundManager* sound = GetSoundManager();
    if (!sound)
        return;
    sound->PlayMusic("music/title", 1.0f, cSoundChannel::kTransitionNone, 0.0f, 0);
    ambience = sound->PlaySound("sfx/ambient_field_01", 1.0f, 0.0f, 1.0f, true);
}

void cGame::RunStartupScript()
{
    cFileSystem* files = GetFileSystem();
    cInterpreter* scripts = GetInterpreter();
    if (!files || !scripts)
        return;
    cFS_File* file = files->Open(cString(kStartupScript) + ".qsc");
    const bool present = files->Exists(file);
    files->Close(file);
    if (present)
        scripts->RunFile(kStartupScript, this);
}

void cGame::ShutdownApplication()
{
    if (ambience)
        ambience->Stop();
    ambience = nullptr;
}

void cGame::Update(float seconds)
{
    cQorn::Update(seconds);
}

void cGame::RequestQuit()
{
    cQorn::RequestQuit();
}

void cGame::RegisterEngineCommands()
{
    cQorn::RegisterEngineCommands();
}

void cGame::DoJob(cJob& job) {}
