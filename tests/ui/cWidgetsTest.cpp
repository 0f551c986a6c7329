// Tests of the widgets: buttons through their states, sounds and groups; panels; image panels; fonts by name.
#include "InterfaceFixture.h"
#include "QtxFile.h"

#include "graphics/cLine.h"
#include "graphics/cRectangle.h"
#include "graphics/cShape.h"
#include "graphics/cSprite.h"
#include "platform/audio/cNullAudioDevice.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundData.h"
#include "sound/cSoundManager.h"
#include "ui/cButton.h"
#include "ui/cFont.h"
#include "ui/cPanel.h"
#include "ui/cText.h"
#include "ui/cTextModel.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Fixture for the widget tests. On top of InterfaceTest's interface, handler and ticking, it adds
// a way to build buttons, a readable dump of a panel's colours and a way to collect the sounds the
// interface has recorded.
class WidgetTest : public InterfaceTest
{
protected:
    // Builds a 300 x 60 panel-look button captioned with its own name, with base colour
    // 0xFF0000FF, white text and a 16-point font, reporting to the fixture's handler. It goes
    // under parent when one is given and otherwise straight into the interface. Giving buttons a
    // common parent is how the radio test groups them.
    cButton* Button(const char* buttonName, float x, float y, int behaviour,
                    cInterfaceObject* parent = nullptr)
    {
        cButton* button = QNEW cButton;
        button->SetName(buttonName);
        button->CreateModels();
        button->Setup(buttonName, "system", 16.0f, cButton::kLookPanel, behaviour, 0xFF0000FF, 0xFFFFFFFF,
                      0.0f);
        button->SetPosition2D(x, y);
        button->SetSize(300, 60);
        button->SetHandler(&handler);
        if (parent)
            parent->AddChild(button);
        else
            ui->AddElement(button);
        return button;
    }

    // The panel's colours as "top bottom style border width".
    static std::string Colours(const cPanel& panel)
    {
        // 80 characters hold the five fields with room to spare: three 8-digit hex colours, the
        // style and the width.
        char line[80];
        std::snprintf(line, sizeof line, "%08X %08X %d %08X %g", panel.GetTopColor(), panel.GetBottomColor(),
                      panel.GetBorderStyle(), panel.GetBorderColor(), double(panel.GetBorderWidth()));
        return line;
    }

    // Returns the sounds recorded since the previous call and leaves the record empty, so each
    // check sees only what its own step played.
    std::vector<std::string> TakeSounds()
    {
        std::vector<std::string> taken;
        taken.swap(sounds);
        return taken;
    }
};

// The shades of base colour FF0000FF: 3/8 alpha is 5F, darker by 128 and 64, 3/4 alpha BF.
constexpr const char* kNormal = "5F00007F 5F0000BF 1 BF0000FF 3";
// Compared with kNormal, the hovered looks bring in a brighter shade, and the held looks use
// border style 3 instead of 1. The border colour and width never change with state.
constexpr const char* kHovered = "5F0000FF 5F00007F 1 BF0000FF 3";
constexpr const char* kDown = "5F0000BF 5F00007F 3 BF0000FF 3";
constexpr const char* kDownHovered = "5F00007F 5F0000FF 3 BF0000FF 3";
} // namespace

