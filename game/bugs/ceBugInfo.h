// ceBugInfo: a bug class as something to buy: its button, texts, price, reload time and place in the bar.
#pragma once

#include "scene/cBody.h"

class cWorldHost;

// Read from "Scripts/BugInfos/<class>.qsc" with the info as the current module. The game keeps one per
// file as its catalogue; each player holds its own copies as children, so each side reloads on its own.
// The values of the table live in the properties themselves.
class ceBugInfo : public cBody
{
public:
    enum eBugInfoProperty
    {
        kPropertyNameText = 11,
        kPropertyButtonImage = 12,
        kPropertyPrice = 13,
        kPropertyReloadTime = 14,
        kPropertyPriority = 16,
        kPropertyStatText = 17,
        kPropertyDescText = 18,
    };
    static constexpr const char* kFolder = "Scripts/BugInfos/";
    static constexpr const char* kDefaultButtonImage = "GUI/main/maingui_circle";
    static constexpr float kDefaultReloadTime = 10.0f;

    ceBugInfo();

    void UpdateProperty(cProperty& property) override;
    // "ReloadTime" is halved as it is written while the host plays a two-player mission.
    void CommitProperty(cProperty& property) override;
    // Joins "BugInfos".
    void Init() override;
    void Update(float step, float animationStep) override;
    cBody* Spawn(const cString& bodyName) override;

    // Runs the class's file with the info as the current module; a class without a file keeps the
    // defaults. The info then describes that class.
    void Load(const cString& bugClassName);
    void SetHost(const cWorldHost* worldHost) { Host = worldHost; }

    const cString& GetBugClassName() const { return BugClassName; }
    float GetPrice() { return GetProperty("Price"); }
    float GetReloadTime() { return GetProperty("ReloadTime"); }
    float GetPriority() { return GetProperty("Priority"); }
    void StartReload();
    float GetReloadRemaining() const { return ReloadRemaining; }
    void SetReloadRemaining(float seconds) { ReloadRemaining = seconds > 0.0f ? seconds : 0.0f; }
    bool IsReady() const { return ReloadRemaining == 0.0f; }
    // 0 just after a purchase, 1 when the class can be bought again.
    float ReloadProgress();

private:
    cString BugClassName;
    float ReloadRemaining = 0.0f;
    const cWorldHost* Host = nullptr;
};
