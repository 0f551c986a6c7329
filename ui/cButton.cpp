// cButton: the three looks by state, the press, click and hover behaviour and the sounds.
#include "ui/cButton.h"

#include "base/TrackedAllocator.h"
#include "graphics/ColourHelpers.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"
#include "ui/InterfaceModels.h"
#include "ui/cElementHost.h"
#include "ui/cInterface.h"
#include "ui/cPanel.h"
#include "ui/cText.h"

#include <initializer_list>

namespace
{
constexpr float kBorderWidth = 3.0f;
constexpr float kTickInset = 3.0f;
constexpr float kTickBorderWidth = 1.5f;
constexpr float kCaptionGap = 6.0f;
// The image look's caption colour while disabled, used instead of any shade of TextColor.
constexpr uint32_t kDisabledCaption = 0x40000000;

uint32_t ScaleAlpha(uint32_t colour, uint32_t numerator, uint32_t denominator)
{
    // Only the top byte (alpha) is scaled, with integer division, and the colour bits pass through
    // untouched; alpha 255 at 3/8 gives 765 / 8 = 95, and at 3/4 gives 191.
    return (colour & 0x00FFFFFF) | ((colour >> 24) * numerator / denominator) << 24;
}

// A disabled button's colour: mostly the grey of its brightness, then darker.
uint32_t Greyed(uint32_t colour)
{
    return Brighten(Desaturate(colour), -32);
}

// One colour per button state for the image look; ImageColour takes bright when ImageStyle equals
// kBrightImageStyle and plain otherwise.
struct ImageShade
{
    uint32_t bright; // ImageStyle 3
    uint32_t plain;  // any other style
};
constexpr ImageShade kImageDisabled{0xC0000000, 0x40000000};
constexpr ImageShade kImageNormal{0xFF909090, 0xC0808080};
constexpr ImageShade kImageHovered{0xFFD0D0D0, 0xFFC0C0C0};
constexpr ImageShade kImageChecked{0xFFFFFFFF, 0xFFC0C0C0};
constexpr ImageShade kImagePressed{0xFFFFFFFF, 0xFFFFFFFF};
} // namespace

cButton::cButton()
{
    className = "BUTTON";
    name = "Button";
    Kind = kKind;
    // A button must receive the mouse itself to get enter, press and click events.
    MouseTransparent = false;
}

