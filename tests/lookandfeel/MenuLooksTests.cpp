// The combo-box looks: fonts, label placement, arrows and fills at the stated geometry and
// colours, the note menu's columns; contact sheets and golden images.

#include "LookTestSupport.h"
#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_MenuLooks.h"

using namespace LookTests;

namespace
{

    // Gives a combo box items "1 Bar" to "n Bar" with ids counted from 1, selects the first and
    // sets the four colours the looks read, so every test starts from the same closed box.
    template <class Look>
    struct Menu : Looked<Look, juce::ComboBox>
    {
        Menu (int width, int height, int items = 4) : Looked<Look, juce::ComboBox> (width, height)
        {
            auto& box = this->control;
            for (int i = 1; i <= items; ++i)
                box.addItem (juce::String (i) + " Bar", i);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2a2b30));
            box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
            box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff5a5d63));
            box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb0b0b0));
        }

        // Takes the box's first child as its text label, the one whose bounds and font the look
        // positions; the tests rely on that child being a juce::Label.
        juce::Label& label() { return *dynamic_cast<juce::Label*> (this->control.getChildComponent (0)); }
    };

    /** A menu box look whose held state the test decides: a synthetic press reaches the box but
        not the desktop's mouse source that Component::isMouseButtonDown asks. */
    struct HeldMenuBox : VoCLAF_MenuBox
    {
        bool held = false;
        // Whatever the mouse did, the look sees the box as held exactly when the test has set
        // held.
        bool isHeldDown (const juce::ComboBox&) const override { return held; }
    };

    // Paints only the look's closed box, without the label.
    template <class Look>
    juce::Image closedBox (Look& look, juce::ComboBox& box)
    {
        // The label's right edge marks where the arrow strip starts: for a 100-wide menu whose
        // label ends at 80, drawComboBox gets a button area from x 80 that is 20 wide.
        const auto buttonX = box.getChildComponent (0)->getRight();
        // The default juce::Colour is transparent black, so only what drawComboBox itself paints
        // ends up in the image.
        return GuiBench::paintToImage (box.getWidth(), box.getHeight(), 1.0f, {}, [&] (juce::Graphics& g) {
            look.drawComboBox (g, box.getWidth(), box.getHeight(), false, buttonX, 0, box.getWidth() - buttonX, box.getHeight(), box);
        });
    }

    // Builds the expected up and down triangles from fractions of b: for b = {80, 0, 20, 30} the
    // upper apex is (90, 7.5) with its base at y 13.5 from x 86.6 to 93.4, and the lower one
    // mirrors it between y 16.5 and 22.5.
    juce::Path arrows (juce::Rectangle<float> b)
    {
        auto at = [&b] (float fx, float fy) { return juce::Point<float> (b.getX() + fx * b.getWidth(), b.getY() + fy * b.getHeight()); };
        juce::Path p;
        p.addTriangle (at (0.5f, 0.25f), at (0.67f, 0.45f), at (0.33f, 0.45f));
        p.addTriangle (at (0.5f, 0.75f), at (0.67f, 0.55f), at (0.33f, 0.55f));
        return p;
    }
}

