// Tests of the mouse in full screen: a picture letterboxed on the desktop is hit where it is shown.
#include "VideoEngineFixture.h"

#include "base/TrackedAllocator.h"
#include "engine/cWindowProcedure.h"
#include "graphics/cScreen.h"
#include "platform/video/RenderTypes.h"
#include "platform/video/cSdlWindowSystem.h"
#include "platform/video/cWindow.h"
#include "ui/cInterface.h"

#include <SDL2/SDL.h>

TEST_F(VideoEngineTest, AFullScreenPictureLetterboxedOnTheDesktopIsHitWhereItIsShown)
{
    // The offscreen driver is set before the SDL window system is built, so no real display is
    // needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    cSdlWindowSystem sdl;
    // The engine lets go of the window before the window system goes, whatever the test does.
    struct ShutDownFirst
    {
        cQorn& engine;
        ~ShutDownFirst() { engine.Shutdown(); }
    } shutDownFirst{engine};
    engine.SetWindowSystem(&sdl);
    // A 600 by 600 full-screen picture. The interface maps it to a square space 1200 wide.
    engine.screenWidth = 600;
    engine.screenHeight = 600;
    engine.windowed = false;
    engine.Initialise();
    cInterface* ui = engine.GetInterface();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetWidth(), 1200) << "a square picture is a square space";
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    // LetterboxRect gives the desktop rectangle in which the picture is shown. A non-square
    // desktop leaves bars on at least one side.
    const RenderRect shown = LetterboxRect(600, 600, uint32_t(desktop.w), uint32_t(desktop.h));
    ASSERT_TRUE(shown.left > 0 || shown.top > 0) << "the desktop is not square: the picture has bars";

    // Two halves of the space, left and right.
    cInterfaceObject* halves[2] = {QNEW cInterfaceObject, QNEW cInterfaceObject};
    // Two halves, each 600 wide and 1200 high, cover the space side by side, so a hit names the
    // half under the mouse.
    for (int side = 0; side < 2; ++side)
    {
        halves[side]->SetName(side ? "Right" : "Left");
        halves[side]->SetPosition2D(600.0f * float(side), 0);
        halves[side]->SetSize(600, 1200);
        halves[side]->SetMouseTransparent(false);
        ui->AddElement(halves[side]);
    }
    const struct
    {
        // The probes near the middle sit just either side of the seam. The negative probe lies on
        // the bar and expects nothing under the mouse.
        float acrossPicture, downPicture; // where in the shown picture, 0..1; negative on the bar
        const char* hit;
    } probes[] = {
        {0.25f, 0.5f, "Left"},  {0.75f, 0.5f, "Right"},    {0.49f, 0.1f, "Left"},
        {0.51f, 0.9f, "Right"}, {-0.05f, -0.05f, nullptr},
    };
    for (const auto& probe : probes)
    {
        SDL_Event motion = {};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID =
            SDL_GetWindowID(static_cast<SDL_Window*>(cScreen::GetMainWindow()->GetNativeHandle()));
        // A fraction is turned into a desktop pixel inside the shown rectangle. For example, with
        // left 240 and right 840, 0.25 gives 240 + 150 = 390.
        motion.motion.x = shown.left + int(probe.acrossPicture * float(shown.right - shown.left));
        motion.motion.y = shown.top + int(probe.downPicture * float(shown.bottom - shown.top));
        ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
        WindowMessage message;
        // The queued motion is dispatched and the engine ticks, so the interface has updated what
        // it hovers before the check.
        while (sdl.PeekMessage(message))
            cWindowProcedure::Dispatch(message);
        engine.Tick();
        const cInterfaceObject* hovered = ui->GetHovered();
        EXPECT_STREQ(hovered ? hovered->name.Text() : nullptr, probe.hit)
            << "at " << motion.motion.x << ", " << motion.motion.y;
    }
    // The halves were made with QNEW and are deleted here, after every probe.
    delete halves[0];
    delete halves[1];
}
