/*
 * Resolves every typeface request, whatever its style name, through typefaceForStyle to a face
 * built once from the embedded font bytes, and draws all text through layoutFittedLine, so
 * drawGlyphText and drawGlyphTextScaled differ only in font height, kerning and how far a line may
 * be squeezed. Popup menus are painted from theme colours, with the tick and chevron paths parsed
 * once in the constructor and fitted into each item's mark column. Making a menu window is
 * bracketed by getParentComponentForMenuOptions, then preparePopupMenuWindow, so that OpenMenus
 * can pair each window with the options it was made for. Call-out boxes render their shadow once
 * into the image the framework keeps for them.
 */
#include "VoCLAF_Base.h"

#include "MirkSeq_ColorTheme.h"
#include "OpenMenus.h"
#include "StoredPaths.h"
#include "VureAssets.h"
#include "core/HostIdentity.h"

namespace
{
    // Builds a face from the embedded font bytes; each holder instantiation calls it at most once.
    juce::Typeface::Ptr makeEmbeddedFace()
    {
        return juce::Typeface::createSystemTypefaceFor (VureAssets::ManropeRegular_ttf,
                                                        (size_t) VureAssets::ManropeRegular_ttfSize);
    }

    // One holder per group of style names, each made on first use and kept while the library is
    // loaded. They all hold the same face: the names only pick the cached object.
    template <int group>
    juce::Typeface::Ptr holder()
    {
        // A function-local static, so it is initialised on the first call of this instantiation
        // (thread-safely, by the language) and released only when the library unloads. Up to six
        // faces are therefore made from the same bytes, one for each group actually asked for.
        static const juce::Typeface::Ptr face = makeEmbeddedFace();
        return face;
    }

    // Only template arguments that pick a holder; numbGroup serves the "Numb" style name.
    enum FaceGroup
    {
        lightGroup,
        regularGroup,
        mediumGroup,
        semiBoldGroup,
        boldGroup,
        numbGroup
    };

    void drawFittedLine (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                         juce::Rectangle<float> area, juce::Colour colour,
                         juce::Justification justification, float minimumHorizontalScale)
    {
        // An area without room shows nothing; laid out there, the text would still leave an
        // ellipsis at its edge.
        if (area.isEmpty())
            return;

        // GlyphArrangement::draw paints with the context's current colour, so the colour has to be
        // set before the call.
        g.setColour (colour);
        VoCLAF_Base::layoutFittedLine (text, font, area, justification, minimumHorizontalScale).draw (g);
    }
}

juce::GlyphArrangement VoCLAF_Base::layoutFittedLine (const juce::String& text, const juce::Font& font,
                                                      juce::Rectangle<float> area, juce::Justification justification,
                                                      float minimumHorizontalScale)
{
    // addFittedText with a maximum of one line: text wider than the area is squeezed down to
    // minimumHorizontalScale, and only past that point cut with an ellipsis. With 0.9, text 110 px
    // wide in a 100 px area is squeezed to about 0.91 and fits; text 120 px wide would need 0.83,
    // so it is cut instead.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, 1, minimumHorizontalScale);
    return glyphs;
}

// Parsed once for each look instance, so drawPopupMenuItem only fits copies of these paths for
// each item.
VoCLAF_Base::VoCLAF_Base()
    : tickPath (StoredPaths::load (StoredPaths::popupTick)),
      chevronPath (StoredPaths::load (StoredPaths::subMenuChevron))
{
}

VoCLAF_Base::~VoCLAF_Base() = default;

juce::Typeface::Ptr VoCLAF_Base::typefaceForStyle (const juce::String& name)
{
    // The comparisons are exact and case-sensitive: "bold" or "regular" in lower case match
    // nothing and fall through to the Regular holder.
    if (name == "Thin" || name == "Light")
        return holder<lightGroup>();
    if (name == "Regular")
        return holder<regularGroup>();
    if (name == "Medium")
        return holder<mediumGroup>();
    if (name == "SemiBold")
        return holder<semiBoldGroup>();
    if (name == "Bold" || name == "Black")
        return holder<boldGroup>();
    if (name == "Numb")
        return holder<numbGroup>();

    return holder<regularGroup>();
}