TEST_F(WidgetTest, AButtonCyclesItsLooksThroughHoverPressAndReleaseAndPlaysItsSounds)
{
    // Pointer moves are left out of the handler's record, so the steps below expect only enter,
    // leave, press, release, click and drag events.
    handler.recordMoves = false;
    cButton* button = Button("Push", 100, 100, cButton::kPush);
    Tick();
    EXPECT_EQ(Colours(*button->GetPanel()), kNormal);
    // The check panel stays hidden on a panel-look button.
    EXPECT_FALSE(button->GetCheckPanel()->IsVisible());
    // The caption: the button's box moved right by (height - font size) / 2, centred, at 3/4 alpha.
    const cText* caption = button->GetTextElement();
    // A 60-high button with a 16-point font gives (60 - 16) / 2 = 22. The caption keeps the
    // button's full 300 x 60 size even though it is shifted.
    EXPECT_EQ(caption->GetPosition2D(), (InterfacePoint{22, 0}));
    EXPECT_EQ(caption->GetSize(), (InterfacePoint{300, 60}));
    EXPECT_EQ(caption->GetAlignment(), cText::kAlignCentre);
    EXPECT_EQ(caption->GetTopColor(), 0xBFFFFFFFu);
    // The caption lets the mouse through, so pointing at the text still hits the button.
    EXPECT_TRUE(caption->IsMouseTransparent());

    // Each step acts, ticks once, then checks the panel's look, the sounds played and the
    // handler's events during that tick alone. The steps build on one another, starting from the
    // pointer outside the button.
    const struct
    {
        const char* step;
        std::function<void()> act;
        const char* look;
        std::vector<std::string> sounds;
        std::vector<std::string> events;
    } steps[] = {
        {"enter", [&] { MoveMouse(150, 120); }, kHovered, {"sfx/menu_mouseover_01 1"}, {"Push enter"}},
        {"press", [&] { ui->MouseDown(0); }, kDownHovered, {"sfx/menu_buttonclick_02 0.7"}, {"Push down 0"}},
        {"dragged off while held",
         [&] { MoveMouse(50, 50); },
         kDown,
         {},
         {"Push leave", "Push drag -100 -70"}},
        {"back on", [&] { MoveMouse(150, 120); }, kDownHovered, {"sfx/menu_mouseover_01 1"}, {"Push enter"}},
        {"release", [&] { ui->MouseUp(0); }, kHovered, {}, {"Push up 0", "Push click 0"}},
        {"leave", [&] { MoveMouse(50, 50); }, kNormal, {}, {"Push leave"}},
    };
    // Dragging from (150, 120) to (50, 50) reports a drag of -100, -70. Coming back on while held
    // replays the hover sound, and the click sound comes with the press, not the release.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        step.act();
        Tick();
        EXPECT_EQ(Colours(*button->GetPanel()), step.look);
        EXPECT_EQ(TakeSounds(), step.sounds);
        // Take empties the handler's record in the same way that TakeSounds empties the sounds.
        EXPECT_EQ(handler.Take(), step.events);
    }
    EXPECT_FALSE(button->IsChecked()) << "a push button never stays checked";
    // The caption's colour does not follow the panel's states.
    EXPECT_EQ(caption->GetTopColor(), 0xBFFFFFFFu);
}

TEST_F(WidgetTest, AToggleFlipsOnceAClickAndNotWhenReleasedElsewhere)
{
    // A toggle flips its checked state once for each completed click on it.
    cButton* toggle = Button("Toggle", 100, 100, cButton::kToggle);
    MoveMouse(150, 120);
    Tick();
    // Drops the hover sound so that only the two click sounds are checked below.
    TakeSounds();
    Click();
    Tick();
    EXPECT_TRUE(toggle->IsChecked());
    // Checked and still under the pointer, the toggle keeps the pressed-and-hovered look after the
    // release.
    EXPECT_EQ(Colours(*toggle->GetPanel()), kDownHovered);
    // A checked toggle still clicks when pressed.
    Tick(1.0f);
    Click();
    Tick();
    EXPECT_FALSE(toggle->IsChecked());
    EXPECT_EQ(TakeSounds(),
              (std::vector<std::string>{"sfx/menu_buttonclick_02 0.7", "sfx/menu_buttonclick_02 0.7"}));
    Tick(1.0f);
    // Press on the toggle, drag far off it and release there.
    ui->MouseDown(0);
    Tick();
    MoveMouse(800, 800);
    Tick();
    ui->MouseUp(0);
    Tick();
    EXPECT_FALSE(toggle->IsChecked()) << "released elsewhere: no click, no flip";
    // Neither checked nor hovered any more, the toggle falls back to the normal look.
    EXPECT_EQ(Colours(*toggle->GetPanel()), kNormal);
}

