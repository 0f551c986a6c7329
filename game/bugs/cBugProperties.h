// cBugProperties: the tables of a bug's class numbers and saved state, and their reading and writing.
#pragma once

class cProperty;
class ceBug;

// The class numbers (what a class script sets) and the saved state (what a saved world restores) are
// plain fields of the bug, each tied to its property by a table. The texts ("Model", the animations,
// the materials, the sounds) live in their properties; the bug applies them.
class cBugProperties
{
public:
    // Registers every property of the bug: numbers, texts, hit frames, saved state.
    static void Register(ceBug& bug);
    // Copies a field into its property; false for a property not in the tables.
    static bool Update(ceBug& bug, cProperty& property);
    // Copies a property into its field; false for a property not in the tables.
    static bool Commit(ceBug& bug, cProperty& property);

private:
    struct NumberField;
    struct SavedField;
    static const NumberField kNumbers[];
    static const SavedField kSaved[];
    static const int kNumberCount;
    static const int kSavedCount;

    static bool UpdateSaved(ceBug& bug, cProperty& property);
    static bool CommitSaved(ceBug& bug, cProperty& property);
};