juce::Font VoCLAF_Base::fontWithPointHeight (const juce::String& typefaceName, float pointHeight)
{
    // withPointHeight turns the point height into the font's height through the face's metrics, so
    // it is the point size, not the full line height, that equals pointHeight; the height of 2 set
    // first is replaced by it.
    juce::Font font (typefaceForStyle (typefaceName));
    font.setHeight (2.0f);
    return font.withPointHeight (pointHeight);
}

void VoCLAF_Base::drawGlyphText (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName,
                                 juce::Rectangle<float> area, juce::Colour colour,
                                 juce::Justification justification, float pointHeight)
{
    // The point height is fixed and the squeeze is limited to 0.9.
    drawFittedLine (g, text, fontWithPointHeight (typefaceName, pointHeight), area, colour, justification, 0.9f);
}

void VoCLAF_Base::drawGlyphTextScaled (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName,
                                       juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                                       juce::Justification justification, float extraKerning)
{
    // The point height follows the area: an area 20 px high with factor 0.65 gives 13 pt. The
    // kerning factor is a proportion of the font height added between characters, and the squeeze
    // may go as far as 0.6.
    auto font = fontWithPointHeight (typefaceName, area.getHeight() * heightFactor);
    font.setExtraKerningFactor (extraKerning);
    drawFittedLine (g, text, font, area, colour, justification, 0.6f);
}

//==============================================================================
juce::Typeface::Ptr VoCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Any font resolved through this look ends on the embedded face; typeface names that match no
    // style, such as the framework's default sans-serif placeholder, get the Regular holder.
    return typefaceForStyle (font.getTypefaceName());
}

void VoCLAF_Base::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The fill uses the editor's own background colour id, with 2 px corners.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void VoCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    // A one-pixel rectangle at the tip, joined to the body, gives the area addBubble may draw
    // into, so the arrow can reach the tip; with an empty body only the tip area is used. The
    // corners are 2 px and the arrow base is 10 px wide.
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    const auto maximumArea = body.isEmpty() ? tipArea : body.getUnion (tipArea);

    juce::Path path;
    path.addBubble (body, maximumArea, tip, 2.0f, 10.0f);

    // Filled first, then outlined 1 px wide, each in the bubble's own colour id.
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void VoCLAF_Base::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                      const juce::PopupMenu::Options&)
{
    // The options are not used: the background is always the theme colour, with 3 px corners.
    g.setColour (juce::Colour (MirkSeq_ColorTheme::popupBackgroundColour));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
}