TEST_F(WidgetTest, ARadioGroupKeepsOnePressed)
{
    // A plain object covering 1600 x 1200 is the shared parent of three buttons, while the fourth
    // sits directly in the interface.
    cInterfaceObject* group = QNEW cInterfaceObject;
    group->SetSize(1600, 1200);
    ui->AddElement(group);
    cButton* first = Button("First", 100, 100, cButton::kRadio, group);
    cButton* second = Button("Second", 100, 200, cButton::kRadio, group);
    cButton* push = Button("Push", 100, 300, cButton::kPush, group);
    cButton* elsewhere = Button("Elsewhere", 600, 100, cButton::kRadio);
    first->SetChecked(true);
    elsewhere->SetChecked(true);
    Tick();
    TakeSounds();

    // The point (150, 220) lies on the second button, which spans 100..400 across and 200..260
    // down.
    MoveMouse(150, 220);
    Tick();
    ui->MouseDown(0);
    Tick();
    EXPECT_TRUE(second->IsChecked()) << "checked on the press";
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(elsewhere->IsChecked()) << "another parent's radio button";
    ui->MouseUp(0);
    Tick();
    EXPECT_TRUE(second->IsChecked());
    EXPECT_EQ(Colours(*first->GetPanel()), kNormal);
    // The hover sound comes first, then the click sound of the press.
    EXPECT_EQ(TakeSounds(),
              (std::vector<std::string>{"sfx/menu_mouseover_01 1", "sfx/menu_buttonclick_02 0.7"}));

    // Pressed again: no click sound, still checked.
    Click();
    Tick();
    EXPECT_TRUE(second->IsChecked());
    // A radio button that is already checked plays no click sound when pressed again.
    EXPECT_TRUE(TakeSounds().empty());

    // A push button among them leaves them alone; Release unchecks unless held.
    MoveMouse(150, 320);
    // The pointer is now on the push button, which spans rows 300..360.
    Tick();
    Click();
    Tick();
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(push->IsChecked());
    // Release is called directly rather than through the mouse, so the button is not held and gets
    // unchecked.
    second->Release();
    EXPECT_FALSE(second->IsChecked());
}

TEST_F(WidgetTest, ADisabledButtonDrawsGreyAndCannotBePressed)
{
    // A toggle is used so that a press that got through would show as a checked state.
    cButton* button = Button("Off", 100, 100, cButton::kToggle);
    button->SetEnabled(false);
    MoveMouse(150, 120);
    // Greying worked through: a 00 channel gives (0 + 192 x 85) / 256 = 63, less 32 = 31 = 1F. The
    // FF channel gives (63 x 255 + 16320) / 256 = 126, less 32 = 94 = 5E.
    Tick();
    // FF0000FF greyed: (63 x channel + 192 x 85) / 256 less 32 gives 1F 1F 5E; the shades follow.
    EXPECT_EQ(Colours(*button->GetPanel()), "5F000000 5F00001E 1 BF1F1F5E 3");
    EXPECT_EQ(button->GetTextElement()->GetTopColor(), 0xBFDEDEDEu) << "white greyed and darkened";
    TakeSounds();
    Click();
    Tick();
    // The press is refused: the button is neither held nor checked, and it plays the error sound
    // instead of a click.
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FALSE(button->IsChecked());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sfx/menu_wrong_01 0.6"});
}

