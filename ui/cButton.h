// cButton: a button with a panel, check-box or picture look, push, toggle or radio behaviour, its caption and
// its sounds.
#pragma once

#include "base/cVector.h"
#include "ui/cInterfaceObject.h"

#include <cstdint>

class cPanel;
class cSprite;
class cText;

// A button's look follows its state at every layout: Enabled, hovered, Held (pressed, not yet
// released) and Checked (toggle and radio buttons). All shades derive from BaseColor and TextColor;
// a disabled button draws them greyed and darkened. Entering plays the hover sound; pressing plays the
// click sound, except on a radio button already checked. A toggle button flips at each click (press
// and release on it); a radio button checks itself on the press and unchecks the checked radio buttons
// among its siblings.
//
// Children: "Panel" (the body of the panel and check-box looks), "CheckPanel" (the tick), "Text" (the
// caption); the picture of the image look is the button's own sprite.
class cButton : public cInterfaceObject
{
public:
    enum eLook
    {
        kLookPanel = 0,
        kLookCheckBox = 1,
        kLookImage = 2,
    };
    enum eBehaviour
    {
        kPush = 0,
        kToggle = 1,
        kRadio = 2,
    };
    static constexpr const char* kKind = "Button";
    static constexpr const char* kHoverSound = "sfx/menu_mouseover_01";
    static constexpr float kHoverVolume = 1.0f;
    static constexpr const char* kClickSound = "sfx/menu_buttonclick_02";
    static constexpr float kClickVolume = 0.7f;
    // The image style whose pictures go from dim to full white.
    static constexpr int kBrightImageStyle = 3;

    cButton();

    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown(int button) override;
    void OnMouseUp(int button) override;
    void OnClick(int button) override;

    void Setup(const cString& caption, const cString& fontName, float fontSize, int look, int behaviour,
               uint32_t baseColor, uint32_t textColor, float textSpacing);
    void SetCaption(const cString& caption);
    const cString& GetCaption() const { return Caption; }
    void SetBehaviour(int behaviour);
    int GetBehaviour() const { return Behaviour; }
    int GetLook() const { return Look; }
    void SetImageStyle(int style);
    // Not 0: the picture's colour in every state.
    void SetImageTint(uint32_t argb);
    void SetTextOffset(float x, float y, float z);
    // The picture's colour at once, until the next layout.
    void SetImageColor(uint32_t argb);
    // Shows the texture (loaded when missing) and takes its size; an unknown name changes nothing.
    void SetImage(const cString& textureName);
    void SetChecked(bool checked);
    // Unchecks the button unless it is held.
    void Release();
    bool IsChecked() const { return Checked; }
    bool IsHovered() const { return HoverFlag; }
    bool IsHeld() const { return Held; }

    cPanel* GetPanel() const { return Panel; }
    cPanel* GetCheckPanel() const { return CheckPanel; }
    cText* GetTextElement() const { return Text; }
    cSprite* GetImage() const { return Image; }

private:
    // The shades of the look, from the base and text colours as the state has them.
    struct Shades
    {
        uint32_t base38;      // base at 3/8 alpha
        uint32_t base34;      // base at 3/4 alpha
        uint32_t dark128;     // base38 darker by 128
        uint32_t dark64;      // base38 darker by 64
        uint32_t text34;      // text at 3/4 alpha
        uint32_t text34Light; // text34 lighter by 64
        uint32_t base34Light; // base34 lighter by 128
        uint32_t text;        // the text colour, greyed when disabled
    };
    Shades MakeShades() const;
    void LayoutPanelLook(const Shades& shades);
    void LayoutCheckBoxLook(const Shades& shades);
    void LayoutImageLook(const Shades& shades);
    void PaintPanel(cPanel& panel, const Shades& shades) const;
    void PlaceCaption(float x, float y, float width, float height, int alignment, uint32_t colour,
                      bool mouseTransparent);
    uint32_t ImageColour() const;
    uint32_t ImageCaptionColour(const Shades& shades) const;
    void UncheckRadioSiblings();
    void PlaySound(const char* sound, float volume) const;

    int Look = kLookPanel;
    int Behaviour = kPush;
    cString Caption;
    cString FontName = "system";
    uint32_t BaseColor = 0xFF0000FF;
    uint32_t TextColor = 0xFFFFFFFF;
    cPanel* Panel = nullptr;
    cPanel* CheckPanel = nullptr;
    cText* Text = nullptr;
    cSprite* Image = nullptr;
    float FontSize = 16.0f;
    float TextSpacing = 0.0f;
    bool Held = false;
    bool HoverFlag = false;
    bool Checked = false;
    cVector TextOffset{0.0f, 0.0f, 0.0f};
    int ImageStyle = 0;
    uint32_t ImageTint = 0;
    // The font the caption was last given, so that it is looked up only when it changes.
    cString captionFont;
};
