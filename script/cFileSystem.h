// cFileSystem: the module through which all file access goes; maps logical paths to the Data, User and user-data roots.
#pragma once

#include "base/cArray.h"
#include "script/cFS_File.h"
#include "script/cModule.h"

#include <vector>

class cFileSystem : public cModule
{
public:
    cFileSystem();
    ~cFileSystem() override;

    static cFileSystem* Get() { return current; }

    // Logs "Initialized." the first time.
    void Initialise();
    void Shutdown() { shutDown = true; }

    // Always returns a new file object, loaded when the disk file exists. Pair it with Close.
    // "@name" lies in the user's data folder, "#name" under User/, anything else under Data/.
    cFS_File* Open(const cString& path);
    bool Exists(const cFS_File* file) const;
    // Writes the file back when it was written to, then deletes it.
    void Close(cFS_File* file);
    cString GetFullPath(const cFS_File* file) const;
    // Replaces the file a logical path names with the bytes. Unlike writing through Close, a failure
    // (a read-only folder, a full disk) shows no box: it returns false and the old file stays.
    bool Replace(const cString& path, const void* bytes, int count);
    // Deletes the file a logical path names; false when it cannot.
    bool Delete(const cString& path);
    // The names of the files in a logical folder that match a wildcard pattern, sorted by name.
    void ListFiles(const cString& folder, const char* pattern, std::vector<cString>& names) const;

    // The root folder a logical path lies in and the name below it.
    void SplitPath(const cString& path, cString& root, cString& nameBelow) const;

    // The folder that holds the Data and User roots; empty (the default) is the working directory.
    // Harnesses and tools give a folder of their own here rather than moving the whole process.
    void SetBaseFolder(const cString& folder) { baseFolder = folder; }

    int OpenFileCount() const { return openFiles.Count(); }

    cArray<cFS_File*> openFiles;
    bool looseFilesEnabled = true;
    bool initialised = false;
    bool shutDown = false;

private:
    static inline cFileSystem* current = nullptr;
    cString baseFolder;
    cString UnderBase(const char* root) const;
    // The disk path of a logical path; empty for a path that climbs out of its root.
    cString DiskPath(const cString& path) const;
    void Load(cFS_File& file);
};
