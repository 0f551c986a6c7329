// cInterpreter: module paths, command lookup and dispatch, the system commands, files and texts.
#include "script/cInterpreter.h"

#include "base/NumberFormat.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "script/cFileSystem.h"
#include "script/cTokenizer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
// These ids are what RegisterSystemCommands stores under SYSTEM and what ExecuteSystem switches
// on; several words, such as "lc" and "listcommands", share one id.
enum eSystemCommand
{
    kEnter = 0,
    kExit = 1,
    kTerminate = 2,
    kEcho = 3,
    kRun = 4,
    kListCommands = 5,
    kListModules = 6,
    kRoot = 7,
    kRunIfExists = 8,
    kListProperties = 9,
    kSetProperty = 10,
    kPrintProperty = 11,
};

enum eInterpreterCommand
{
    // The id of the interpreter's own "char" command, which OnCommand handles.
    kChar = 0,
};

// Call records are reused line after line; each thread keeps its own, one per nesting level.
struct CallPool
{
    ~CallPool()
    {
        for (cCommand* call : free)
            delete call;
    }
    // Records are reused last in, first out; a new one is allocated only when none are free.
    cCommand* Take()
    {
        if (free.Count() == 0)
            return QNEW cCommand;
        cCommand* call = free[free.Count() - 1];
        free.Remove(-1);
        return call;
    }
    void Give(cCommand* call) { free.Add(call); }
    cArray<cCommand*> free;
};

// Each thread has its own pool, and each nested Execute takes its own record, so an outer call's
// record is never handed to an inner line.
thread_local CallPool callPool;

// Recent command lookups by class word and command word. An entry is good while the registry
// has not changed since (the generation counts registrations and interpreters).
struct CommandCacheEntry
{
    const cCommand* command = nullptr;
    uint32_t generation = 0;
    cString ownerClass;
    cString word;
};
constexpr int kCommandCacheSize = 64;
thread_local CommandCacheEntry commandCache[kCommandCacheSize];
// The counter starts at 1 while cache entries start at generation 0, so a never-filled entry
// cannot match.
std::atomic<uint32_t> registryGeneration{1};

int CommandCacheSlot(const cString& ownerClass, const cString& word)
{
    // The hash mixes both lengths, every byte of the word and the first and last byte of the
    // class. Entries that collide overwrite each other, but a lookup compares both strings, so a
    // collision only costs a miss.
    uint32_t h = uint32_t(word.Length()) * 31u + uint32_t(ownerClass.Length());
    for (int i = 0; i < word.Length(); ++i)
        h = h * 31u + uint8_t(word[i]);
    if (ownerClass.Length() > 0)
        h = h * 31u + uint8_t(ownerClass[0]) + uint8_t(ownerClass.Last()) * 7u;
    return int(h % kCommandCacheSize);
}
// Whether a class has commands, by class word, valid while the generation holds.
struct ClassCacheEntry
{
    uint32_t generation = 0;
    bool hasCommands = false;
    cString ownerClass;
};
constexpr int kClassCacheSize = 32;
thread_local ClassCacheEntry classCache[kClassCacheSize];

int ClassCacheSlot(const cString& ownerClass)
{
    uint32_t h = uint32_t(ownerClass.Length());
    for (int i = 0; i < ownerClass.Length(); ++i)
        h = h * 31u + uint8_t(ownerClass[i]);
    return int(h % kClassCacheSize);
}
// LookUpCommand and FindConstantRecord both overwrite scratchKey; ResolveComponent overwrites
// scratchName.
thread_local cString scratchKey;
thread_local cString scratchName;

void PrintPlain(const cString& text)
{
    ConsolePrint(text, 0);
}

bool StartsWith(const cString& text, const cString& prefix)
{
    return text.Length() >= prefix.Length() && std::memcmp(text.Text(), prefix.Text(), size_t(prefix.Length())) == 0;
}
} // namespace

