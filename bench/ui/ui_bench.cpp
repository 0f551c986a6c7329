// The interface's costs: laying out and building 2,000 characters of mixed markup text, and a screen of 100
// widgets updated and laid out every frame.
//
// Text: the layout (measuring each line, reading markup and three-byte glyphs, writing four vertices
// and six indices a glyph) against a plain copy of the bytes it builds (the vertices and indices),
// both best of several rounds in this run. Widgets: 40 buttons, 30 texts, 20 panels with shadows and
// 10 image panels, every one of them dirty in every frame (the worst case: a screen whose every
// element changes), updated and laid out through the interface's tick on the null device; the goal
// is the share of a 60 Hz frame that takes.
//
// Prints the times and the goal lines.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "platform/cClock.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"
#include "ui/cButton.h"
#include "ui/cFader.h"
#include "ui/cFont.h"
#include "ui/cInterface.h"
#include "ui/cPanel.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kTextBytes = 2000;
constexpr int kRounds = 7;
constexpr int kTextBuilds = 200;
constexpr int kFrames = 300;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The best of several rounds of runs calls of work, per call.
double BestSeconds(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < runs; ++run)
            work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / runs);
    }
    return best;
}

// Text as the screens write it: colour and alpha codes, line breaks, glyphs of one and three bytes.
std::string MixedText()
{
    const std::string pieces[] = {
        "Nectar ",
        "#Cr42#C0 ",
        "of the #o3#O3hive#o0#O0 ",
        "\xFF\x82\x85 ",
        "gathered by the ",
        "#Cgworkers#C0. ",
        "\n",
        "Wasps #cy#Cystrike#C0#c0 fast, ",
    };
    std::string text;
    for (int piece = 0; int(text.size()) < kTextBytes; ++piece)
        text += pieces[piece % 8];
    text.resize(kTextBytes);
    return text;
}

// A font of varied widths, as a proportional face has.
void FillMetrics(cFont& font)
{
    std::vector<uint8_t> metrics(cFont::kMetricsBytes);
    for (int glyph = 0; glyph < cFont::kGlyphCount; ++glyph)
    {
        const int width = 24 + (glyph * 37) % 40;
        metrics[size_t(2 * glyph)] = uint8_t(width);
    }
    font.ReadMetrics(metrics.data(), metrics.size());
}

struct Graphics
{
    Graphics() : renderer(windows)
    {
        console.Initialise();
        interpreter = QNEW cInterpreter;
        fileSystem = QNEW cFileSystem;
        root.name = "Game";
        root.AddChild(interpreter);
        root.AddChild(fileSystem);
        interpreter->SetRoot(&root);
        renderer.SetClock(&clock);
        renderer.Initialise(&graphics);
        renderer.CreateDevice("bench", 1920, 1200, true);
        root.AddChild(&renderer);
        ui = QNEW cInterface;
        ui->Create(nullptr);
        ui->GetTopFader()->FadeFromColor(0.0f);
    }
    ~Graphics()
    {
        delete ui;
        renderer.ShutdownDevice();
        root.RemoveChild(&renderer);
        root.RemoveChild(fileSystem);
        root.RemoveChild(interpreter);
        delete fileSystem;
        delete interpreter;
        console.Shutdown();
    }

    cConsole console;
    cModule root;
    cInterpreter* interpreter = nullptr;
    cFileSystem* fileSystem = nullptr;
    cManualClock clock;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    cRenderer renderer;
    cInterface* ui = nullptr;
};

// Seconds to lay out the text, and to copy the bytes it built.
void MeasureText(cInterface& ui, cFont& font, double& layoutSeconds, double& copySeconds, int& glyphs)
{
    cText* text = QNEW cText;
    text->CreateModels();
    text->SetFontRecord(&font);
    text->SetSize(700.0f, 1200.0f);
    text->SetText(MixedText().c_str());
    ui.AddElement(text);
    layoutSeconds = BestSeconds(kTextBuilds, [text] { text->Layout(); });
    const cTextModel* model = text->GetModel();
    glyphs = model->GetQuadCount();
    const size_t vertexBytes = size_t(model->vertexBytes);
    const size_t indexBytes = size_t(model->parts[0].indexBytes);
    std::vector<uint8_t> vertices(vertexBytes);
    std::vector<uint8_t> indices(indexBytes);
    copySeconds = BestSeconds(kTextBuilds,
                              [&]
                              {
                                  std::memcpy(vertices.data(), model->vertexData, vertexBytes);
                                  std::memcpy(indices.data(), model->parts[0].indexData, indexBytes);
                                  // Keeps the copies from being left out.
                                  asm volatile("" : : "r"(vertices.data()), "r"(indices.data()) : "memory");
                              });
    delete text;
}

