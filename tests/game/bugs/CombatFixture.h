// A lane world on the combat test classes (tests/game/combat), with helpers that place bugs and shoot.
#pragma once

#include "game/bugs/ceProjectile.h"
#include "tests/game/bugs/LaneWorld.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

// The classes carry a one-bone model whose attack lasts one second (hit frame 0.5 unless the class says
// otherwise), whose special attack lasts two and whose hurt animation 0.4. The folder is copied to a
// scratch folder, since loading a model's text form replaces it by its binary.
class CombatWorldTest : public LaneTest
{
protected:
    CombatWorldTest()
    {
        static std::atomic<int> serial{0};
        scratch = std::filesystem::temp_directory_path() /
                  ("qorn_combat_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::copy(QORN_TEST_COMBAT, scratch, std::filesystem::copy_options::recursive);
        files.SetBaseFolder(scratch.string().c_str());
    }
    ~CombatWorldTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    int Count(const char* entityClass)
    {
        int count = 0;
        for (int i = 0; i < world->children.Count(); ++i)
            count += world->children.At(i)->className == entityClass;
        return count;
    }
    ceProjectile* Shoot(ceBug* shooter, ceBug* target, int kind, float damage, const cVector& from,
                        uint32_t colour = 0xffff80ff)
    {
        ceProjectile* projectile =
            dynamic_cast<ceProjectile*>(world->SpawnEntity("Projectile", "PROJECTILE"));
        projectile->SetPosition(from);
        ceProjectile::LaunchData data;
        data.shooter = shooter;
        data.target = target;
        data.kind = kind;
        data.damage = damage;
        data.colour = colour;
        data.aimOffset = cVector(0.0f, 0.0f, -3.0f);
        data.homingReach = 80.0f;
        projectile->Launch(data);
        return projectile;
    }
    // A bug of the class, loaded, standing still at the point for a long while.
    ceBug* Place(const char* bugClass, int side, const cVector& position)
    {
        ceBug* bug = Send(bugClass, side);
        Tick();
        bug->SetPosition(position);
        bug->SetProperty("Save_BugState", 0, float(ceBug::kStateStanding));
        bug->SetProperty("Save_Wait", 0, 1000.0f);
        return bug;
    }

    std::filesystem::path scratch;
};