cInterpreter::cInterpreter()
{
    name = "Interpreter";
    className = "INTERPRETER";
    current_ = this;
    // The generation is bumped so that cache entries filled for an earlier interpreter on this
    // thread no longer match.
    registryGeneration.fetch_add(1, std::memory_order_relaxed);
    RegisterSystemCommands();
    if (!HasClassCommands(className))
        AddCommand(this, kChar, "char 0020 32");
    Log("Initialized.");
}

cInterpreter::~cInterpreter()
{
    // Members still in a group forget it before the group goes.
    for (int i = 0; i < groupRegistry.Count(); ++i)
    {
        cGroup* group = groupRegistry.At(i);
        while (group->members.Count() > 0)
        {
            cModule* member = group->members.At(0);
            group->members.Remove(member);
            member->groups.Remove(group);
        }
    }
    groupRegistry.ClearAndDelete();
    commands.ClearAndDelete();
    constants.ClearAndDelete();
    texts.ClearAndDelete();
    characters.ClearAndDelete();
    // Cached pointers may point into the commands just deleted. Bumping the generation after
    // clearing makes sure no cache entry can return them again.
    registryGeneration.fetch_add(1, std::memory_order_relaxed);
    if (current_ == this)
        current_ = nullptr;
}

void cInterpreter::RegisterSystemCommands()
{
    // Each alias is a separate registered record with the same id. The "null" and "0" in a
    // template are the defaults Execute copies into a call that gives fewer arguments.
    AddSystemCommand(kEnter, "enter null");
    AddSystemCommand(kEnter, "> null");
    AddSystemCommand(kExit, "exit");
    AddSystemCommand(kExit, "<");
    AddSystemCommand(kTerminate, "terminate");
    AddSystemCommand(kEcho, "echo null");
    AddSystemCommand(kRun, "run null");
    AddSystemCommand(kListCommands, "listcommands 0");
    AddSystemCommand(kListCommands, "lc 0");
    AddSystemCommand(kListModules, "listmodules 0");
    AddSystemCommand(kListModules, "lm 0");
    AddSystemCommand(kRoot, "root");
    AddSystemCommand(kRunIfExists, "runifexists null");
    AddSystemCommand(kListProperties, "listproperties");
    AddSystemCommand(kListProperties, "lp");
    AddSystemCommand(kSetProperty, "setproperty null 0");
    AddSystemCommand(kSetProperty, "sp null 0");
    AddSystemCommand(kPrintProperty, "printproperty null");
    AddSystemCommand(kPrintProperty, "pp null");
}

// ---- Registries ----