void VoCLAF_Base::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String&, const juce::Drawable*,
                                     const juce::Colour*)
{
    // A separator is two 1 px lines, dark above light, just above the middle and inset 5 px on
    // each side. For height 17 the first line lands on row 7 (17 / 2 - 1); jmax keeps heights
    // under 2 from giving a negative offset.
    if (isSeparator)
    {
        auto line = area.reduced (5, 0);
        line.removeFromTop (juce::jmax (0, area.getHeight() / 2 - 1));
        g.setColour (juce::Colour (MirkSeq_ColorTheme::separatorDarkColour));
        g.fillRect (line.removeFromTop (1));
        g.setColour (juce::Colour (MirkSeq_ColorTheme::separatorLightColour));
        g.fillRect (line.removeFromTop (1));
        return;
    }

    if (isHighlighted)
    {
        g.setColour (juce::Colour (MirkSeq_ColorTheme::popupHighlightColour));
        g.fillRect (area);
    }

    // The text gets the row less a 16 px margin on each side and the 20 px mark column at the
    // right: a 180 px item leaves 128 px for text.
    auto textArea = area;
    textArea.removeFromLeft (menuSideMargin);
    textArea.removeFromRight (menuSideMargin);
    const auto markColumn = textArea.removeFromRight (menuMarkColumnWidth);
    const auto markColour = juce::Colour (MirkSeq_ColorTheme::popupTextColour);

    // The tick is fitted, proportions kept, into the mark column shrunk by 4 px on every side.
    if (isTicked)
    {
        g.setColour (markColour);
        g.fillPath (StoredPaths::fittedInto (tickPath, markColumn.reduced (menuTickInset).toFloat()));
    }

    if (hasSubMenu)
    {
        // The chevron is inset 8 px, or 12 px when the item is also ticked, so that it sits
        // smaller inside the tick. It is stroked, since its path is an open line.
        const auto inset = menuChevronInset + (isTicked ? menuTickInset : 0);
        g.setColour (markColour);
        g.strokePath (StoredPaths::fittedInto (chevronPath, markColumn.reduced (inset).toFloat()),
                      juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Only isActive changes the text colour; the shortcut text, the icon and any custom text
    // colour are not drawn.
    drawGlyphText (g, text, "Regular", textArea.toFloat(),
                   juce::Colour (isActive ? MirkSeq_ColorTheme::popupTextColour
                                          : MirkSeq_ColorTheme::popupInactiveTextColour),
                   juce::Justification::centredLeft, menuTextPointHeight);
}

void VoCLAF_Base::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // The height is half the standard height, or 10 when the standard height is below 2 and
        // half of it would be 0 or negative.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight / 2 > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // The font is used only to measure the width. It is capped at the standard height / 1.3 when a
    // standard height is given.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // The height is always 35, whatever the font. The width is the text width, rounded up, plus
    // 70, capped at 180: text 60.2 px wide gives 131; text 120 px wide gives 180.
    idealHeight = menuItemHeight;
    idealWidth = juce::jmin (menuMaxItemWidth, (int) std::ceil (font.getStringWidthFloat (text)) + 70);
}

juce::Component* VoCLAF_Base::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // The framework asks this first as it makes a menu window, and hands the window to
    // preparePopupMenuWindow last.
    OpenMenus::windowBeingMadeFor (options);
    return juce::LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

void VoCLAF_Base::preparePopupMenuWindow (juce::Component& window)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (window);
    // Called after the base preparation, so OpenMenus receives the window in its finished state
    // and pairs it with the options recorded in windowBeingMadeFor.
    OpenMenus::windowMade (window);
}

juce::Label* VoCLAF_Base::createComboBoxTextBox (juce::ComboBox&)
{
    // The label ignores clicks for itself and its children, so every press reaches the combo box,
    // which owns the returned label.
    auto* label = new juce::Label();
    label->setInterceptsMouseClicks (false, false);
    return label;
}

// Deliberately empty: the resize corner draws nothing.
void VoCLAF_Base::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

std::unique_ptr<juce::DropShadower> VoCLAF_Base::createDropShadowerForComponent (juce::Component& component)
{
    // A null shadower leaves menus and dialogs with no shadow at all under that host.
    if (HostIdentity::isRunningUnderWine())
        return nullptr;

    return juce::LookAndFeel_V4::createDropShadowerForComponent (component);
}

void VoCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline,
                                            juce::Image& cachedImage)
{
    // The image is empty only on the first paint. It is 4 px smaller than the box in each
    // direction, at least 1 px, and starts cleared to transparent. The shadow has radius 1 and is
    // offset 2 px downwards.
    if (cachedImage.isNull())
    {
        // The shadow is rendered once into the image the box keeps, then only copied.
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth() - 4),
                                   juce::jmax (1, box.getHeight() - 4), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colour (MirkSeq_ColorTheme::callOutShadowColour), 1, { 0, 2 })
            .drawForPath (shadowGraphics, outline);
    }

    // An opaque colour makes drawImageAt copy the cached image at full opacity.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (juce::Colour (MirkSeq_ColorTheme::popupBackgroundColour));
    // The body is filled over the shadow, in the same theme colour as popup menus.
    g.fillPath (outline);
}

int VoCLAF_Base::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    // No border, so the box's body runs flush with its bounds; the 3 px corners match the popup
    // menus.
    return 0;
}

float VoCLAF_Base::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return 3.0f;
}
