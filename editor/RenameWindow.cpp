/*
 * A modal dialog for naming a preset: a painted rounded body, a title drawn as a filled outline, a
 * one-line text field, and Cancel and OK buttons. The constructor sets up the children and wires
 * every way out of the modal state to 0 or 1. resized() lays the rows out from the top and
 * rebuilds the title outline at the current size. The destructor detaches the shared looks from
 * the children.
 */
#include "RenameWindow.h"

namespace
{
    // Gives the modal state time to focus the dialog before the delayed unfocus runs.
    constexpr int unfocusDelayMs = 50;
    const juce::Colour textColour (0xb2ffffff);
    const juce::Colour dialogColour (0xff40434a);
    const juce::Colour okColour (0xff4d5159);
}

RenameWindow::RenameWindow()
    : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    // The AlertWindow background is made transparent because paint() draws the rounded body
    // itself.
    setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);

    // The title is a filled path rather than a label. resized() rebuilds it whenever the size
    // changes.
    titlePath.setFill (textColour);
    addAndMakeVisible (titlePath);

    addAndMakeVisible (textEditor);
    textEditor.setSelectAllWhenFocused (true);
    // Escape passes through to the dialog. Return still reaches onReturnKey through the editor's
    // return handling.
    textEditor.setEscapeAndReturnKeysConsumed (false);
    textEditor.setIndents (3, 0);
    textEditor.setLookAndFeel (&baseLook.get());
    textEditor.setColour (juce::TextEditor::textColourId, textColour);
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff1a1b1e));
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setMultiLine (false);
    textEditor.setJustification (juce::Justification::centredLeft);
    // Return on an empty field does nothing, so the dialog stays open.
    textEditor.onReturnKey = [this] { confirmIfNamed(); };
    textEditor.setTextToShowWhenEmpty ("Enter New Preset Name", juce::Colours::white.withAlpha ((juce::uint8) 128));

    addAndMakeVisible (okButton);
    okButton.setButtonText ("OK");
    okButton.setLookAndFeel (&buttonLook.get());
    okButton.setColour (juce::TextButton::buttonOnColourId, okColour);
    okButton.setColour (juce::TextButton::buttonColourId, okColour);
    okButton.setColour (juce::TextButton::textColourOffId, textColour);
    okButton.setColour (juce::TextButton::textColourOnId, textColour);
    okButton.colourOn = okColour;
    okButton.amountOn = 0.0f;
    okButton.colourOff = okColour;
    okButton.amountOff = 0.08f;

    addAndMakeVisible (cancelButton);
    cancelButton.setLookAndFeel (&buttonLook.get());
    cancelButton.setColour (juce::TextButton::buttonOnColourId, dialogColour);
    cancelButton.setColour (juce::TextButton::buttonColourId, dialogColour);
    cancelButton.setColour (juce::TextButton::textColourOffId, textColour);
    cancelButton.setColour (juce::TextButton::textColourOnId, textColour);

    cancelButton.onClick = [this] { exitModalState (0); };
    // OK with an empty field gives 0, the same result as Cancel, so the caller never reads an
    // empty name.
    okButton.onClick = [this] { exitModalState (textEditor.isEmpty() ? 0 : 1); };

    // The modal state gave the dialog the keyboard focus; the field should not keep it (a click
    // into it focuses it and selects its text).
    juce::Timer::callAfterDelay (unfocusDelayMs, [safe = juce::Component::SafePointer (this)] {
        // The dialog may have been closed and destroyed within the delay. In that case nothing is
        // unfocused.
        if (safe != nullptr)
            juce::Component::unfocusAllComponents();
    });
}

RenameWindow::~RenameWindow()
{
    // Each child drops its pointer to the shared looks before the children are torn down.
    textEditor.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void RenameWindow::confirmIfNamed()
{
    if (! textEditor.isEmpty())
        exitModalState (1);
}

void RenameWindow::paint (juce::Graphics& g)
{
    g.setColour (dialogColour);
    // The body uses a 4-pixel corner radius.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void RenameWindow::resized()
{
    // Example at 292 by 136: the 12-pixel margin leaves 268 by 112. Title 16, gap 24, field 24 and
    // gap 24 take 88 of that, and the buttons get the last 24.
    auto area = getLocalBounds().toFloat().reduced (12.0f);

    // Each row is clamped to the height that is left, so a window that is too small gives rows of
    // zero height, never negative ones.
    auto take = [&area] (float size) { return area.removeFromTop (juce::jmin (size, area.getHeight())); };

    const auto titleRow = take (16.0f);
    take (24.0f);
    const auto textRow = take (24.0f);
    take (24.0f);
    auto buttonRow = area;

    juce::GlyphArrangement glyphs;
    // One line with a minimum horizontal scale of 1, so the title is never squeezed sideways to
    // fit.
    glyphs.addFittedText (VoCLAF_Base::fontWithPointHeight ("Regular", 13.0f), title, titleRow.getX(), titleRow.getY(),
                          titleRow.getWidth(), titleRow.getHeight(), juce::Justification::centredLeft, 1, 1.0f);
    juce::Path titleOutline;
    glyphs.createPath (titleOutline);
    titlePath.setPath (titleOutline);

    textEditor.setBounds (textRow.toNearestInt());

    auto takeLeft = [&buttonRow] (float size) { return buttonRow.removeFromLeft (juce::jmin (size, buttonRow.getWidth())); };

    // At width 268, Cancel 68, gap 24 and OK 176 fill the row exactly.
    cancelButton.setBounds (takeLeft (68.0f).toNearestInt());
    takeLeft (24.0f);
    okButton.setBounds (takeLeft (176.0f).toNearestInt());
}
