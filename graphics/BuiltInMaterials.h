// BuiltInMaterials: the "SYSTEM/..." materials every program has, made from one table.
#pragma once

class cResourceManager;

// Creates and registers every built-in material with the manager.
void CreateBuiltInMaterials(cResourceManager& manager);