TEST (MenuLooks, FontPointHeightsFollowFontsizeOfTheBoxHeight)
{
    GuiBench::ScopedVureLook vureLook;
    Menu<VoCLAF_Menu> menu (100, 30);
    Menu<VoCLAF_NoteMenu> note (100, 30);
    Menu<VoCLAF_MenuBox> box (100, 30);

    // 30 x 0.58 = 17.4, rounded: 17; 30 x 0.4 = 12.
    EXPECT_NEAR (menu.look->getComboBoxFont (*menu).getHeightInPoints(), 17.0f, 1.0e-3f);
    EXPECT_EQ (menu.look->getComboBoxFont (*menu).getTypefaceName(), "SemiBold");
    EXPECT_NEAR (note.look->getComboBoxFont (*note).getHeightInPoints(), 12.0f, 1.0e-3f);
    EXPECT_EQ (note.look->getComboBoxFont (*note).getTypefaceName(), "Regular");
    EXPECT_NEAR (box.look->getComboBoxFont (*box).getHeightInPoints(), 12.0f, 1.0e-3f) << "whatever the height";

    // The property overrides the height factor: 30 x 0.5 gives the expected 15 points.
    menu->getProperties().set (StyleProperties::fontsize, "0.5");
    EXPECT_NEAR (menu.look->getComboBoxFont (*menu).getHeightInPoints(), 15.0f, 1.0e-3f);

    // The label the framework draws takes that font, centred, squeezed as far as 0.1.
    menu->setSize (100, 31);
    EXPECT_NEAR (menu.label().getFont().getHeightInPoints(), 16.0f, 1.0e-3f) << "15.5 rounds to the even 16";
    EXPECT_EQ (menu.label().getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (menu.label().getMinimumHorizontalScale(), 0.1f);
    EXPECT_EQ (menu.label().getFont().getTypefacePtr()->getName(), "Manrope");
}

TEST (MenuLooks, LabelsLeaveTheRightFifthToTheArrowsOrEightAndTwentyPixelsToTheMenuBox)
{
    Menu<VoCLAF_Menu> menu (100, 30);
    // The right fifth of 100 is 20, which leaves the label 80 wide.
    EXPECT_EQ (menu.label().getBounds(), juce::Rectangle<int> (0, 2, 80, 30));
    Menu<VoCLAF_NoteMenu> note (63, 24);
    EXPECT_EQ (note.label().getBounds(), juce::Rectangle<int> (0, 2, 50, 24)) << "0.2 x 63 = 12.6, rounded to 13";
    Menu<VoCLAF_MenuBox> box (120, 26);
    // The menu box label starts 8 pixels in and ends 20 short of the right edge: 120 - 8 - 20 =
    // 92.
    EXPECT_EQ (box.label().getBounds(), juce::Rectangle<int> (8, 0, 92, 26));
}

TEST (MenuLooks, MenuDrawsItsOutlineAndArrowsAtSixOrThreeTenthsOfTheTextAlpha)
{
    Menu<VoCLAF_Menu> menu (100, 30);
    for (bool enabled : { true, false })
    {
        menu->setEnabled (enabled);
        // 255 x 0.6 = 153 (0x99); 255 x 0.3 = 76.5, which rounds to the even 76 (0x4c).
        const auto arrowColour = juce::Colour (enabled ? 0x99ffffff : 0x4cffffff);
        // The expected picture holds only a one-pixel outline on the box edge and the arrows in
        // the right 20-pixel strip, with no background fill.
        const auto expected = drawn (100, 30, [&] (juce::Graphics& g) {
            g.setColour (juce::Colour (0xff5a5d63));
            g.drawRect (0, 0, 100, 30, 1);
            g.setColour (arrowColour);
            g.fillPath (arrows ({ 80, 0, 20, 30 }));
        });
        EXPECT_TRUE (sameImage (closedBox (*menu.look, *menu), expected)) << "enabled " << enabled;
    }

    Menu<VoCLAF_NoteMenu> note (100, 30);
    // Unlike the menu, the note menu fills its background and strokes its outline on a rectangle
    // inset by half a pixel.
    const auto expected = drawn (100, 30, [&] (juce::Graphics& g) {
        g.setColour (juce::Colour (0xff2a2b30));
        g.fillRect (0.5f, 0.5f, 99.0f, 29.0f);
        g.setColour (juce::Colour (0xff5a5d63));
        g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, 99.0f, 29.0f), 1.0f);
        g.setColour (juce::Colour (0x99ffffff));
        g.fillPath (arrows ({ 80, 0, 20, 30 }));
    });
    EXPECT_TRUE (sameImage (closedBox (*note.look, *note), expected));
}

TEST (MenuLooks, NoteMenuDropsOneColumnForEveryTwelveItems)
{
    // The pairs follow items / 12 + 1 columns: 11 gives 1, 12 gives 2, and 128 gives 10 + 1 = 11;
    // an empty menu still has one column.
    for (auto [items, columns] : { std::pair { 0, 1 }, std::pair { 11, 1 }, std::pair { 12, 2 }, std::pair { 23, 2 },
                                   std::pair { 24, 3 }, std::pair { 128, 11 } })
    {
        Menu<VoCLAF_NoteMenu> note (100, 30, items);
        const auto options = note.look->getOptionsForComboBoxPopupMenu (*note, note.label());
        EXPECT_EQ (options.getMinimumNumColumns(), columns) << items << " items";
        EXPECT_EQ (options.getTargetComponent(), &note.control);
        EXPECT_EQ (options.getMinimumWidth(), 100);
    }
}