TEST_F(WidgetTest, TheCheckBoxLookTicksItsSquareAndLeavesTheCaptionBeside)
{
    cButton* box = Button("Box", 100, 100, cButton::kToggle);
    // Setup is called a second time on an existing button to switch it to the checkbox look with a
    // new caption.
    box->Setup("Sound", "system", 16.0f, cButton::kLookCheckBox, cButton::kToggle, 0xFF0000FF, 0xFFFFFFFF,
               0.0f);
    Tick();
    // The square takes the button's 60-pixel height on both sides. The caption starts 6 pixels
    // past it, at 66, and fills the remaining 300 - 66 = 234.
    EXPECT_EQ(box->GetPanel()->GetSize(), (InterfacePoint{60, 60}));
    EXPECT_FALSE(box->GetCheckPanel()->IsVisible());
    EXPECT_EQ(box->GetTextElement()->GetPosition2D(), (InterfacePoint{66, 0}));
    EXPECT_EQ(box->GetTextElement()->GetSize(), (InterfacePoint{234, 60}));
    EXPECT_EQ(box->GetTextElement()->GetAlignment(), cText::kAlignLeft);
    // Unlike the panel look, the caption here catches the mouse, which is why the click on it
    // below does not reach the square.
    EXPECT_FALSE(box->GetTextElement()->IsMouseTransparent());

    // Only the square answers: a click on the caption does not tick.
    MoveMouse(200, 120);
    // The point (200, 120) is on the caption, while (120, 120) lies inside the 100..160 square.
    Tick();
    Click();
    Tick();
    EXPECT_FALSE(box->IsChecked());
    MoveMouse(120, 120);
    Tick();
    Click();
    Tick();
    EXPECT_TRUE(box->IsChecked());
    const cPanel* tick = box->GetCheckPanel();
    EXPECT_TRUE(tick->IsVisible());
    // The tick is inset by 3 on each side: 60 - 2 x 3 = 54.
    EXPECT_EQ(tick->GetPosition2D(), (InterfacePoint{3, 3}));
    EXPECT_EQ(tick->GetSize(), (InterfacePoint{54, 54}));
    // Text at 3/4 alpha on top, the base at 3/4 alpha lightened by 128 below.
    EXPECT_EQ(Colours(*tick), "BFFFFFFF BF8080FF 1 BFFFFFFF 1.5");
}

