// Tests of the faders over simulated time and of the pointer the interface drives.
#include "InterfaceFixture.h"

#include "graphics/cRectangle.h"
#include "graphics/cSprite.h"

#include <functional>

// A fade speed of 0.5 per second takes the top fader from opacity 1 to 0 in two seconds, and these
// frames trace that drop through the renderer's own frame loop.
TEST_F(InterfaceTest, EveryStartFadesInFromBlackInTwoSeconds)
{
    cFader* top = ui->GetTopFader();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetState(), cFader::kUncovering);
    EXPECT_EQ(top->GetOpacity(), 1.0f);
    EXPECT_EQ(top->GetSpeed(), 0.5f);
    for (cFader* clear : {ui->GetMiddleFader(), ui->GetBottomFader()})
    {
        EXPECT_EQ(clear->GetState(), cFader::kClear);
        EXPECT_FALSE(clear->IsVisible());
    }

    // Through the renderer's frames: the fader and the pointer's mark are drawn while the fade runs.
    TakeCalls();
    // 100 frames of 0.01 s make one second, so at 0.5 per second the opacity falls from 1.0 to
    // 0.5.
    for (int frame = 0; frame < 100; ++frame)
        renderer->RenderFrame(0.01f);
    EXPECT_NEAR(top->GetOpacity(), 0.5f, 1e-4);
    // An opacity of 0.5 over black gives the rectangle's corners an alpha of 0x80 with zero colour
    // channels.
    EXPECT_EQ(top->GetRectangle()->GetCornerColour(0), 0x80000000u);
    EXPECT_EQ(top->GetRectangle()->GetCornerColour(3), 0x80000000u);
    EXPECT_EQ(top->GetRectangle()->GetWidth(), 1600.0f);
    EXPECT_EQ(top->GetRectangle()->GetHeight(), 1200.0f);
    // Two draw calls in each of the 100 frames.
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), 200u);

    // One frame beyond the remaining second, so a sum of 0.01 steps that lands just short of
    // exactly one second still ends the fade.
    for (int frame = 0; frame < 101; ++frame)
        renderer->RenderFrame(0.01f);
    EXPECT_EQ(top->GetState(), cFader::kClear);
    EXPECT_FALSE(top->IsVisible());
    TakeCalls();
    renderer->RenderFrame(0.01f);
    // Once clear, the fader is hidden and no longer drawn.
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), 1u) << "only the pointer";
}

TEST_F(InterfaceTest, FadersCoverAndUncoverAtTheirSpeeds)
{
    struct Step
    {
        float seconds;
        int state;
        float opacity;
        bool visible;
    };
    // Each case starts a fresh fader and then applies updates of the given seconds. After each
    // update it checks the state, the opacity and the visibility. For example, covering over one
    // second gives 0.25 after 0.25 s, 0.75 after another 0.5 s, and 1.0 (covered) after 0.25 s
    // more.
    const struct
    {
        const char* name;
        std::function<void(cFader&)> start;
        std::vector<Step> steps;
    } fades[] = {
        {"cover over a second",
         [](cFader& fader) { fader.FadeToColor(1.0f); },
         {{0.25f, cFader::kCovering, 0.25f, true},
          {0.5f, cFader::kCovering, 0.75f, true},
          {0.25f, cFader::kCovered, 1.0f, true},
          {1.0f, cFader::kCovered, 1.0f, true}}},
        {"uncover over half a second",
         [](cFader& fader)
         {
             // Cover first, so the uncover starts from full opacity. Over half a second the
             // opacity falls 2 per second: 0.25 s leaves 0.5, and 0.3 s more would pass zero, so
             // it stops at 0, clear and hidden.
             fader.Cover();
             fader.FadeFromColor(0.5f);
         },
         {{0.25f, cFader::kUncovering, 0.5f, true}, {0.3f, cFader::kClear, 0.0f, false}}},
        {"cover at once", [](cFader& fader) { fader.Cover(); }, {{0.0f, cFader::kCovered, 1.0f, true}}},
        {"a fade of no length ends at the next update, even one of no time",
         [](cFader& fader) { fader.FadeToColor(0.0f); },
         {{0.0f, cFader::kCovered, 1.0f, true}}},
        {"a fade of negative length likewise",
         [](cFader& fader)
         {
             // A negative length behaves like a zero one, so the first update clears the fader.
             fader.Cover();
             fader.FadeFromColor(-2.0f);
         },
         {{0.01f, cFader::kClear, 0.0f, false}}},
    };
    for (const auto& fade : fades)
    {
        SCOPED_TRACE(fade.name);
        // A local fader per case, so no state carries over from the previous case; it starts
        // hidden.
        cFader fader;
        fader.CreateModels();
        EXPECT_FALSE(fader.IsVisible());
        fade.start(fader);
        for (const Step& step : fade.steps)
        {
            fader.Update(step.seconds, step.seconds);
            EXPECT_EQ(fader.GetState(), step.state);
            EXPECT_NEAR(fader.GetOpacity(), step.opacity, 1e-5);
            EXPECT_EQ(fader.IsVisible(), step.visible);
        }
    }
}