bool cInterpreter::Register(const cString& owner, bool isSystem, int id, const char* commandTemplate)
{
    cCommand* command = QNEW cCommand;
    // The template's first word becomes the command word, and the key is "OWNER/word".
    command->Parse(commandTemplate, int(std::strlen(commandTemplate)));
    command->owner = owner;
    command->isSystem = isSystem;
    command->id = id;
    command->name = owner + "/" + command->word;
    if (commands.Find(command->name))
    {
        // A duplicate key keeps the first registration and discards the new one. Only a successful
        // insert invalidates the caches.
        delete command;
        return false;
    }
    commands.Insert(command);
    registryGeneration.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void cInterpreter::AddCommand(cModule* module, int id, const char* commandTemplate)
{
    if (!module || !commandTemplate)
        return;
    if (!Register(module->className, false, id, commandTemplate))
        Log(cString("Cannot add Command '") + commandTemplate + "'. Name already exists.", 3);
}

void cInterpreter::AddSystemCommand(int id, const char* commandTemplate)
{
    if (!commandTemplate)
        return;
    if (!Register("SYSTEM", true, id, commandTemplate))
        Log(cString("Cannot add System Command '") + commandTemplate + "'. Name already exists.", 3);
}

void cInterpreter::AddConstant(cModule* module, int value, const char* constantName)
{
    if (!module || !constantName)
        return;
    const cString key = module->className + "/" + constantName;
    if (constants.Find(key))
    {
        Log(cString("Cannot add Constant '") + constantName + "'. Name already exists.", 2);
        return;
    }
    cCommand* constant = QNEW cCommand;
    constant->name = key;
    constant->owner = module->className;
    constant->word = constantName;
    constant->id = value;
    constants.Insert(constant);
    if (!HasClassConstants(module->className))
        constantClasses.push_back(module->className);
}

bool cInterpreter::HasClassConstants(const cString& ownerClass) const
{
    for (const cString& owner : constantClasses)
    {
        if (owner == ownerClass)
            return true;
    }
    return false;
}

// Keys are "OWNER/word", so the commands of one class stand together in name order.
bool cInterpreter::HasClassCommands(const cString& ownerClass) const
{
    // Every module's constructor asks: the answer stays with the class until the registry changes.
    ClassCacheEntry& cached = classCache[ClassCacheSlot(ownerClass)];
    const uint32_t generation = registryGeneration.load(std::memory_order_relaxed);
    // The same entry answers repeated calls for one class until any registration or interpreter
    // change moves the generation on.
    if (cached.generation == generation && cached.ownerClass == ownerClass)
        return cached.hasCommands;
    const cString prefix = ownerClass + "/";
    const int index = commands.IndexOf(prefix);
    // The entry at the found index is accepted only within the registry and only when its name
    // begins with "OWNER/", since a neighbouring class may stand there.
    const bool has = index >= 0 && index < commands.Count() && StartsWith(commands.At(index)->name, prefix);
    cached.generation = generation;
    cached.ownerClass = ownerClass;
    cached.hasCommands = has;
    return has;
}

const cCommand* cInterpreter::FindConstantRecord(const cString& ownerClass, const cString& text) const
{
    if (constants.Count() == 0)
        return nullptr;
    // Every argument of a call to a class with constants is looked up: the key is put together on
    // the stack when it fits.
    char key[128];
    const int ownerLength = ownerClass.Length();
    const int length = ownerLength + 1 + text.Length();
    // "CAMERA" plus "/" plus "fov" is 10 bytes and is built on the stack. Only keys longer than
    // 128 bytes go through scratchKey.
    if (length > int(sizeof key))
    {
        scratchKey = ownerClass;
        scratchKey += "/";
        scratchKey += text;
        return constants.Find(scratchKey);
    }
    std::memcpy(key, ownerClass.Text(), size_t(ownerLength));
    key[ownerLength] = '/';
    std::memcpy(key + ownerLength + 1, text.Text(), size_t(text.Length()));
    // The length is passed with the key, so the stack buffer needs no terminator.
    return constants.Find(key, length);
}

int cInterpreter::FindConstant(const cString& text, const cModule* module) const
{
    const cCommand* constant = module ? FindConstantRecord(module->className, text) : nullptr;
    // -1 stands for both "no module" and "no such constant", so a constant with the value -1
    // cannot be told apart.
    return constant ? constant->id : -1;
}

cGroup* cInterpreter::GetGroup(const cString& groupName)
{
    if (cGroup* group = groupRegistry.Find(groupName))
        return group;
    // A group is created on first request, so GetGroup never returns null.
    cGroup* group = QNEW cGroup(groupName);
    groupRegistry.Insert(group);
    return group;
}

cGroup* cInterpreter::GetGroup(const char* groupName)
{
    // The const char* overload tries the lookup without building a cString first.
    if (cGroup* group = groupRegistry.Find(groupName))
        return group;
    return GetGroup(cString(groupName));
}

cModule* cInterpreter::GetRootModule()
{
    // GetRoot is consulted only while no root module is set.
    return root ? root : GetRoot();
}

void cInterpreter::ForgetModule(const cModule* module)
{
    if (currentModule == module)
        currentModule = nullptr;
    // Remembered entries are nulled rather than removed. The stack keeps its depth, so the pops in
    // Execute and RunFile still line up.
    for (cModule*& remembered : rememberedModules)
    {
        if (remembered == module)
            remembered = nullptr;
    }
    if (root == module)
        root = nullptr;
}

// ---- Execution ----

const cCommand* cInterpreter::FindCommand(const cString& ownerClass, const cString& word) const
{
    CommandCacheEntry& cached = commandCache[CommandCacheSlot(ownerClass, word)];
    const uint32_t generation = registryGeneration.load(std::memory_order_relaxed);
    // Misses are cached too, so an unknown word costs one registry search per generation.
    if (cached.generation == generation && cached.word == word && cached.ownerClass == ownerClass)
        return cached.command;
    const cCommand* found = LookUpCommand(ownerClass, word);
    cached.command = found;
    cached.generation = generation;
    cached.ownerClass = ownerClass;
    cached.word = word;
    return found;
}

const cCommand* cInterpreter::LookUpCommand(const cString& ownerClass, const cString& word) const
{
    scratchKey = ownerClass;
    scratchKey += "/";
    scratchKey += word;
    // The class's own key is tried first, so a class command shadows a system command with the
    // same word.
    if (const cCommand* command = commands.Find(scratchKey))
        return command;
    scratchKey = "SYSTEM/";
    scratchKey += word;
    return commands.Find(scratchKey);
}

cModule* cInterpreter::ResolveComponent(const char* text, int length, cModule* target, cModule* module)
{
    if (length == 1 && text[0] == '*')
        return GetRootModule();
    // A relative component resolves from the previous component, then the module passed to
    // Execute, then the current module, then the root.
    cModule* from = target ? target : module ? module : currentModule ? currentModule : GetRootModule();
    if (length == 2 && text[0] == '.' && text[1] == '.')
    {
        if (!from || !from->parent)
        {
            Log("Parent module not found.", 2);
            return nullptr;
        }
        return from->parent;
    }
    scratchName.Assign(text, length);
    cModule* child = from ? from->FindChild(scratchName) : nullptr;
    if (!child)
        Log("Submodule '" + scratchName + "' not found.", 2);
    return child;
}

bool cInterpreter::Execute(const cString& line, cModule* module)
{
    return Execute(line.Text(), line.Length(), module);
}

bool cInterpreter::Execute(const char* line, int length, cModule* module)
{
    if (!line || length <= 0)
        return false;
    // Until the first line runs there is no current module; it starts at the root.
    if (!currentModule)
        currentModule = GetRootModule();
    const char* end = line + length;
    const char* wordStart = line;
    // The first word runs from the first non-blank to the next space or tab; its separators mark
    // the module path.
    while (wordStart < end && (*wordStart == ' ' || *wordStart == '\t'))
        ++wordStart;
    const char* wordEnd = wordStart;
    while (wordEnd < end && *wordEnd != ' ' && *wordEnd != '\t')
        ++wordEnd;

    // The first word may start with a module path: components up to its last separator.
    cModule* target = nullptr;
    const char* componentStart = wordStart;
    // For "camera/lens/zoom 2", "camera" resolves from the current module, "lens" from camera, and
    // the command word is "zoom". Empty components, as in "a//b", are skipped, and one that does
    // not resolve ends the line.
    for (const char* at = wordStart; at < wordEnd; ++at)
    {
        if (*at != '/' && *at != '\\')
            continue;
        if (at > componentStart)
        {
            target = ResolveComponent(componentStart, int(at - componentStart), target, module);
            if (!target)
                return false;
        }
        componentStart = at + 1;
    }

    // The switch lasts only for this line. Enter, exit or root run on a switched line are undone
    // by the pop below.
    const bool switched = target || module;
    if (switched)
    {
        rememberedModules.Add(currentModule);
        currentModule = target ? target : module;
    }

    bool terminate = false;
    cCommand* call = callPool.Take();
    // Everything after the last separator is parsed, so the command word and all its arguments
    // come from there.
    call->Parse(componentStart, int(end - componentStart));
    if (call->word != "<NULL>")
    {
        cModule* addressed = currentModule;
        const cCommand* registered = addressed ? FindCommand(addressed->className, call->word) : nullptr;
        if (!registered)
        {
            Log("Command '" + call->word + "' is not available in module '" + GetCurrentName() + "' [" +
                    GetCurrentClassName() + "].",
                2);
        }
        else
        {
            call->id = registered->id;
            call->owner = registered->owner;
            call->isSystem = registered->isSystem;
            for (int i = call->ArgumentCount(); i < registered->ArgumentCount(); ++i)
            {
                const CommandArgument& fallback = registered->Argument(i);
                CommandArgument& argument = call->AddArgument();
                argument.text = fallback.text;
                argument.SetNumber(fallback.value, fallback.bits);
            }
            if (constants.Count() > 0 && HasClassConstants(addressed->className))
            {
                for (int i = 0; i < call->ArgumentCount(); ++i)
                {
                    CommandArgument& argument = call->ArgumentAt(i);
                    // An argument naming a constant of the addressed class takes the constant's id
                    // as both its decimal and its bit reading, while its text is kept.
                    if (const cCommand* constant = FindConstantRecord(addressed->className, argument.text))
                        argument.SetNumber(float(constant->id), uint32_t(constant->id));
                }
            }
            if (call->isSystem)
                terminate = ExecuteSystem(*call);
            else
                addressed->OnCommand(*call);
        }
    }
    // The record goes back to the pool before the module stack is popped, on found and unknown
    // commands alike.
    callPool.Give(call);

    if (switched)
    {
        currentModule = rememberedModules[rememberedModules.Count() - 1];
        rememberedModules.Remove(-1);
    }
    return terminate;
}

void cInterpreter::RunText(const char* text, int length)
{
    const char* end = text + length;
    const char* lineStart = text;
    const char* at = text;
    while (at < end)
    {
        const char* carriageReturn = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
        // Lines end only at CR LF, and a lone CR stays inside its line. A final CR with nothing
        // after it leaves the remainder, that CR included, for the last call below.
        if (!carriageReturn || carriageReturn + 1 >= end)
            break;
        if (carriageReturn[1] != '\n')
        {
            at = carriageReturn + 1;
            continue;
        }
        // A terminate stops the rest of this text, not the caller: RunFile ignores the result.
        if (Execute(lineStart, int(carriageReturn - lineStart), nullptr))
            return;
        at = lineStart = carriageReturn + 2;
    }
    if (lineStart < end)
        Execute(lineStart, int(end - lineStart), nullptr);
}

void cInterpreter::RunFile(const cString& fileName, cModule* module)
{
    const cString path = fileName + ".qsc";
    cFileSystem* fileSystem = cFileSystem::Get();
    cFS_File* file = fileSystem ? fileSystem->Open(path) : nullptr;
    if (!file || !fileSystem->Exists(file))
    {
        Log("File '" + path + "' not found.", 2);
        if (file)
            fileSystem->Close(file);
        return;
    }
    if (module)
    {
        // Lines run with this module as the current one unless they enter another; it is popped
        // once the text is done.
        rememberedModules.Add(currentModule);
        currentModule = module;
    }
    RunText(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    if (module)
    {
        currentModule = rememberedModules[rememberedModules.Count() - 1];
        rememberedModules.Remove(-1);
    }
    // Close writes the file back only if it was written to, which running its text does not do
    // here.
    fileSystem->Close(file);
}

// ---- System commands ----

bool cInterpreter::ExecuteSystem(cCommand& call)
{
    const cString& first = call.Argument(0).text;
    switch (call.id)
    {
    case kEnter:
    {
        // Enter and exit move the current module persistently only when the line carried no module
        // path.
        cModule* child = currentModule->FindChild(first);
        if (!child)
        {
            Log("Submodule '" + first + "' not found.", 2);
            return false;
        }
        currentModule = child;
        return false;
    }
    case kExit:
        if (!currentModule->parent)
        {
            Log("Cannot exit from root.", 2);
            return false;
        }
        currentModule = currentModule->parent;
        return false;
    case kTerminate:
        // The only case that returns true; RunText stops at it.
        return true;
    case kEcho:
        PrintPlain(first);
        return false;
    case kRun:
        RunNested(first, false);
        return false;
    case kListCommands:
        ListCommands(first);
        return false;
    case kListModules:
        ListModules();
        return false;
    case kRoot:
        currentModule = GetRootModule();
        return false;
    case kRunIfExists:
        RunNested(first, true);
        return false;
    case kListProperties:
        ListProperties();
        return false;
    case kSetProperty:
        SetPropertyFromCall(call);
        return false;
    case kPrintProperty:
        PrintProperty(first);
        return false;
    default:
        return false;
    }
}

void cInterpreter::RunNested(const cString& fileName, bool onlyIfExists)
{
    ++runDepth;
    // The counter is restored on every path out, so only true nesting counts toward kMaxRunDepth.
    if (runDepth > kMaxRunDepth)
    {
        Log("Cannot run '" + fileName + "'. Maximum file depth exceeded.", 3);
        --runDepth;
        return;
    }
    if (onlyIfExists)
    {
        cFileSystem* fileSystem = cFileSystem::Get();
        // The existence test opens and closes the file; RunFile then opens it a second time to
        // read it.
        cFS_File* file = fileSystem ? fileSystem->Open(fileName + ".qsc") : nullptr;
        const bool exists = file && fileSystem->Exists(file);
        if (file)
            fileSystem->Close(file);
        if (!exists)
        {
            --runDepth;
            return;
        }
    }
    RunFile(fileName, nullptr);
    --runDepth;
}

void cInterpreter::ListCommands(const cString& which)
{
    // "all" lists every registered command, SYSTEM ones included. The default "0" lists the
    // current module's class, and any other text is taken as a class word.
    if (which == "all")
    {
        PrintPlain("All commands:");
        for (int i = 0; i < commands.Count(); ++i)
        {
            const cCommand* command = commands.At(i);
            PrintPlain(" " + command->owner + "/" + command->word);
        }
        return;
    }
    const bool ofCurrent = which == "0";
    const cString ownerClass = ofCurrent ? currentModule->className : which;
    PrintPlain(ofCurrent ? cString("Commands of current module:") : "Commands of '" + which + "':");
    for (int i = 0; i < commands.Count(); ++i)
    {
        const cCommand* command = commands.At(i);
        if (command->owner == ownerClass)
            PrintPlain(" " + command->word);
    }
}

void cInterpreter::ListModules()
{
    PrintPlain("Submodules of current module:");
    for (int i = 0; i < currentModule->children.Count(); ++i)
    {
        const cModule* child = currentModule->children.At(i);
        PrintPlain(" " + child->name + "[" + child->className + "]");
    }
}

cString cInterpreter::FormatValue(cProperty& property)
{
    // A string property shows its text; a numeric property shows each value, each after a space.
    if (property.isString)
        return " " + property.text;
    cString text;
    for (float value : property.values)
    {
        text += " ";
        text += FloatToString(value, 0, 10);
    }
    return text;
}

void cInterpreter::ListProperties()
{
    PrintPlain("Properties of current module:");
    cModule* module = currentModule;
    for (int i = 0; i < module->properties.Count(); ++i)
    {
        cProperty* property = module->properties.At(i);
        // Properties with an id of 0 or more are refreshed from the module before they are shown.
        if (property->id >= 0)
            module->UpdateProperty(*property);
        PrintPlain(property->Label() + FormatValue(*property));
    }
}

void cInterpreter::SetPropertyFromCall(const cCommand& call)
{
    cModule* module = currentModule;
    const cString& propertyName = call.Argument(0).text;
    cProperty* property = module->FindProperty(propertyName);
    if (property && property->isString)
    {
        // A string property takes the second argument's text as it stands.
        module->SetStringProperty(propertyName, call.Argument(1).text);
        return;
    }
    // Argument k sets index k - 1. "sp pos 1 2 3" sets indices 0, 1 and 2, while "sp pos" alone
    // gets the template's default "0" and sets index 0 to 0.
    for (int k = 1; k < call.ArgumentCount(); ++k)
    {
        if (property)
            module->SetProperty(*property, k - 1, call.Argument(k).value);
        else
            module->SetProperty(propertyName, k - 1, call.Argument(k).value);
    }
}

void cInterpreter::PrintProperty(const cString& propertyName)
{
    cModule* module = currentModule;
    cProperty* property = module->FindProperty(propertyName);
    if (!property)
        return;
    if (property->id >= 0)
        module->UpdateProperty(*property);
    PrintPlain(propertyName + FormatValue(*property));
}

// ---- The interpreter's own class command ----

void cInterpreter::OnCommand(cCommand& call)
{
    if (call.id != kChar)
    {
        cModule::OnCommand(call);
        return;
    }
    // With the defaults, "char" stores the code text "0020" with glyph 32.
    characters.Insert(QNEW cChar(call.Argument(0).text, call.Argument(1).IntegerValue()));
}

// ---- Texts ----

void cInterpreter::LoadLanguage()
{
    cFileSystem* fileSystem = cFileSystem::Get();
    // The text file is opened before the tables are cleared. The character script runs with this
    // interpreter as current module, so its "char" lines land here.
    cFS_File* file = fileSystem ? fileSystem->Open("Scripts/lang4.qln") : nullptr;
    texts.ClearAndDelete();
    characters.ClearAndDelete();
    RunFile("Scripts/lang4_chars", this);
    if (!file || !fileSystem->Exists(file))
    {
        Log("File 'Scripts/lang4.qln' not found.", 2);
        if (file)
            fileSystem->Close(file);
        return;
    }
    const int size = file->GetSize();
    // The bytes are copied before Close, which deletes the file object.
    char* contents = static_cast<char*>(TrackedAlloc(size_t(size), ".\\cInterpreter", __LINE__));
    if (size > 0)
        std::memcpy(contents, file->GetData(), size_t(size));
    fileSystem->Close(file);

    // Zero-terminated strings alternate id and text; runs of NULs between them are skipped.
    int at = 0;
    auto nextString = [&](cString& out)
    {
        while (at < size && contents[at] == 0)
            ++at;
        if (at >= size)
            return false;
        const int start = at;
        while (at < size && contents[at] != 0)
            ++at;
        out.Assign(contents + start, at - start);
        return true;
    };
    cString id;
    cString text;
    // Strings pair up as id then text. Bytes "A\0hello\0\0B\0" give A as "hello" and B as an empty
    // text, since text is cleared before each read.
    while (nextString(id))
    {
        text.Clear();
        nextString(text);
        texts.Insert(QNEW cTextData(id, text));
    }
    // The copy is released once every pair has been inserted.
    TrackedFree(contents);
}

cString cInterpreter::GetText(const cString& id)
{
    // An empty id returns an empty text without logging.
    if (id.IsEmpty())
        return cString();
    if (const cTextData* entry = texts.Find(id))
        return entry->text;
    Log("TextID '" + id + "' not found", 0);
    return cString();
}

int cInterpreter::GetGlyph(uint16_t code) const
{
    char digits[8];
    // The code is formatted as four uppercase hexadecimal digits to match the first argument of
    // "char". Space, 0x20, looks up "0020"; a code with no entry gives glyph 0.
    std::snprintf(digits, sizeof digits, "%04X", unsigned(code));
    const cChar* entry = characters.Find(digits);
    return entry ? entry->glyph : 0;
}