TEST (MenuLooks, MenuBoxDarkensWhileHeldAndCentresItsChevronInItsArrowStrip)
{
    // Shares a HeldMenuBox instance, so setting held on it changes what the next closedBox paint
    // draws.
    juce::SharedResourcePointer<HeldMenuBox> look;
    juce::ComboBox box;
    box.setLookAndFeel (&look.get());
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff3a3b40));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb0b0b0));
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // Width 15 is narrower than the usual 20-pixel arrow strip and shows the strip being capped at
    // the box width.
    for (int width : { 120, 15 })
        for (bool held : { false, true })
        {
            box.setSize (width, 26);
            look->held = held;
            // a is the arrow strip width, and the 8.5-pixel chevron is centred in it: at width 120
            // it starts at 120 - 10 - 4.25 = 105.75, at width 15 at 15 - 7.5 - 4.25 = 3.25.
            const auto w = (float) width, a = juce::jmin (20.0f, w);
            const auto expected = drawn (width, 26, [&] (juce::Graphics& g) {
                // While held, the look replaces the box's own background colour with the darker
                // 0xff27282c.
                g.setColour (juce::Colour (held ? 0xff27282c : 0xff3a3b40));
                g.fillRoundedRectangle (0, 0, w, 26, 2);
                IconDrawing::stroke (g, IconPaths::menuChevron, { w - a / 2 - 4.25f, 8.75f, 8.5f, 8.5f },
                                     juce::Colour (0xffb0b0b0), stroke);
            });
            EXPECT_TRUE (sameImage (closedBox (*look, box), expected)) << "width " << width << ", held " << held;
        }

    box.setLookAndFeel (nullptr);
    // A freshly made look's popup background has zero alpha.
    EXPECT_EQ (VoCLAF_MenuBox().findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0x0040434a));
}

TEST (MenuLooks, MenuBoxDrawsItsLabelThirteenPointCentredWhateverTheLabelSays)
{
    Menu<VoCLAF_MenuBox> box (120, 26);
    auto& label = box.label();
    // The label is given a 30-point font and top-left justification, which the expected picture
    // ignores: the look draws 13-point centred text whatever the label says.
    label.setFont (juce::Font (30.0f));
    label.setJustificationType (juce::Justification::topLeft);

    const auto expected = drawn (92, 26, [&] (juce::Graphics& g) {
        // The 12-pixel text band sits at y 7, centred in the 26-pixel height.
        VoCLAF_Base::drawGlyphText (g, "1 Bar", "Regular", { 0, 7, 92, 12 }, juce::Colours::white,
                                    juce::Justification::centred, 13.0f);
    });
    EXPECT_TRUE (sameImage (GuiBench::paintToImage (label), expected));
}

TEST (MenuLooks, ContactSheetsAndGoldenImages)
{
    GuiBench::ScopedVureLook vureLook;

    // One sheet and one golden strip per look.
    auto sheetFor = [] (const juce::String& name, juce::ComboBox& box, const std::function<juce::Image()>& extra = {}) {
        GuiBench::ContactSheet sheet ("look-" + name, 3);
        juce::Array<juce::Image> states;
        for (bool enabled : { true, false })
        {
            box.setEnabled (enabled);
            const auto image = GuiBench::paintToImage (box, 1.0f, sheetBackground);
            sheet.add (enabled ? "enabled" : "disabled", image);
            states.add (image);
        }
        // Re-enables the box so that the x2 picture and the extra both show the enabled state.
        box.setEnabled (true);
        sheet.add ("x2", GuiBench::paintToImage (box, 2.0f, sheetBackground));
        if (extra)
        {
            const auto image = extra();
            sheet.add ("mouse held", image);
            states.add (image);
        }
        sheet.write();
        EXPECT_TRUE (GuiBench::matchesGolden (strip (states, sheetBackground), "look-" + name));
    };

    Menu<VoCLAF_Menu> menu (100, 30, 64);
    sheetFor ("menu", *menu);

    Menu<VoCLAF_NoteMenu> note (80, 30, 128);
    // The text set here is none of the items, so the box shows it without any item selected.
    note->setText ("C#3", juce::dontSendNotification);
    sheetFor ("note-menu", *note);

    Menu<VoCLAF_MenuBox> box (120, 26);
    box->clear (juce::dontSendNotification);
    box->addItemList ({ "Clock", "Gate", "Midi Trig" }, 1);
    box->setSelectedId (3, juce::dontSendNotification);
    // The extra paints the box once under a held look, then puts the box's own look back so the
    // Looked destructor detaches the look it installed.
    sheetFor ("menu-box", *box, [&] {
        juce::SharedResourcePointer<HeldMenuBox> heldLook;
        heldLook->held = true;
        box->setLookAndFeel (&heldLook.get());
        const auto image = GuiBench::paintToImage (*box, 1.0f, sheetBackground);
        box->setLookAndFeel (&box.look.get());
        return image;
    });
}
