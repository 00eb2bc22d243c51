#pragma once

#include "SnapButtonBase.h"

#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <array>

/** The colours of a pattern-panel button: its two backgrounds, from which its hover fade
    brightens by the two amounts, and, where given (not transparent), its two text colours. */
struct ButtonColours
{
    juce::Colour on, off;
    float amountOn = 0.0f, amountOff = 0.0f;
    juce::Colour textOff {}, textOn {};

    void applyTo (AniButton& button) const
    {
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.colourOn = on;
        button.colourOff = off;
        button.amountOn = amountOn;
        button.amountOff = amountOff;

        if (! textOff.isTransparent() || ! textOn.isTransparent())
        {
            button.setColour (juce::TextButton::textColourOffId, textOff);
            button.setColour (juce::TextButton::textColourOnId, textOn);
        }
    }
};

/** The twelve pattern buttons of the pattern panel, bound to the current pattern "Y_a". Shown in
    two layouts, a grid of two rows (PatternButton) and a one-octave keyboard (PatternButton2), which
    share everything but their look and their layout.

    A click on a button that is off selects its pattern: "Y_a" is written through the undo manager,
    so the switch is one undoable step. A change of "Y_a" made elsewhere (the other layout, MIDI
    pattern select, a state load, undo or redo) lights the matching button 100 ms later. Message
    thread.
*/
template <typename Look>
class PatternButtonGroup : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Value::Listener,
                           public juce::MultiTimer
{
public:
    PatternButtonGroup();
    ~PatternButtonGroup() override;

    /** Binds the layout to the pattern property ("Y_a" of the main tree). */
    void setAttachment (juce::ValueTree tree, const juce::Identifier& property);

    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;

    /** A pattern number from the tree, as an index of the buttons: stored states and MIDI can hold
        anything, the buttons are twelve. */
    static int patternIndexOf (double value);

    static constexpr int numButtons = 12;
    static constexpr int followDelayMs = 100;
    static constexpr int laneLengthCheckDelayMs = 300;

protected:
    juce::SharedResourcePointer<Look> look;
    juce::SharedResourcePointer<VoParamAttacher> paramAttacher;

public:
    int currentIndex = 0;
    juce::Slider patternSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::array<SnapButtonBase, numButtons> buttons { { SnapButtonBase (0), SnapButtonBase (1), SnapButtonBase (2),
                                                       SnapButtonBase (3), SnapButtonBase (4), SnapButtonBase (5),
                                                       SnapButtonBase (6), SnapButtonBase (7), SnapButtonBase (8),
                                                       SnapButtonBase (9), SnapButtonBase (10), SnapButtonBase (11) } };

private:
    enum TimerId
    {
        followTimer = 0
    };

    JUCE_DECLARE_NON_COPYABLE (PatternButtonGroup)
};

/** The grid layout: two rows of six, read as one block with four rounded outer corners. */
class PatternButton : public PatternButtonGroup<VoCLAF_PatternButton>
{
public:
    void resized() override;
};

/** The keyboard layout: button i where the i-th semitone of an octave sits on a piano keyboard, as
    incoming note base + i selects pattern i. */
class PatternButton2 : public PatternButtonGroup<VoCLAF_PatternButton2>
{
public:
    void resized() override;
};
