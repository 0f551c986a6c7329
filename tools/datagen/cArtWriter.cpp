// cArtWriter: makes the world's art: the bugs and props as models with animations, and their textures.
#include "tools/datagen/cArtWriter.h"

#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cInsectAnimator.h"
#include "tools/datagen/cInsectBuilder.h"
#include "tools/datagen/cModelWriter.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cPropBuilder.h"
#include "tools/datagen/cTexturePainter.h"
#include "tools/datagen/cTextureWriter.h"

#include <cmath>

namespace
{
bool AddInsects(const std::string& path, cArtWriter::Art& art, std::string& error)
{
    cBlockFile file;
    if (!file.Load(path))
    {
        error = file.GetError();
        return false;
    }
    for (const cBlockFile::Block& block : file.GetBlocks())
    {
        // Parse only accepts '[name]' with at least one character inside the brackets, so front()
        // always has a character to read.
        if (block.name.front() == '_')
            continue; // a template for `like`
        cInsectRig rig;
        // The first faulty rig ends the whole load, with its message in error.
        if (!rig.Read(file, block, error))
            return false;
        cInsectSkeleton skeleton;
        cBuiltModel model = cInsectBuilder::Build(rig, skeleton);
        // Animate runs after Build and takes the model Build returned along with the skeleton that
        // was passed to Build.
        cInsectAnimator::Animate(rig, skeleton, model);
        art.models.push_back(std::move(model));
        art.textures.push_back({cInsectBuilder::ShellTexture(rig.name), cTexturePainter::Shell(rig)});
    }
    return true;
}

bool AddProps(const std::string& path, cArtWriter::Art& art, std::string& error)
{
    cBlockFile file;
    if (!file.Load(path))
    {
        error = file.GetError();
        return false;
    }
    for (const cBlockFile::Block& block : file.GetBlocks())
    {
        // A terrain block is the ground's shape; each world cuts its own ground from it (cWorldWriter).
        if (cBlockReader(file, block).Words("kind") == std::vector<std::string>{"terrain"})
            continue;
        cBuiltModel model;
        if (!cPropBuilder::Build(file, block, model, error))
            return false;
        art.models.push_back(std::move(model));
    }
    return true;
}

void AddTextures(cArtWriter::Art& art)
{
    // Material textures are stored under their first name only. Fixed ones are stored under every
    // name they carry, each name getting its own copy of the same image, turned upside down first
    // when its rows run bottom first.
    for (cTexturePainter::Named& named : cTexturePainter::Materials())
        art.textures.push_back({named.names[0], named.image});
    for (const cTexturePainter::Named& named : cTexturePainter::Fixed())
    {
        const cImage stored = named.bottomRowFirst ? cTexturePainter::Flipped(named.image) : named.image;
        for (const std::string& name : named.names)
            art.textures.push_back({name, stored});
    }
}
} // namespace

bool cArtWriter::Build(const std::string& sourceFolder, Art& art, std::string& error)
{
    // Clearing art first means a reused Art never keeps models from an earlier call, even when
    // this call fails.
    art = Art();
    // The || stops at the first failure, so props.txt is not read when insects.txt fails. Insects
    // come before props in art.models.
    if (!AddInsects(sourceFolder + "/insects.txt", art, error) ||
        !AddProps(sourceFolder + "/props.txt", art, error))
        return false;
    AddTextures(art);
    // Models are checked only after all are built, and a fault is prefixed with the model's name,
    // as in 'ant: ...'.
    for (const cBuiltModel& model : art.models)
    {
        if (!cModelWriter::Check(model, error))
        {
            error = model.name + ": " + error;
            return false;
        }
    }
    return true;
}

bool cArtWriter::Write(cOutputFolder& output)
{
    Art art;
    std::string problem;
    if (!Build(folder, art, problem))
        return Fail(problem);
    // art is local, so each model is moved into its writer. Writing stops at the first model or
    // texture that fails.
    for (cBuiltModel& model : art.models)
    {
        cModelWriter writer(std::move(model));
        if (!writer.Write(output))
            return Fail(writer.Describe() + ": " + writer.GetError());
    }
    for (const Texture& texture : art.textures)
    {
        if (!output.WriteFile(cTextureWriter::FileName(texture.name), cTextureWriter::Encode(texture.image)))
            return Fail(output.GetError());
    }
    return true;
}
