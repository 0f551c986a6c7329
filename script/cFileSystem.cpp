// cFileSystem: opening, loading and writing back files under the three roots.
#include "script/cFileSystem.h"

#include "base/TrackedAllocator.h"
#include "base/cFile.h"
#include "platform/OSPaths.h"
#include "platform/cOSFile.h"

#include <cstring>

cFileSystem::cFileSystem()
{
    name = "FileSystem";
    className = "FILESYSTEM";
    // Get returns the file system constructed last. The destructor clears that pointer only while
    // it still names this object, so destroying an older instance leaves a newer one reachable.
    current = this;
}

// Files are closed from the end of the list. Close removes each one from openFiles, so the loop
// ends once every file has been written back where dirty and then deleted.
cFileSystem::~cFileSystem()
{
    // Files still open are written back so that nothing written is lost.
    while (openFiles.Count() > 0)
        Close(openFiles[openFiles.Count() - 1]);
    if (current == this)
        current = nullptr;
}

void cFileSystem::Initialise()
{
    // Only the first call marks the module initialised and logs; every later call returns at once.
    if (initialised)
        return;
    initialised = true;
    Log("Initialized.");
}

cString cFileSystem::UnderBase(const char* root) const
{
    // With no base folder, "Data" stays relative to the working directory. With a base folder of
    // "tools", it becomes "tools/Data".
    return baseFolder.IsEmpty() ? cString(root) : baseFolder + "/" + root;
}

void cFileSystem::SplitPath(const cString& path, cString& root, cString& nameBelow) const
{
    // Only the single leading marker is stripped: "@save.dat" gives the user data folder and
    // "save.dat".
    if (path.Length() > 0 && path[0] == '@')
    {
        root = UserDataFolder().c_str();
        nameBelow = path.Mid(1);
        return;
    }
    if (path.Length() > 0 && path[0] == '#')
    {
        root = UnderBase("User");
        nameBelow = path.Mid(1);
        return;
    }
    root = UnderBase("Data");
    nameBelow = path;
}

cFS_File* cFileSystem::Open(const cString& path)
{
    cFS_File* file = QNEW cFS_File;
    // The file joins openFiles before its path is checked. A rejected path still returns a
    // registered object without a disk path or data, and it must be closed like any other.
    openFiles.Add(file);
    SplitPath(path, file->root, file->name);
    // A path that climbs out of its root is neither read nor written.
    if (PathClimbs(file->name.Text()))
        return file;
    const cString wanted = file->root + "/" + file->name;
    file->diskPath = ResolvePath(wanted.Text()).c_str();
    Load(*file);
    return file;
}

void cFileSystem::Load(cFS_File& file)
{
    cFile disk;
    // On a failed open, found and exists are left as they were. Only writable is decided, by
    // whether a folder stands at that path.
    if (!disk.Open(file.diskPath))
    {
        // A folder where a file is expected is as good as missing, and cannot be written.
        file.writable = !IsFolder(file.diskPath.Text());
        return;
    }
    file.found = file.exists = true;
    file.writable = !IsReadOnlyFile(file.diskPath.Text());
    const int64_t size = disk.GetSize();
    // A size beyond the 32-bit signed range leaves the file existing but unloaded, with no data
    // buffer.
    if (size < 0 || size > 0x7FFFFFFF)
        return;
    file.data = static_cast<uint8_t*>(TrackedAlloc(size_t(size), ".\\cFS_File", __LINE__));
    // A read that fails part-way (the file shrank meanwhile) leaves zeros, not stray memory, behind
    // what was read.
    if (size > 0)
    {
        const int read = disk.ReadUpTo(file.data, int(size));
        if (read < int(size))
            std::memset(file.data + read, 0, size_t(size) - size_t(read));
    }
    file.size = int32_t(size);
    file.position = 0;
    file.loaded = true;
}

bool cFileSystem::Exists(const cFS_File* file) const
{
    // A loose disk file counts only while looseFilesEnabled is set; an archived file counts either
    // way.
    return file && ((file->exists && looseFilesEnabled) || file->archived);
}

void cFileSystem::Close(cFS_File* file)
{
    if (!file)
        return;
    // Every entry equal to the file is removed. Scanning backwards keeps Remove from shifting an
    // unvisited entry under the index.
    for (int i = openFiles.Count() - 1; i >= 0; --i)
    {
        if (openFiles[i] == file)
            openFiles.Remove(i);
    }
    if (file->dirty)
    {
        // Only a file marked dirty is written, with its whole buffer and size, before the object
        // is deleted.
        cFile::WriteWhole(file->diskPath, file->data, file->size);
        file->dirty = false;
    }
    delete file;
}

cString cFileSystem::DiskPath(const cString& path) const
{
    cString root;
    cString nameBelow;
    SplitPath(path, root, nameBelow);
    if (PathClimbs(nameBelow.Text()))
        return cString();
    return ResolvePath((root + "/" + nameBelow).Text()).c_str();
}

void cFileSystem::ListFiles(const cString& folder, const char* pattern, std::vector<cString>& names) const
{
    // A climbing path yields an empty disk path and adds nothing. Found names are appended to the
    // vector, which is never cleared.
    const cString diskPath = DiskPath(folder);
    if (diskPath.IsEmpty())
        return;
    for (const std::string& found : ::ListFiles(diskPath.Text(), pattern))
        names.push_back(found.c_str());
}

bool cFileSystem::Replace(const cString& path, const void* bytes, int count)
{
    const cString diskPath = DiskPath(path);
    if (diskPath.IsEmpty() || count < 0)
        return false;
    const bool written =
        cOSFile::ReplaceFile(diskPath.Text(), bytes, size_t(count)) == cOSFile::eReplaceResult::Written;
    // The path cache is forgotten after every attempt, successful or not, so later resolutions see
    // the disk as it now is.
    ForgetPathCache();
    return written;
}

bool cFileSystem::Delete(const cString& path)
{
    const cString diskPath = DiskPath(path);
    if (diskPath.IsEmpty())
        return false;
    const bool deleted = DeleteFile(diskPath.Text());
    ForgetPathCache();
    return deleted;
}

cString cFileSystem::GetFullPath(const cFS_File* file) const
{
    // This joins the logical root and name, not the resolved disk path. A file refused for
    // climbing still gets a full path here.
    return file ? file->root + "/" + file->name : cString();
}
