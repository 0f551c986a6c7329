// cModelStage: the engine's renderer on SDL's offscreen driver, drawing one model or texture into a picture.
#pragma once

#include "base/cConsole.h"
#include "base/cConsoleHost.h"
#include "base/cVector.h"
#include "platform/cClock.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "script/cModule.h"
#include "tools/contactsheet/cSheetPicture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cAnimatedObject;
class cBody;
class cFileSystem;
class cInterpreter;
class cLayer;
class cRectangle;
class cRenderer;
class cSceneLayer;
class cTexture;

// Models are drawn by a scene layer as the game draws them (their own materials, a directional light
// and ambient), textures by a flat layer on a blended rectangle; both draw into one render-target
// texture that is read back after every frame. The camera frames the model's rest pose, so pieces
// from a few units (a spike) to a terrain chunk of 200 fill the cell alike. Every line the engine
// logs once the stage is open is counted and echoed to standard error: a model that loads cleanly logs
// nothing. The device's start-up report is only shown when the start fails.
class cModelStage : public cConsoleHost
{
public:
    cModelStage();
    ~cModelStage() override;

    // Starts the console, interpreter, file system (Data/ below baseFolder) and the renderer; false
    // with the reason when there is no OpenGL 3.3 device.
    bool Open(const std::string& baseFolder, int cellSize, std::string& error);

    // The tint the game gives the bugs of side 1 (the side that plays from the second hive).
    static constexpr uint32_t kSideOneTint = 0xFFFF7060;

    // Loads "Models/" + name at the scale the game gives it, its pure white vertices taking the tint
    // (0xFFFFFFFF: unchanged), and frames the camera on its rest pose; false when it cannot be loaded.
    bool ShowModel(const std::string& name, uint32_t tint = 0xFFFFFFFF);
    // Loads an animation of the shown model into a slot; its length in seconds, 0 when it cannot.
    float LoadAnimation(const std::string& name, int slot);
    // The shown model seen from turn degrees around it (0 from its front, 90 from its side),
    // posed time seconds into the slot's animation, or at rest for slot -1. Rest poses must be drawn
    // before any animation plays: a node keeps the last pose it was given.
    cSheetPicture::Cell DrawModel(float turnDegrees, int slot, float time);
    // The texture across the cell (keeping its aspect) as it is stored: the first row at the top.
    cSheetPicture::Cell DrawTexture(const std::string& name);
    // Runs a script (a name below Data/ without ".qsc", as "run" takes it) that spawns scenes, lets
    // them play for the seconds and draws them into a square picture of the given size, as a screen of
    // that shape would show them. The scenes stay hidden afterwards; drawing the same script again shows
    // its scenes again rather than running it twice.
    cSheetPicture::Cell DrawScript(const std::string& scriptName, int pixels, float seconds);

    // A picture laid flat as the interface lays one: its texture, upright, blended by its alpha and
    // tinted by colour, over the box (x, y, width, height) in units (y down), showing the part of the
    // texture that uv gives as cSprite::SetUVRect takes it (the whole picture by default).
    struct Sprite
    {
        std::string texture;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        uint32_t colour = 0xFFFFFFFF;
        float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    };
    // The sprites, in order, over a transparent square picture of the given pixels that spans units
    // across and down. Textures that cannot be loaded are named in missing and left out.
    cSheetPicture::Cell DrawSprites(const std::vector<Sprite>& sprites, int pixels, float units,
                                    std::vector<std::string>& missing);
    // The scene of a review script as DrawScript draws it, with the sprites laid over it.
    cSheetPicture::Cell DrawSpritesOverScript(const std::string& scriptName, float seconds,
                                              const std::vector<Sprite>& sprites, int pixels, float units,
                                              std::vector<std::string>& missing);

    // How far above the horizon the camera looks down on a model, in degrees (25 unless set).
    void SetElevation(float degrees) { elevationDegrees = degrees; }

    // The scale the game loads a model at: bugs and the held spikes 1.5, the flowers as they grow.
    static float GameScale(const std::string& modelName);
    int GetCellSize() const { return size; }
    // Lines the engine logged since Open.
    int GetMessageCount() const { return messages; }

    // cConsoleHost
    void OnLinePrinted(const cString& composedLine) override;

private:
    cSheetPicture::Cell DrawFrame(float elapsed);
    cTexture* Target(const std::string& name, int pixels);
    std::vector<cLayer*> RunScript(const std::string& scriptName, cTexture* picture);
    cLayer* SpriteLayer(const std::vector<Sprite>& sprites, float units, cTexture* picture,
                        std::vector<std::string>& missing);
    void RemoveSpriteLayer(cLayer* layer);
    cSheetPicture::Cell ReadBack(cTexture& texture, int pixels);
    void AimCamera(float turnDegrees);
    void ClearModel();
    void ClearTexture();

    cConsole console;
    cModule root;
    cInterpreter* interpreter = nullptr;
    cFileSystem* fileSystem = nullptr;
    cManualClock clock;
    cSdlWindowSystem windows;
    cGLGraphicsSystem graphics;
    std::unique_ptr<cRenderer> renderer;
    cTexture* target = nullptr;
    cSceneLayer* scene = nullptr;
    cLayer* flat = nullptr;
    cAnimatedObject* model = nullptr;
    std::string modelName;
    cBody* textureBody = nullptr;
    cVector centre;
    float radius = 1.0f;
    float elevationDegrees = 25.0f;
    int size = 0;
    int messages = 0;
    bool opened = false;
    std::string startReport;
    bool sceneGeneratorRegistered = false;
    std::map<std::string, std::vector<cLayer*>> scripts; // the scenes each script has spawned
};
