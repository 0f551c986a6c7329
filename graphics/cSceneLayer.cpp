// cSceneLayer: the scene's commands, its camera and light, and the models it owns.
#include "graphics/cSceneLayer.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cGenerator.h"
#include "graphics/cRenderer.h"
#include "platform/video/RenderTypes.h"

namespace
{
// One entry of the scene's command table: the id OnCommand switches on and the template whose
// first word is the script command.
struct SceneCommand
{
    cSceneLayer::eCommand id;
    const char* text;
};

// Each template's word is the script command, the rest its default arguments.
constexpr SceneCommand kSceneCommands[] = {
    {cSceneLayer::kCommandCamera, "Camera 0.0f -10.0f -5.0f 0.0f 0.0f 0.0f"},
    {cSceneLayer::kCommandLight, "Light 0.5f 0.5f 1.0f FFFFFFFF"},
    {cSceneLayer::kCommandModel, "Model null 1.0f 0.0f 0.0f 0.0f"},
    {cSceneLayer::kCommandAnimation, "Animation null null 0 1"},
    {cSceneLayer::kCommandPlay, "Play null 0 0.0f"},
    {cSceneLayer::kCommandReport, "Report"},
    {cSceneLayer::kCommandClear, "Clear"},
    {cSceneLayer::kCommandClearColour, "ClearColour 0"},
    {cSceneLayer::kCommandLinearFog, "LinearFog 0.0f 1000.0f FFFFFFFF"},
};

// The prototype the resource manager spawns scenes from under the class word "SCENE"; each Spawn
// makes a new layer named for the instance and hands it back.
class cSceneGenerator : public cGenerator
{
public:
    cSceneGenerator() : cGenerator("SCENE") {}
    cModule* Spawn(const cString& instanceName) override
    {
        cSceneLayer* scene = QNEW cSceneLayer;
        scene->SetName(instanceName);
        return scene;
    }
};

// Reads three consecutive argument values as x, y, z starting at first; for Camera, first 0 gives
// the eye from arguments 0 to 2 and first 3 the target from arguments 3 to 5.
cVector VectorArguments(const cCommand& call, int first)
{
    return {call.Argument(first).value, call.Argument(first + 1).value, call.Argument(first + 2).value};
}

// Splits an ARGB word into red, green, blue and alpha from 0 to 1; 0xFF404040 gives 64 / 255,
// about 0.25, for each colour and 1.0 alpha.
ColourValue ColourOf(uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
}
} // namespace

cSceneLayer::cSceneLayer()
{
    name = "Scene";
    className = "SCENE";
    sortKey = kSortKey;
    // The templates are added only while the class has no commands, so a second scene does not add
    // them again.
    if (!HasClassCommands())
    {
        for (const SceneCommand& command : kSceneCommands)
            AddCommand(command.id, command.text);
    }
    EnableUpdating();
    // The layer lists itself as its only light source, so the light comes from its own GetLight.
    lightList.Add(this);
    SetLights(&lightList);
    // Matches the Camera template's defaults: eye at (0, -10, -5), looking at the origin.
    LookAt({0.0f, -10.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    if (cRenderer* renderer = cRenderer::Get())
        renderer->AddLayer(this);
}

cSceneLayer::~cSceneLayer()
{
    // Without a renderer the layer was never added, so there is nothing to remove.
    if (cRenderer* renderer = cRenderer::Get())
        renderer->RemoveLayer(this);
    Clear();
}

cGenerator* cSceneLayer::CreateGenerator()
{
    return QNEW cSceneGenerator;
}

void cSceneLayer::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandCamera:
        LookAt(VectorArguments(call, 0), VectorArguments(call, 3));
        return;
    case kCommandLight:
        // Direction from arguments 0 to 2, colour from the raw bits of argument 3, so the
        // hexadecimal word keeps its value.
        SetLight(VectorArguments(call, 0), call.Argument(3).bits);
        return;
    case kCommandModel:
        // A model that fails to load leaves the scene unchanged; the result is not used here.
        AddModel(call.Argument(0).text, call.Argument(1).value, VectorArguments(call, 2));
        return;
    case kCommandAnimation:
        // A missing model is already logged by FindModel, and the command then does nothing; a
        // nonzero fourth argument asks for looping.
        if (cAnimatedObject* model = FindModel(call.Argument(0).text))
            model->LoadAnimation(call.Argument(1).text, call.Argument(2).IntegerValue(),
                                 call.Argument(3).IntegerValue() != 0);
        return;
    case kCommandPlay:
        if (cAnimatedObject* model = FindModel(call.Argument(0).text))
            model->PlayAnimation(call.Argument(1).IntegerValue(), call.Argument(2).value);
        return;
    case kCommandReport:
        Report();
        return;
    case kCommandClear:
        Clear();
        return;
    // A sky behind the models and a haze that fades the far ground into it.
    case kCommandClearColour:
        SetClearColour(call.Argument(0).bits);
        return;
    case kCommandLinearFog:
        SetLinearFog(call.Argument(0).value, call.Argument(1).value, call.Argument(2).bits);
        return;
    default:
        // Ids outside this enum go to the base layer.
        cLayer::OnCommand(call);
    }
}

void cSceneLayer::SetLight(const cVector& direction, uint32_t colour)
{
    // A zero vector has no direction to normalise in GetLight, so it is replaced by the default
    // (0.5, 0.5, 1).
    lightDirection = direction.IsZero() ? cVector(0.5f, 0.5f, 1.0f) : direction;
    lightColour = colour;
}

void cSceneLayer::GetLight(RenderLight& light) const
{
    light.type = LightType::Directional;
    light.direction = lightDirection.Normalised();
    light.diffuse = ColourOf(lightColour);
    // The ambient is a fixed dark grey of about 0.25 per colour, whatever light is set.
    light.ambient = ColourOf(0xFF404040);
}

cAnimatedObject* cSceneLayer::AddModel(const cString& modelName, float scale, const cVector& position)
{
    cAnimatedObject* model = QNEW cAnimatedObject;
    // On failure the model is deleted here, so the scene keeps no half-loaded model.
    if (!model->LoadModel(modelName, scale, cAnimatedObject::kNoTint))
    {
        delete model;
        return nullptr;
    }
    model->SetPosition(position);
    // The model is kept in both lists: models for FindModel, Report and Clear, and the layer's
    // bodies for drawing. Clear undoes both.
    models.Add(model);
    AddBody(model);
    return model;
}

cAnimatedObject* cSceneLayer::FindModel(const cString& modelName) const
{
    // Names are compared in the form ObjectName gives, not as the raw file name; the first match
    // wins.
    const cString dotted = cAnimatedObject::ObjectName(modelName);
    for (cAnimatedObject* model : models)
    {
        if (model->name == dotted)
            return model;
    }
    Log("Cannot find model '" + modelName + "'.", kLogProblem);
    return nullptr;
}

void cSceneLayer::Report() const
{
    for (const cAnimatedObject* model : models)
    {
        Log(cString::Format("'%s': animation %d, time %.2f, loops %d.", model->name.Text(),
                            model->GetCurrentAnimation(), double(model->GetAnimationTime()),
                            model->GetLoopsDone()));
    }
}

void cSceneLayer::Clear()
{
    for (cAnimatedObject* model : models)
    {
        // The body is removed before the delete, so the layer holds no pointer to a freed model.
        RemoveBody(model);
        delete model;
    }
    models.Clear();
}