TEST_F(WidgetTest, TheImageLookTintsItsPictureByState)
{
    // The 64 x 32 picture is all white, so the sprite's colour is exactly the tint applied to it.
    WriteFile("Data/Textures/GUI/test_button.qtx", QtxBytes(64, 32, [](int, int) { return 0xFFFFFFFFu; }));
    cButton* button = Button("Picture", 100, 100, cButton::kToggle);
    button->Setup("Go", "system", 16.0f, cButton::kLookImage, cButton::kToggle, 0xFF0000FF, 0xFFFFFFFF, 0.0f);
    button->SetImage("GUI/test_button");
    // Setting an image resizes the button to the picture's size.
    EXPECT_EQ(button->GetSize(), (InterfacePoint{64, 32}));
    button->SetImage("GUI/missing");
    EXPECT_EQ(button->GetSize(), (InterfacePoint{64, 32})) << "an unknown picture changes nothing";
    Tick();
    const cSprite* image = button->GetImage();
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FALSE(button->GetPanel()->IsVisible());
    // The sprite is placed at (31, 15) on the 64 x 32 button. The growth check at the end compares
    // against this.
    EXPECT_EQ(image->GetLocalMatrix().GetTranslation(), cVector(31, 15, 0));
    EXPECT_FLOAT_EQ(image->GetWidth(), 64.0f);

    // Each row gives the tint in the plain image style and then in the bright style. The actions
    // carry over from row to row, so the last row is disabled while still checked.
    const struct
    {
        const char* state;
        std::function<void()> act;
        uint32_t plain, bright;
    } states[] = {
        {"normal", [] {}, 0xC0808080, 0xFF909090},
        {"hovered", [&] { MoveMouse(120, 110); }, 0xFFC0C0C0, 0xFFD0D0D0},
        {"held", [&] { ui->MouseDown(0); }, 0xFFFFFFFF, 0xFFFFFFFF},
        {"checked and hovered", [&] { ui->MouseUp(0); }, 0xFFFFFFFF, 0xFFFFFFFF},
        {"checked", [&] { MoveMouse(900, 900); }, 0xFFC0C0C0, 0xFFFFFFFF},
        {"disabled", [&] { button->SetEnabled(false); }, 0x40000000, 0xC0000000},
    };
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.state);
        state.act();
        Tick();
        EXPECT_EQ(image->GetColour(), state.plain);
        // The bright style is switched on only for the second check and switched off before the
        // next row. Layout recomputes the tint without needing a tick.
        button->SetImageStyle(cButton::kBrightImageStyle);
        button->Layout();
        EXPECT_EQ(image->GetColour(), state.bright);
        button->SetImageStyle(0);
    }
    EXPECT_EQ(button->GetTextElement()->GetTopColor(), 0x40000000u) << "a disabled caption is dimmed";
    // An explicit tint replaces the state-driven colours, even while the button is disabled.
    button->SetImageTint(0xFF123456);
    button->Layout();
    EXPECT_EQ(image->GetColour(), 0xFF123456u) << "a tint holds in every state";

    // Grown pictures (the menus' wobble) stay centred on the button.
    button->SetImageGrow(8, 4);
    // A growth of 8 and 4 makes the sprite 64 + 8 = 72 wide and 32 + 4 = 36 high. Its translation
    // moves from (31, 15) to (29, 14).
    button->Layout();
    EXPECT_FLOAT_EQ(image->GetWidth(), 72.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 36.0f);
    EXPECT_EQ(image->GetLocalMatrix().GetTranslation(), cVector(29, 14, 0));
}

TEST_F(WidgetTest, APanelIsABoxUnderThreePointsAndAPolygonFromThreeOn)
{
    cPanel* panel = QNEW cPanel;
    panel->CreateModels();
    panel->SetSize(200, 100);
    panel->SetColors(0xFFFF0000, 0xFF0000FF, cPanel::kBorderPlain, 0xFF00FF00, 4.0f);
    ui->AddElement(panel);

    cArray<cVector> points;
    points.Add(cVector(0, 0, 0));
    points.Add(cVector(50, 0, 0));
    // Two points are too few for a polygon. The panel therefore draws its rectangle fill at the
    // full 200 width, with the top colour at corner 0 and the bottom colour at corner 3, plus an
    // empty shape and a four-point outline.
    panel->SetPoints(points);
    panel->Layout();
    EXPECT_EQ(panel->GetFill()->GetWidth(), 200.0f);
    EXPECT_EQ(panel->GetFill()->GetCornerColour(0), 0xFFFF0000u);
    EXPECT_EQ(panel->GetFill()->GetCornerColour(3), 0xFF0000FFu);
    EXPECT_EQ(panel->GetShape()->GetPointCount(), 0);
    EXPECT_EQ(panel->GetOutline()->GetPointCount(), 4);

    points.Add(cVector(25, 40, 0));
    // A third point switches the panel to the polygon: the rectangle fill drops to width 0, and
    // both the shape and the outline take the three points.
    panel->SetPoints(points);
    panel->Layout();
    EXPECT_EQ(panel->GetFill()->GetWidth(), 0.0f);
    EXPECT_EQ(panel->GetShape()->GetPointCount(), 3);
    EXPECT_EQ(panel->GetOutline()->GetPointCount(), 3);

    // Bevels shade the border's corners grey; plain borders leave them white.
    panel->ClearPoints();
    // The top edge, whose normal tilts up out of the screen: lit by the light from the top left, dark
    // under the light from the bottom right, the other way round when the bevel is sunk.
    const struct
    {
        int style;
        uint32_t firstCorner;
    } bevels[] = {{cPanel::kBorderPlain, 0xFFFFFFFF},
                  {cPanel::kBorderLitRaised, 0xFFECECEC},
                  {cPanel::kBorderLitSunk, 0xFF000000},
                  {cPanel::kBorderShadedRaised, 0xFF000000},
                  {cPanel::kBorderShadedSunk, 0xFFECECEC}};
    // Only the border style changes from row to row, and the colour of the first outline corner
    // shows the shading.
    for (const auto& bevel : bevels)
    {
        SCOPED_TRACE(bevel.style);
        panel->SetColors(0xFFFF0000, 0xFF0000FF, bevel.style, 0xFF00FF00, 4.0f);
        panel->Layout();
        EXPECT_EQ(panel->GetOutline()->GetPointColour(0), bevel.firstCorner);
    }

    // A shadow fills the panel's size at its offset, its edge fading out around it.
    EXPECT_EQ(panel->GetShadowRectangle()->GetWidth(), 0.0f);
    EXPECT_EQ(panel->GetShadowEdge()->GetPointCount(), 0);
    panel->SetShadow(0x80000000, 6.0f, cVector(5, 7, 0));
    panel->Layout();
    EXPECT_EQ(panel->GetShadowRectangle()->GetWidth(), 200.0f);
    EXPECT_EQ(panel->GetShadowRectangle()->GetCornerColour(2), 0x80000000u);
    EXPECT_EQ(panel->GetShadowRectangle()->GetLocalMatrix().GetTranslation(), cVector(5, 7, 0));
    EXPECT_EQ(panel->GetShadowEdge()->GetPointCount(), 4);
    // A softness of 0 keeps the shadow rectangle but removes its fading edge.
    panel->SetShadow(0x80000000, 0.0f, cVector(5, 7, 0));
    panel->Layout();
    EXPECT_EQ(panel->GetShadowEdge()->GetPointCount(), 0) << "no softness, no edge";
}

