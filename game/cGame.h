// cGame: Vexmoor's engine object, the engine extended by the game.
#pragma once

#include "engine/cQorn.h"

class cSoundChannel;

class cGame : public cQorn
{
public:
    cGame();

    void OnCommand(cCommand& call) override;
    void InitApplication() override;
    void ShutdownApplication() override;
    void Update(float seconds) override;
    void RequestQuit() override;
    void RegisterEngineCommands() override;
    void DoJob(cJob& job) override;

private:
    static constexpr const char* kStartupScript = "scripts/init";

    void RunStartupScript();

    // The field's looping ambience while the game runs; the world will take it over.
    cSoundChannel* ambience = nullptr;
};
