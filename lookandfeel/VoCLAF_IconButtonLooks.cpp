/*
 * Paints the plug-in's icon buttons: nudge arrows, the six-choice direction row, the small dice,
 * close and menu buttons, the menu and pen buttons, the text direction buttons, and the top-bar
 * step-lock and preset buttons. Each look uses the button's text to pick its icon,
 * ButtonLookParts::colour to read the button's colour ids, and StyleProperties written onto the
 * button for hover fade, position and shape. Icons come from IconPaths and are drawn by
 * IconDrawing into fixed-size boxes around the button's centre. The helpers in this file hold no
 * state, so every paint is worked out again from the button.
 */
#include "VoCLAF_IconButtonLooks.h"

#include "ButtonLookParts.h"
#include "IconDrawing.h"
#include "MirkSeq_ColorTheme.h"
#include "NumberOutlineDrawing.h"
#include "StoredPaths.h"
#include "StyleProperties.h"
#include "core/ValueConversion.h"

using namespace ButtonLookParts;

namespace
{
    // The single stroke used for every arrow icon here: 1 px wide, with curved joints and rounded
    // caps.
    const juce::PathStrokeType arrowStroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // White at an alpha computed from the hover fade.
    juce::Colour hoverWhite (const juce::Button& b)
    {
        // The alpha is 0.08 × fade, clamped to 0..1: fade 1 gives 0.08, fade 0.5 gives 0.04, and a
        // missing fade gives fully transparent white.
        const auto fade = StyleProperties::readDouble (b, StyleProperties::fade, 0.0);
        return juce::Colours::white.withAlpha ((float) juce::jlimit (0.0, 1.0, 0.08 * fade));
    }

    // The square of the button's width centred vertically, which the icon buttons' backdrops fill.
    juce::Rectangle<float> centredSquare (const juce::Button& b)
    {
        const auto w = (float) b.getWidth(), h = (float) b.getHeight();
        // The square's top is at h / 2 - w / 2: a 24 × 30 button gives a square at y = 3. When w
        // exceeds h, the square extends past the top and bottom. jmax keeps a zero or negative
        // width from giving a negative height.
        return { 0.0f, h / 2.0f - w / 2.0f, w, juce::jmax (w, 0.0f) };
    }

    // The three dots stretched onto their 3 x 14 box and shrunk to 0.9 about the button's middle.
    juce::Path menuDots (const juce::Button& b)
    {
        const auto centre = boundsOf (b).getCentre();
        // After the 0.9 scale the dots cover about 2.7 × 12.6 px, whatever the size of the button.
        return scaledAbout (IconDrawing::stretchedOnto (IconDrawing::decode (IconPaths::threeDots),
                                                        juce::Rectangle<float> (3.0f, 14.0f).withCentre (centre)),
                            0.9f, centre);
    }
}

//==============================================================================
juce::Rectangle<float> VoCLAF_NudgeButton::arrowBox (float w, float h) const
{
    // A 14 × 16 box centred on the button: a 30 × 24 button puts it at (8, 4).
    return { w / 2.0f - 7.0f, h / 2.0f - 8.0f, 14.0f, 16.0f };
}

juce::Rectangle<float> VoCLAF_NudgeButton3::arrowBox (float w, float h) const
{
    // The same centring, but with an 18 × 18 box, so this variant's arrow is drawn larger.
    return { w / 2.0f - 9.0f, h / 2.0f - 9.0f, 18.0f, 18.0f };
}