TEST_F(WidgetTest, AnImagePanelTakesItsPictureSizeAndFadesItsColour)
{
    // The 128 x 64 picture is white, so what the sprite shows is the panel's own colour.
    WriteFile("Data/Textures/GUI/test_panel.qtx", QtxBytes(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
    ciImagePanel* panel = QNEW ciImagePanel;
    panel->CreateModels();
    ui->AddElement(panel);
    panel->SetImage("GUI/test_panel");
    EXPECT_EQ(panel->GetSize(), (InterfacePoint{128, 64}));
    panel->SetImage("GUI/missing");
    EXPECT_EQ(panel->GetSize(), (InterfacePoint{128, 64}));
    panel->Layout();
    EXPECT_FLOAT_EQ(panel->GetSprite()->GetWidth(), 128.0f);
    // The sprite sits at (63, 31) on the 128 x 64 panel, the same placement the button gave (31,
    // 15) for 64 x 32.
    EXPECT_EQ(panel->GetSprite()->GetLocalMatrix().GetTranslation(), cVector(63, 31, 0));

    panel->SetColor(0xFFFFFFFF);
    panel->FadeTo(0x00000000, 1.0f);
    Tick(0.5f);
    // Halfway through a one-second fade from white to transparent black, every channel stands at
    // 0x80.
    EXPECT_EQ(panel->GetColor(), 0x80808080u);
    EXPECT_FALSE(panel->IsSuspended());
    // Another 0.6 s runs past the end of the fade: the colour stops at the target and the panel
    // becomes suspended.
    Tick(0.6f);
    EXPECT_EQ(panel->GetColor(), 0u);
    EXPECT_TRUE(panel->IsSuspended()) << "faded to nothing: hidden";
    // Starting a fade from the suspended state brings the panel back at once.
    panel->FadeTo(0xFF00FF00, 0.5f);
    Tick(0.25f);
    EXPECT_FALSE(panel->IsSuspended()) << "shown while it fades";
    Tick(0.25f);
    EXPECT_EQ(panel->GetColor(), 0xFF00FF00u);
    EXPECT_FALSE(panel->IsSuspended());
}

TEST_F(WidgetTest, WidgetsMakeTheirModelsAgainAfterDestroyingThem)
{
    // A 256 texture registered under Fonts/remade gives LoadFont a sheet for a font named remade.
    ASSERT_NE(
        manager->CreateTexture("Fonts/remade", 256, cTexture::kFormatArgb32, cTexture::kUsageNormal, false),
        nullptr);
    cFont* font = ui->LoadFont("remade");
    const struct
    {
        const char* what;
        std::function<cInterfaceObject*()> make;
        // models is the number of models each widget holds after it has been remade and laid out
        // again.
        int models;
    } cases[] = {
        {"a button keeps its children and makes its picture again", [&] { return Button("Again", 0, 0, 0); },
         1},
        {"a panel",
         []
         {
             cPanel* panel = QNEW cPanel;
             panel->CreateModels();
             return panel;
         },
         5},
        {"an image panel",
         []
         {
             ciImagePanel* panel = QNEW ciImagePanel;
             panel->CreateModels();
             return panel;
         },
         1},
        {"a text shows its font again",
         [&]
         {
             cText* text = QNEW cText;
             text->CreateModels();
             text->SetFontRecord(font);
             text->SetText("A");
             return text;
         },
         1},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        cInterfaceObject* widget = entry.make();
        // Each widget is laid out once before its models are destroyed, then recreated and laid
        // out again. Destroying them leaves the widget with no models at all.
        widget->SetSize(100, 40);
        widget->Layout();
        widget->DestroyModels();
        EXPECT_EQ(widget->GetModelCount(), 0);
        widget->CreateModels();
        widget->Layout();
        EXPECT_EQ(widget->GetModelCount(), entry.models);
        if (cText* text = dynamic_cast<cText*>(widget))
        {
            // After recreation, the text's single quad draws from the font's sheet.
            EXPECT_EQ(text->GetModel()->GetPartTexture(0, 0), font->GetTexture());
            EXPECT_EQ(text->GetModel()->GetQuadCount(), 1);
        }
        // The button belongs to the interface, the others to the test.
        if (!dynamic_cast<cButton*>(widget))
            delete widget;
    }
}

TEST_F(InterfaceTest, FontsAreLookedUpWithTheSuffixForTheTextureSizeAndFallBackToTheFirst)
{
    // The interface starts with two fonts, and the first one, system, is what failed lookups fall
    // back to.
    EXPECT_EQ(ui->GetFontCount(), 2);
    EXPECT_EQ(std::string(ui->GetFont(0)->GetName().Text()), "system");
    EXPECT_EQ(std::string(ui->GetFont(1)->GetName().Text()), "menufont_01");
    const std::string sheet = QtxBytes(32, 32, [](int, int) { return 0xFFFFFFFFu; });
    // Only two sheets exist: big_cn at full size, and small_lowres_cn for devices with small
    // textures.
    WriteFile("Data/Textures/Fonts/big_cn.qtx", sheet);
    WriteFile("Data/Textures/Fonts/small_lowres_cn.qtx", sheet);
    const struct
    {
        uint32_t maxTexture;
        const char* asked;
        const char* found;
    } cases[] = {
        {4096, "big", "big_cn"},
        {2048, "big", "big_cn"},
        {1024, "small", "small_lowres_cn"},
        // The sheet for small textures is missing: the first font stands in.
        {1024, "big", "system"},
        {4096, "unknown", "system"},
    };
    for (const auto& lookup : cases)
    {
        SCOPED_TRACE(std::string(lookup.asked) + " " + std::to_string(lookup.maxTexture));
        // Each lookup rebuilds the renderer and the interface with the row's maximum texture size,
        // so the chosen suffix follows that device limit. A big font at 1024 would need
        // big_lowres_cn, which is missing.
        delete ui;
        DestroyRenderer();
        graphics.SetCaps(DeviceCaps{lookup.maxTexture, lookup.maxTexture, 8, 8, 8});
        StartInterface(kWindowWidth, kWindowHeight);
        cText* text = QNEW cText;
        text->CreateModels();
        ui->AddElement(text);
        text->SetFont(lookup.asked);
        ASSERT_NE(text->GetFont(), nullptr);
        EXPECT_EQ(std::string(text->GetFont()->GetName().Text()), lookup.found);
        EXPECT_EQ(text->GetModel()->GetPartTexture(0, 0), text->GetFont()->GetTexture());
    }
    // A font keeps its sheet: resident, and not destroyed under the texts that show it.
    cFont* big = ui->FindFont("big_cn", true);
    ASSERT_NE(big->GetTexture(), nullptr);
    EXPECT_TRUE(big->GetTexture()->IsPersistent());
    TakePrinted();
    // Printed output is cleared first. The console command to destroy the font's sheet then leaves
    // the same texture registered in the manager.
    Run("Renderer/ResourceManager/DestroyTexture Fonts/big_cn");
    EXPECT_EQ(manager->GetTexture("Fonts/big_cn", false), big->GetTexture());
    // An unknown name with false still gives back the first font.
    EXPECT_EQ(ui->FindFont("nothing", false), ui->GetFont(0));
}

namespace
{
// The engine's part in a button's sounds: the interface's sounds go to the sound manager.
class cSoundManagerHost : public cInterfaceHost
{
public:
    // Hands each interface sound to a real sound manager, so the button's sounds reach its
    // channels and the silent device.
    explicit cSoundManagerHost(cSoundManager& sound) : manager(sound) {}
    void PlayInterfaceSound(const cString& soundName, float volume) override
    {
        manager.PlaySound(soundName, volume);
    }

private:
    cSoundManager& manager;
};
} // namespace

TEST_F(WidgetTest, AButtonsSoundsPlayOnTheSilentSoundDevice)
{
    // The game's own effects, made by the data tool.
    std::filesystem::create_directories(folder / "Data");
    // The test audio folder is linked in as Data/Audio inside the test's folder, so the manager
    // loads real effects by name.
    std::filesystem::create_directory_symlink(QORN_TEST_AUDIO, folder / "Data/Audio");
    cNullAudioDevice* device = QNEW cNullAudioDevice;
    cSoundManager sound;
    sound.Create(device);
    sound.SetSfxVolume(1.0f);
    cSoundManagerHost host(sound);
    ui->SetHost(&host);

    Button("Play", 100, 100, cButton::kPush);
    MoveMouse(150, 120);
    Tick();
    ui->MouseDown(0);
    Tick();
    std::vector<std::string> playing;
    // Channel 0 is skipped. Each other channel that is playing contributes its sound's name and
    // volume, in the same "name volume" form that TakeSounds returns.
    for (int index = 1; index < cSoundManager::kChannelCount; ++index)
    {
        const cSoundChannel* channel = sound.GetChannel(index);
        if (channel->IsPlaying() && channel->GetSound())
            playing.push_back(std::string(channel->GetSound()->name.Text()) + " " +
                              cRecordingHandler::Number(channel->GetVolume()));
    }
    EXPECT_EQ(playing, (std::vector<std::string>{"sfx/menu_mouseover_01 1", "sfx/menu_buttonclick_02 0.7"}));
    // The device mixes more than silence.
    std::vector<int16_t> mixed(2 * 4410);
    device->Pull(mixed.data(), 4410);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](int16_t sample) { return sample != 0; }));
    // The host is a local of this test, so the interface is pointed back at the fixture before the
    // host goes out of scope and before the sound manager is destroyed.
    ui->SetHost(this);
    sound.Destroy();
}
