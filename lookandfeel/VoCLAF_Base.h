#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's base look-and-feel and the base of every VoCLAF_* look.

    It draws what every part of the editor shares (popup menus, text-editor backgrounds, call-out
    boxes, bubbles, the combo box's text label, the resize corner) and maps every typeface style
    name ("Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black", "Numb", and any other
    name) onto the one embedded face, Manrope Regular.

    Looks are shared: every user holds a juce::SharedResourcePointer<VoCLAF_Base> (or of the
    subclass it uses) for as long as it uses the look, so one instance per process serves every
    control and outlives all of them. The editor makes its shared instance the process's default
    look-and-feel; once that is done, call juce::Typeface::clearTypefaceCache() so that no font
    resolved earlier through another default keeps a system face.

    drawGlyphText and drawGlyphTextScaled take the embedded face directly, so what they draw never
    depends on the default look-and-feel or on the fonts installed on the machine.
*/
class VoCLAF_Base : public juce::LookAndFeel_V4
{
public:
    VoCLAF_Base();
    ~VoCLAF_Base() override;

    /** Text heights that the subclasses read. */
    const float textHeight = 13.0f;
    const float smallTextHeight = 12.5f;

    //==============================================================================
    /** The embedded face for a style name; every name gives the same face. "Thin" and "Light"
        share a holder, as do "Bold" and "Black"; names not listed share the "Regular" one. */
    static juce::Typeface::Ptr typefaceForStyle (const juce::String& styleName);

    /** One line of text fitted into the area at the given point height: squeezed horizontally down
        to 90 % if too wide, then cut with an ellipsis. */
    static void drawGlyphText (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName,
                               juce::Rectangle<float> area, juce::Colour colour,
                               juce::Justification justification, float pointHeight);

    /** As drawGlyphText, with the point height a fraction of the area's height, an extra kerning
        factor, and a squeeze down to 60 %. */
    static void drawGlyphTextScaled (juce::Graphics& g, const juce::String& text, const juce::String& typefaceName,
                                     juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                                     juce::Justification justification, float extraKerning);

    /** The glyphs drawGlyphText and drawGlyphTextScaled draw: one line fitted into the area, squeezed
        down to the minimum horizontal scale, then cut with an ellipsis. */
    static juce::GlyphArrangement layoutFittedLine (const juce::String& text, const juce::Font& font,
                                                    juce::Rectangle<float> area, juce::Justification justification,
                                                    float minimumHorizontalScale);

    /** A font of the embedded face at the given point height. */
    static juce::Font fontWithPointHeight (const juce::String& typefaceName, float pointHeight);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    /** Every menu window a look makes is entered in OpenMenus with the component it is for, so
        that the editor that opened it can dismiss it as it goes. */
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    void preparePopupMenuWindow (juce::Component& window) override;

    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** The framework's shadow around menus and dialogs, except under wine, which shows the
        shadow's see-through pixels black: a black frame around every menu. */
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

    //==============================================================================
    /** Geometry of popup menu items: side margins, the mark column at the right, the tick's inset
        in it and the chevron's further inset. */
    static constexpr int menuSideMargin = 16;
    static constexpr int menuMarkColumnWidth = 20;
    static constexpr int menuTickInset = 4;
    static constexpr int menuChevronInset = 8;
    static constexpr float menuTextPointHeight = 13.0f;
    static constexpr int menuItemHeight = 35;
    static constexpr int menuMaxItemWidth = 180;

private:
    juce::Path tickPath, chevronPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoCLAF_Base)
};