void VoCLAF_NudgeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // The rounded fill is inset half a pixel and shrunk by one, so its 1 px edge stays inside the
    // bounds; jmax stops buttons narrower than 1 px from getting a negative size.
    const auto active = isOn (b);
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();

    g.setColour (colour (b, active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.0f);

    // The "on" text colour is used when the button is active or hovered; isMouseOver (false)
    // ignores the mouse over child components.
    auto arrowColour = colour (b, active || b.isMouseOver (false) ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId);

    // While the hover fade runs, it alone decides the colour, whatever the state.
    const auto fade = StyleProperties::readDouble (b, StyleProperties::fade, 0.0);
    if (fade > 0.0)
        arrowColour = colour (b, juce::TextButton::textColourOffId).brighter ((float) (1.1 * fade));

    // Only text that begins with 0 or 1 draws an arrow; any other value leaves just the
    // background. Text 0 maps to directionIcons[1] and text 1 to directionIcons[0].
    const auto choice = ValueConversion::leadingInteger (b.getButtonText());
    if (choice != 0 && choice != 1)
        return;

    // Text 0 shifts left, 1 right: the left and right arrows of the direction icons.
    IconDrawing::stroke (g, IconPaths::directionIcons[choice == 0 ? 1 : 0], arrowBox (w, h), arrowColour, arrowStroke);
}

//==============================================================================
void VoCLAF_DirSvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // A button without the index property reads 0, so it is drawn as the left end of the row.
    const auto index = StyleProperties::readInt (b, StyleProperties::index, 0);

    // The ends of the row of six are rounded on their outer side.
    juce::Path shape;
    // The flags run top-left, top-right, bottom-left, bottom-right: index 0 rounds both left
    // corners and index 5 both right corners.
    if (index == 0 || index == 5)
        shape.addRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 4.0f, index == 0, index == 5, index == 0, index == 5);
    else
        shape.addRectangle (0.0f, 0.0f, w, h);

    g.setColour (colour (b, juce::TextButton::buttonColourId));
    g.fillPath (shape);

    // The icon box is w - 0.56h wide and 0.44h high, centred: a 40 × 25 button gives a 26 × 11 box
    // at (7, 7).
    const auto iconWidth = juce::jmax (w - 0.56f * h, 0.0f), iconHeight = juce::jmax (0.44f * h, 0.0f);
    const auto box = juce::Rectangle<float> (w / 2.0f - iconWidth / 2.0f, h / 2.0f - iconHeight / 2.0f, iconWidth, iconHeight);
    const auto iconColour = colour (b, juce::TextButton::buttonOnColourId);

    // The single arrows and the question marks sit a little further in than the arrow pairs.
    auto inset = [&box] (float dx, float dy) {
        // Shrinks the box by dx on the left and right and by dy on the top and bottom; jmax keeps
        // the size from going below zero.
        return juce::Rectangle<float> (box.getX() + dx, box.getY() + dy, juce::jmax (box.getWidth() - 2.0f * dx, 0.0f),
                                       juce::jmax (box.getHeight() - 2.0f * dy, 0.0f));
    };

    // Here the choice indexes directionIcons directly, unlike the nudge button: choices 0 to 3 are
    // stroked and 4 and 5 filled. Text outside 0..5 draws no icon, but the shape is still drawn.
    switch (const auto choice = ValueConversion::leadingInteger (b.getButtonText()))
    {
        case 0:
        case 1: IconDrawing::stroke (g, IconPaths::directionIcons[choice], inset (1.1f, 1.0f), iconColour, arrowStroke); break;
        case 2:
        case 3: IconDrawing::stroke (g, IconPaths::directionIcons[choice], box, iconColour, arrowStroke); break;
        case 4:
        case 5: IconDrawing::fill (g, IconPaths::directionIcons[choice], inset (1.5f, 1.5f), iconColour); break;
        default: break;
    }

    // The veil is painted last, over the whole shape, so an active choice tints both its
    // background and its icon.
    if (isOn (b))
    {
        g.setColour (juce::Colour (MirkSeq_ColorTheme::activeDirectionVeilColour));
        g.fillPath (shape);
    }
}

