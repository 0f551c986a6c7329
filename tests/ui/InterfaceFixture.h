// The interface on a renderer with the null window and device, elements and a recording handler.
#pragma once

#include "RecordingHandler.h"
#include "graphics/cScreen.h"
#include "tests/graphics/GraphicsFixture.h"
#include "ui/cFader.h"
#include "ui/cInterface.h"
#include "ui/cInterfaceHost.h"
#include "ui/cMousePointer.h"

#include <string>
#include <vector>

class InterfaceTest : public GraphicsTest, public cInterfaceHost
{
protected:
    // A window of 1600 x 1200 pixels gives a space of 1600 x 1200 units: one pixel is one unit.
    static constexpr int kWindowWidth = 1600;
    static constexpr int kWindowHeight = 1200;
    static constexpr float kTick = 0.01f;

    InterfaceTest() { StartInterface(kWindowWidth, kWindowHeight); }
    ~InterfaceTest() override { delete ui; }

    void StartInterface(int width, int height)
    {
        // A desktop large enough for the window to keep its size.
        graphics.SetDisplayMode(DisplayMode{2560, 1600, 60, RenderFormat::X8R8G8B8});
        CreateRenderer(uint32_t(width), uint32_t(height));
        EXPECT_EQ(renderer->GetScreen()->GetWidth(), width);
        EXPECT_EQ(renderer->GetScreen()->GetHeight(), height);
        ui = QNEW cInterface;
        ui->SetHost(this);
        ui->Create(&windows);
        ui->SetMouseRange(width, height);
        TakePrinted();
    }

    // A top-level element (or a child of parent) that reports to the handler and can be hit.
    cInterfaceObject* Element(const char* elementName, float x, float y, float width, float height,
                              cInterfaceObject* parent = nullptr)
    {
        cInterfaceObject* element = QNEW cInterfaceObject;
        element->SetName(elementName);
        element->SetPosition2D(x, y);
        element->SetSize(width, height);
        element->SetMouseTransparent(false);
        element->SetHandler(&handler);
        if (parent)
            parent->AddChild(element);
        else
            ui->AddElement(element);
        return element;
    }

    // The pointer moves to (x, y) window pixels, which are interface units here.
    void MoveMouse(int x, int y) { ui->SetRawMouse(int16_t(x), int16_t(y)); }
    void Tick(float seconds = kTick) { ui->Tick(seconds); }
    void Click(int button = 0)
    {
        ui->MouseDown(button);
        ui->MouseUp(button);
    }

    // cInterfaceHost
    bool UsesCustomCursors() const override { return customCursors; }
    void PlayInterfaceSound(const cString& soundName, float volume) override
    {
        sounds.push_back(std::string(soundName.Text()) + " " + cRecordingHandler::Number(volume));
    }

    cInterface* ui = nullptr;
    cRecordingHandler handler;
    bool customCursors = true;
    std::vector<std::string> sounds;
};