TEST_F(InterfaceTest, AFaderTintsItsColourByItsOpacityAndACoveredOneIsLeftAlone)
{
    cFader* middle = ui->GetMiddleFader();
    middle->SetColor(0x80FF2000);
    middle->FadeToColor(1.0f);
    Tick(0.5f);
    // Half a second of a one-second cover gives opacity 0.5. The colour's alpha 0x80 is scaled to
    // 0x40, and the red, green and blue bytes are kept.
    EXPECT_EQ(middle->GetRectangle()->GetCornerColour(0), 0x40FF2000u);
    Tick(0.5f);
    EXPECT_EQ(middle->GetState(), cFader::kCovered);
    EXPECT_EQ(middle->GetRectangle()->GetCornerColour(2), 0x80FF2000u);
    // A covered fader has nothing left to change, so a further tick leaves it clean and its
    // corners as they were.
    Tick(0.5f);
    EXPECT_FALSE(middle->IsDirty());
    EXPECT_EQ(middle->GetRectangle()->GetCornerColour(2), 0x80FF2000u);
}

TEST_F(InterfaceTest, ThePointerFollowsTheMouseShowsWithCustomCursorsAndChangesWhileHeld)
{
    cMousePointer* pointer = ui->GetPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->sortKey, 4000);
    MoveMouse(300, 400);
    Tick();
    EXPECT_EQ(pointer->GetPosition2D(), (InterfacePoint{300, 400}));
    EXPECT_EQ(pointer->GetSize(), (InterfacePoint{0, 0}));
    EXPECT_TRUE(pointer->IsVisible());
    // The fixture's customCursors switch hides the pointer on the next tick and shows it again
    // when set back.
    customCursors = false;
    Tick();
    EXPECT_FALSE(pointer->IsVisible());
    customCursors = true;
    Tick();
    EXPECT_TRUE(pointer->IsVisible());

    // Without pictures the plain mark shows.
    EXPECT_EQ(std::string(pointer->GetImageName().Text()), "GUI/gizmos/cursor_v1_a");
    // No texture of that name exists, so the pointer has no image and draws its plain mark.
    EXPECT_FALSE(pointer->HasImage());
    // While button 0 is held, the image name switches to the held variant; releasing switches it
    // back.
    ui->MouseDown(0);
    EXPECT_EQ(std::string(pointer->GetImageName().Text()), "GUI/gizmos/cursor_v1_b");
    ui->MouseUp(0);
    EXPECT_EQ(std::string(pointer->GetImageName().Text()), "GUI/gizmos/cursor_v1_a");
    Tick();
    EXPECT_TRUE(pointer->GetMark()->IsVisible());

    // With the held picture present it shows at 1.3 times its size around the hot spot; the missing
    // normal picture then leaves it in place.
    ASSERT_NE(manager->CreateTexture("GUI/gizmos/cursor_v1_b", 32, cTexture::kFormatArgb32,
                                     cTexture::kUsageNormal, false),
              nullptr);
    // The held picture now exists, so this press finds it and the pointer takes an image.
    ui->MouseDown(0);
    EXPECT_TRUE(pointer->HasImage());
    ui->MouseUp(0);
    Tick();
    EXPECT_TRUE(pointer->HasImage());
    cSprite* image = pointer->GetImage();
    EXPECT_EQ(image->GetPartTexture(0, 0), manager->GetTexture("GUI/gizmos/cursor_v1_b", false));
    EXPECT_EQ(image->GetLocalMatrix().GetTranslation(), cVector(-16, -26, 0));
    // The 32-unit texture at 1.3 times its size gives 41.6 units on each side.
    EXPECT_FLOAT_EQ(image->GetWidth(), 41.6f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 41.6f);
    EXPECT_TRUE(image->IsVisible());
    // While the image shows, the plain mark is hidden.
    EXPECT_FALSE(pointer->GetMark()->IsVisible());
}