void cButton::CreateModels()
{
    // The picture is the button's own model and goes with DestroyModels; the children stay.
    if (!Image)
    {
        // Created again after each DestroyModels, which drops only this pointer.
        Image = NewInterfaceSprite();
        AddModel(Image);
    }
    // Panel, CheckPanel and Text are created together, so a non-null Panel means all three exist
    // and Layout may use them without checks.
    if (!Panel)
    {
        Panel = QNEW cPanel;
        CheckPanel = QNEW cPanel;
        CheckPanel->SetName("CheckPanel");
        Text = QNEW cText;
        for (cInterfaceObject* child :
             {static_cast<cInterfaceObject*>(Panel), static_cast<cInterfaceObject*>(CheckPanel),
              static_cast<cInterfaceObject*>(Text)})
        {
            child->CreateModels();
            AddChild(child);
        }
    }
    // New models know nothing of the current state, so the next layout must repaint them.
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cButton::DestroyModels()
{
    // Clearing the pointer lets CreateModels and SetImage build a fresh sprite, since the base
    // class releases the button's own models.
    Image = nullptr;
    cInterfaceObject::DestroyModels();
}

// ---- Setters ----

void cButton::Setup(const cString& caption, const cString& fontName, float fontSize, int look, int behaviour,
                    uint32_t baseColor, uint32_t textColor, float textSpacing)
{
    Caption = caption;
    FontName = fontName;
    FontSize = fontSize;
    Look = look;
    Behaviour = behaviour;
    BaseColor = baseColor;
    TextColor = textColor;
    TextSpacing = textSpacing;
    Dirty = true;
}

void cButton::SetCaption(const cString& caption)
{
    Caption = caption;
    Dirty = true;
}

void cButton::SetBehaviour(int behaviour)
{
    Behaviour = behaviour;
    Dirty = true;
}

void cButton::SetImageStyle(int style)
{
    ImageStyle = style;
    Dirty = true;
}

void cButton::SetImageTint(uint32_t argb)
{
    ImageTint = argb;
    Dirty = true;
}

void cButton::SetTextOffset(float x, float y, float z)
{
    TextOffset = cVector(x, y, z);
    Dirty = true;
}

void cButton::SetImageColor(uint32_t argb)
{
    if (Image)
        Image->SetColour(argb);
}

void cButton::SetImage(const cString& textureName)
{
    // Image is null before the first CreateModels and after DestroyModels.
    if (!Image)
        CreateModels();
    cTexture* texture = FindInterfaceTexture(textureName);
    // An unknown or empty texture leaves the current picture and size as they are.
    if (!texture)
        return;
    Image->SetPartTexture(0, 0, texture);
    // The button takes the picture's pixel size, so its hit area matches what is drawn.
    SetSize(float(texture->GetWidth()), float(texture->GetHeight()));
}

void cButton::SetChecked(bool checked)
{
    Checked = checked;
    Dirty = true;
}

void cButton::Release()
{
    // A held button keeps its check until the press ends.
    if (Held)
        return;
    Checked = false;
    Dirty = true;
}

// ---- Events ----

void cButton::PlaySound(const char* sound, float volume) const
{
    if (cElementHost* host = cElementHost::Get())
        host->PlaySound(sound, volume);
}

void cButton::OnMouseEnter()
{
    HoverFlag = true;
    PlaySound(kHoverSound, kHoverVolume);
    Dirty = true;
    cInterfaceObject::OnMouseEnter();
}

void cButton::OnMouseLeave()
{
    HoverFlag = false;
    Dirty = true;
    cInterfaceObject::OnMouseLeave();
}

void cButton::OnMouseDown(int button)
{
    Held = true;
    // Checked is read before a radio press sets it, so pressing an unchecked radio button plays
    // the click, while pressing a checked push or radio button stays silent.
    if (!Checked || Behaviour == kToggle)
        PlaySound(kClickSound, kClickVolume);
    if (Behaviour == kRadio)
    {
        // Siblings are unchecked first, so exactly this button ends up checked in its group.
        UncheckRadioSiblings();
        Checked = true;
    }
    Dirty = true;
    cInterfaceObject::OnMouseDown(button);
}

void cButton::OnMouseUp(int button)
{
    Held = false;
    Dirty = true;
    cInterfaceObject::OnMouseUp(button);
}

void cButton::OnClick(int button)
{
    if (Behaviour == kToggle)
    {
        // Flips only on a click, so a press that leaves the button before release does not toggle
        // it.
        Checked = !Checked;
        Dirty = true;
    }
    cInterfaceObject::OnClick(button);
}

void cButton::UncheckRadioSiblings()
{
    // The siblings are the parent element's children, or the interface's top-level elements.
    auto uncheck = [this](cModule* sibling)
    {
        cButton* other = dynamic_cast<cButton*>(sibling);
        // Only other checked radio buttons are touched; the Kind test also skips classes derived
        // from cButton with a different kind, and unchecked ones are not marked dirty.
        if (!other || other == this || other->Kind != kKind || other->Behaviour != kRadio || !other->Checked)
            return;
        other->Checked = false;
        other->Dirty = true;
    };
    if (parent && parent != GetInterface())
    {
        for (int index = 0; index < parent->children.Count(); ++index)
            uncheck(parent->children.At(index));
        return;
    }
    if (cInterface* layer = GetInterface())
    {
        for (int index = 0; index < layer->GetBodyCount(); ++index)
            uncheck(layer->GetBody(index));
    }
}

// ---- Layout ----

cButton::Shades cButton::MakeShades() const
{
    // Greying comes first, so every shade below is derived from the greyed colour.
    const uint32_t base = Enabled ? BaseColor : Greyed(BaseColor);
    const uint32_t text = Enabled ? TextColor : Greyed(TextColor);
    Shades shades;
    // With the default BaseColor of full alpha, base38 has alpha 95 and base34 alpha 191, and the
    // darker and lighter shades keep those alphas.
    shades.base38 = ScaleAlpha(base, 3, 8);
    shades.base34 = ScaleAlpha(base, 3, 4);
    shades.dark128 = Brighten(shades.base38, -128);
    shades.dark64 = Brighten(shades.base38, -64);
    shades.text34 = ScaleAlpha(text, 3, 4);
    shades.text34Light = Brighten(shades.text34, 64);
    shades.base34Light = Brighten(shades.base34, 128);
    shades.text = text;
    return shades;
}

void cButton::Layout()
{
    if (Panel)
    {
        const Shades shades = MakeShades();
        // Both panels lose the previous look's position, size and points, so switching looks
        // leaves nothing behind; the chosen look then sets only what it shows.
        for (cPanel* panel : {Panel, CheckPanel})
        {
            panel->SetPosition2D(0.0f, 0.0f);
            panel->SetSize(0.0f, 0.0f);
            panel->ClearPoints();
        }
        if (Look == kLookImage)
            LayoutImageLook(shades);
        else if (Look == kLookCheckBox)
            LayoutCheckBoxLook(shades);
        else
            LayoutPanelLook(shades);
        // The children lay out only after the look has set their sizes and colours.
        CheckPanel->Layout();
        Panel->Layout();
        Text->Layout();
    }
    cInterfaceObject::Layout();
}

void cButton::PaintPanel(cPanel& panel, const Shades& shades) const
{
    // Held and checked draw the same, so a checked toggle or radio button stays sunk after
    // release.
    const bool down = Held || Checked;
    if (!down)
    {
        // Up uses the lit raised border; hover picks base38 instead of dark128 for the first
        // colour and dark128 instead of dark64 for the second.
        panel.SetColors(HoverFlag ? shades.base38 : shades.dark128,
                        HoverFlag ? shades.dark128 : shades.dark64, cPanel::kBorderLitRaised, shades.base34,
                        kBorderWidth);
        return;
    }
    // Down uses the shaded border, with the first colour one step darker than when up.
    panel.SetColors(HoverFlag ? shades.dark128 : shades.dark64, HoverFlag ? shades.base38 : shades.dark128,
                    cPanel::kBorderShadedRaised, shades.base34, kBorderWidth);
}

void cButton::PlaceCaption(float x, float y, float width, float height, int alignment, uint32_t colour,
                           bool mouseTransparent)
{
    // The font is looked up only when its name changed or Text has none yet, for example after its
    // models were rebuilt.
    if (captionFont != FontName || !Text->GetFont())
    {
        Text->SetFont(FontName);
        captionFont = FontName;
    }
    Text->SetText(Caption);
    Text->SetPosition2D(x, y);
    Text->SetSize(width, height);
    // The same colour is given for both colour arguments of the style.
    Text->SetStyle(alignment, colour, FontSize, FontSize, TextSpacing, colour, 0.0f, true);
    Text->SetMouseTransparent(mouseTransparent);
    Text->SetVisible(true);
}

void cButton::LayoutPanelLook(const Shades& shades)
{
    Image->SetVisible(false);
    CheckPanel->SetVisible(false);
    Panel->SetVisible(true);
    Panel->SetSize(Size.x, Size.y);
    PaintPanel(*Panel, shades);
    PlaceCaption((Size.y - FontSize) / 2.0f, 0.0f, Size.x, Size.y, cText::kAlignCentre,
                 HoverFlag ? shades.text34Light : shades.text34, true);
}

void cButton::LayoutCheckBoxLook(const Shades& shades)
{
    Image->SetVisible(false);
    Panel->SetVisible(true);
    // The box is a square of the button's height; at height 24 it is 24 by 24.
    Panel->SetSize(Size.y, Size.y);
    PaintPanel(*Panel, shades);
    CheckPanel->SetVisible(Checked);
    if (Checked)
    {
        CheckPanel->SetPosition2D(kTickInset, kTickInset);
        // A 3-unit inset on each side: at height 24 the tick is 18 by 18 at (3, 3).
        CheckPanel->SetSize(Size.y - 2.0f * kTickInset, Size.y - 2.0f * kTickInset);
        CheckPanel->SetColors(shades.text34, shades.base34Light, cPanel::kBorderLitRaised, shades.text34,
                              kTickBorderWidth);
    }
    // Only the square answers the mouse: a press on the caption reaches the caption.
    PlaceCaption(Size.y + kCaptionGap, 0.0f, Size.x - Size.y - kCaptionGap, Size.y, cText::kAlignLeft,
                 HoverFlag ? shades.text34Light : shades.text34, false);
}

void cButton::LayoutImageLook(const Shades& shades)
{
    Panel->SetVisible(false);
    CheckPanel->SetVisible(false);
    Image->SetVisible(true);
    // A non-zero tint wins over every state colour, including the disabled one.
    Image->SetColour(ImageTint != 0 ? ImageTint : ImageColour());
    const InterfacePoint grow = ImageGrow;
    Image->SetSize(Size.x + grow.x, Size.y + grow.y);
    Image->SetPosition((Size.x - grow.x / 2.0f) / 2.0f - 1.0f, (Size.y - grow.y / 2.0f) / 2.0f - 1.0f, 0.0f);
    PlaceCaption(TextOffset.x, Size.y / 2.0f - FontSize / 2.0f + TextOffset.y, Size.x, Size.y,
                 cText::kAlignCentre, ImageCaptionColour(shades), true);
}

uint32_t cButton::ImageColour() const
{
    const ImageShade* shade = &kImageNormal;
    // Order matters: disabled beats everything, then pressed, where checked and hovered together
    // also count as pressed, then checked, then hovered.
    if (!Enabled)
        shade = &kImageDisabled;
    else if (Held || (Checked && HoverFlag))
        shade = &kImagePressed;
    else if (Checked)
        shade = &kImageChecked;
    else if (HoverFlag)
        shade = &kImageHovered;
    return ImageStyle == kBrightImageStyle ? shade->bright : shade->plain;
}

uint32_t cButton::ImageCaptionColour(const Shades& shades) const
{
    if (!Enabled)
        return kDisabledCaption;
    // A held or checked button shows the full text colour rather than its 3/4-alpha shades.
    if (Held || Checked)
        return shades.text;
    return HoverFlag ? shades.text34Light : shades.text34;
}