//==============================================================================
void VoCLAF_IconButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto text = b.getButtonText();
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();

    // Only "dice" and "menu" get a backdrop. Its colour comes from getToggleState, while the icon
    // colour below comes from isOn.
    if (text == "dice" || text == "menu")
    {
        g.setColour (b.getToggleState() ? juce::Colour (MirkSeq_ColorTheme::iconButtonOnBackdropColour) : hoverWhite (b));
        g.fillRoundedRectangle (centredSquare (b), 2.0f);
    }

    const auto iconColour = colour (b, isOn (b) ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    // The die is 13 px and the cross 12 px, each centred; any other text draws nothing at all.
    if (text == "dice")
        IconDrawing::fill (g, IconPaths::dieFace, { w / 2.0f - 6.5f, h / 2.0f - 6.5f, 13.0f, 13.0f }, iconColour);
    else if (text == "close")
        IconDrawing::fill (g, IconPaths::smallCross, { w / 2.0f - 6.0f, h / 2.0f - 6.0f, 12.0f, 12.0f }, iconColour);
    else if (text == "menu")
    {
        g.setColour (iconColour);
        g.fillPath (menuDots (b));
    }
}

void VoCLAF_IconMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto text = b.getButtonText();
    const auto square = centredSquare (b);

    // The plain backdrop is drawn for any text; only "menu" and "pen" add the hover layer and an
    // icon.
    g.setColour (colour (b, juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (square, 2.0f);

    if (text != "menu" && text != "pen")
        return;

    g.setColour (hoverWhite (b));
    g.fillRoundedRectangle (square, 2.0f);

    const auto centre = boundsOf (b).getCentre();
    // The pencil is placed on a 16 × 16 box centred on the button and scaled by 0.9 about the
    // centre, like the dots. Its colour follows the toggle state through the text on and off ids.
    const auto icon = text == "menu"
                          ? menuDots (b)
                          : scaledAbout (IconDrawing::stretchedOnto (IconDrawing::decode (IconPaths::pencil),
                                                                     juce::Rectangle<float> (16.0f, 16.0f).withCentre (centre)),
                                         0.9f, centre);
    g.setColour (colour (b, b.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.fillPath (icon);
}

//==============================================================================
void VoCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                             bool highlighted, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // Nothing is drawn when either side is 1 px or less, since the half-pixel-inset frame would
    // have no size.
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;

    // The corner size comes from the cornerfactor property, 2 by default.
    const auto corner = (float) StyleProperties::readDouble (b, StyleProperties::cornerfactor, 2.0);
    const auto frame = connectedRoundedRectangle (b, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, corner);
    const auto enabled = b.isEnabled();

    // The "on" fill is used only while the button is enabled; a disabled button always shows its
    // plain colour.
    g.setColour (colour (b, enabled && isOn (b) ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillPath (frame);

    // The outline appears only on an enabled, highlighted button, in the "on" colour brightened by
    // 0.1.
    if (! enabled || ! highlighted)
        return;

    g.setColour (colour (b, juce::TextButton::buttonOnColourId).brighter (0.1f));
    g.strokePath (frame, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void VoCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button shows no text.
    if (! b.isEnabled())
        return;

    // The inset is 8 % of the height on each side, and the point height is fontsize × the reduced
    // height: h 30 gives an inset of 2.4, an area 25.2 px high, and 16.38 pt at the default 0.65.
    const auto inset = 0.08f * (float) b.getHeight();
    drawGlyphTextScaled (g, b.getButtonText(), StyleProperties::readString (b, StyleProperties::fontface, "Regular"),
                         boundsOf (b).reduced (inset),
                         (float) StyleProperties::readDouble (b, StyleProperties::fontsize, 0.65),
                         colour (b, isOn (b) ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
                         juce::Justification::centred, 0.0f);
}

//==============================================================================
namespace
{
    // The top bar's buttons: a bar 32 pixels high across the button, whatever its height.
    void fillTopBarButton (juce::Graphics& g, juce::Button& b)
    {
        // A disabled top-bar button draws no background.
        if (! b.isEnabled())
            return;

        g.setColour (isPressed (b) ? juce::Colour (MirkSeq_ColorTheme::pressedTopBarColour)
                                   : colour (b, juce::TextButton::buttonColourId));
        // The bar is 32 px high, centred vertically: h 40 puts it at y = 4, and buttons lower than
        // 32 px have the bar run past their edges.
        g.fillRoundedRectangle (0.0f, (float) b.getHeight() / 2.0f - 16.0f, (float) b.getWidth(), 32.0f, 2.0f);
    }
}

void VoCLAF_StpLockButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Shares the top bar's background with the preset buttons.
    fillTopBarButton (g, b);
}

void VoCLAF_StpLockButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // The padlock fills a 14 × 16 box centred on the button. A toggled-on button uses its "on"
    // text colour; otherwise the padlock uses the theme's step-lock off colour.
    IconDrawing::fill (g, IconPaths::padlock, { w / 2.0f - 7.0f, h / 2.0f - 8.0f, 14.0f, 16.0f },
                       b.getToggleState() ? colour (b, juce::TextButton::textColourOnId)
                                          : juce::Colour (MirkSeq_ColorTheme::stepLockOffColour));
}

void VoCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    fillTopBarButton (g, b);
}

void VoCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto text = b.getButtonText();

    // Without svg = 1 the text is drawn instead: left-aligned at 16 pt, with 12 px margins on each
    // side.
    if (StyleProperties::readInt (b, StyleProperties::svg, 0) != 1)
    {
        drawGlyphText (g, text, "Regular", { 12.0f, 0.0f, juce::jmax (w - 24.0f, 0.0f), juce::jmax (h, 0.0f) },
                       juce::Colour (MirkSeq_ColorTheme::topBarMarkColour), juce::Justification::centredLeft, 16.0f);
        return;
    }

    // The toggle state wins over the enabled state; only an untoggled, disabled button gets the
    // disabled colour.
    const auto markColour = juce::Colour (b.getToggleState() ? MirkSeq_ColorTheme::topBarMarkOnColour
                                          : b.isEnabled()    ? MirkSeq_ColorTheme::topBarMarkColour
                                                             : MirkSeq_ColorTheme::disabledTopBarMarkColour);
    const auto thinStroke = juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto chevronBox = juce::Rectangle<float> (w / 2.0f - 3.0f, h / 2.0f - 7.0f, 6.0f, 14.0f);
    const auto arrowBox = juce::Rectangle<float> (w / 2.0f - 10.0f, h / 2.0f - 10.0f, 20.0f, 20.0f);
    // The margin is truncated to whole pixels: h 32 gives 6.4, so 6, and the heart fills the full
    // width and h - 12 in height.
    const auto margin = (float) (int) (0.2f * h);

    // Each text gets its own box: the chevrons 6 × 14, the dots 2.1 × 16 and the undo and redo
    // arrows 20 × 20, all centred. Any other text draws nothing over the bar.
    if (text == "<")
        IconDrawing::stroke (g, IconPaths::thinChevronLeft, chevronBox, markColour, thinStroke);
    else if (text == ">")
        IconDrawing::stroke (g, IconPaths::thinChevronRight, chevronBox, markColour, thinStroke);
    else if (text == "menu")
        IconDrawing::fill (g, IconPaths::threeDots, { w / 2.0f - 1.05f, h / 2.0f - 8.0f, 2.1f, 16.0f }, markColour);
    else if (text == "heart")
        IconDrawing::fill (g, IconPaths::heart, { 0.0f, margin, juce::jmax (w, 0.0f), juce::jmax (h - 2.0f * margin, 0.0f) },
                           markColour);
    else if (text == "undo")
        IconDrawing::fill (g, IconPaths::undoArrow, arrowBox, markColour);
    else if (text == "redo")
        IconDrawing::fill (g, IconPaths::redoArrow, arrowBox, markColour);
}