// Seconds a frame takes to update and lay out a screen of 100 widgets that are all dirty.
double MeasureWidgets(cInterface& ui, cFont& font)
{
    std::vector<cInterfaceObject*> widgets;
    for (int index = 0; index < 40; ++index)
    {
        cButton* button = QNEW cButton;
        button->CreateModels();
        button->Setup("Hatch #Cyants#C0", "system", 24.0f, index % 3, index % 3, 0xFF2060C0, 0xFFFFFFFF,
                      0.1f);
        button->SetPosition2D(float(index % 8) * 230.0f, float(index / 8) * 80.0f);
        button->SetSize(220.0f, 64.0f);
        widgets.push_back(button);
    }
    for (int index = 0; index < 30; ++index)
    {
        cText* text = QNEW cText;
        text->CreateModels();
        text->SetFontRecord(&font);
        text->SetText("#o3#O3Nectar:#o0#O0 #Cg120#C0 / 400");
        text->SetPosition2D(float(index % 6) * 300.0f, 500.0f + float(index / 6) * 40.0f);
        text->SetSize(280.0f, 40.0f);
        widgets.push_back(text);
    }
    for (int index = 0; index < 20; ++index)
    {
        cPanel* panel = QNEW cPanel;
        panel->CreateModels();
        panel->SetColors(0xC0203040, 0xC0102030, 1 + index % 4, 0xFF8090A0, 3.0f);
        panel->SetShadow(0x80000000, 8.0f, cVector(6.0f, 6.0f, 0.0f));
        panel->SetPosition2D(float(index % 10) * 190.0f, 750.0f + float(index / 10) * 200.0f);
        panel->SetSize(180.0f, 180.0f);
        widgets.push_back(panel);
    }
    for (int index = 0; index < 10; ++index)
    {
        ciImagePanel* image = QNEW ciImagePanel;
        image->CreateModels();
        image->SetPosition2D(float(index) * 190.0f, 1150.0f);
        image->SetSize(64.0f, 32.0f);
        image->FadeTo(index % 2 ? 0xFFFFFFFF : 0x80FFFFFF, 100.0f);
        widgets.push_back(image);
    }
    for (cInterfaceObject* widget : widgets)
        ui.AddElement(widget);
    int frame = 0;
    const double seconds = BestSeconds(kFrames,
                                       [&]
                                       {
                                           // The cursor sweeps the buttons, so hover states change too.
                                           ui.MouseMoveTo(float(frame % 1840), float((frame * 7) % 400));
                                           ++frame;
                                           for (cInterfaceObject* widget : widgets)
                                               widget->MarkDirty();
                                           ui.Tick(float(kFrameSeconds));
                                       });
    for (cInterfaceObject* widget : widgets)
        delete widget;
    return seconds;
}
} // namespace

int main()
{
    Graphics graphics;
    cFont font("bench");
    FillMetrics(font);

    double layoutSeconds = 0.0;
    double copySeconds = 0.0;
    int glyphs = 0;
    MeasureText(*graphics.ui, font, layoutSeconds, copySeconds, glyphs);
    std::printf("text of %d bytes, %d glyphs: layout %.2f us, copy of its quads %.3f us\n", kTextBytes,
                glyphs, layoutSeconds * 1e6, copySeconds * 1e6);

    const double frameSeconds = MeasureWidgets(*graphics.ui, font);
    std::printf("100 widgets, all dirty: %.1f us a frame\n", frameSeconds * 1e6);

    std::printf("goal text-layout-vs-copy: %.2f (want < 20)\n", layoutSeconds / copySeconds);
    std::printf("goal widgets-100-frame-fraction: %.4f (want < 0.02)\n", frameSeconds / kFrameSeconds);
    return 0;
}
