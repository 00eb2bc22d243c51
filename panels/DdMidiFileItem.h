#pragma once

#include "ExternalFileDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The drag item at the end of the pattern panel's MIDI file row: pressing it writes the last
    rendering of the pattern as "file.mid" and hands that file to the host by the operating system's
    drag, which the user drops on a MIDI track.

    A four-way arrow on a dark rounded background; its background lightens while the pointer is
    over it, and it is drawn faint while disabled. The pattern panel enables it once a rendering is
    ready. Message thread.
*/
class DdMidiFileItem : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::SettableTooltipClient,
                       public juce::Timer
{
public:
    DdMidiFileItem();
    ~DdMidiFileItem() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void enablementChanged() override;
    void resized() override;
    void timerCallback() override;

    /** Puts another way of dragging in place of the operating system's (tests record the call). */
    void setFileDrag (std::unique_ptr<ExternalFileDrag> drag);

    /** The hover background at a fade strength 0..1. */
    static juce::Colour hoverColour (float strength);

    static constexpr juce::uint32 restColour = 0xff27282c;
    static constexpr juce::uint32 iconColour = 0xffcccccc;
    static constexpr juce::uint32 disabledColour = 0x0affffff;
    static constexpr juce::uint32 disabledIconColour = 0x1acccccc;
    static constexpr juce::uint32 pressedColour = 0xff737fbc;
    static constexpr juce::uint32 pressedIconColour = 0xff1a1b1e;
    static constexpr int fadeIntervalMs = 20;

    juce::Path iconPath;
    juce::DrawablePath backgroundShape;
    juce::DrawablePath iconShape;
    int fadingOut = 0;
    float fadeProgress = 0.0f;

private:
    void showRestColours();

    std::unique_ptr<ExternalFileDrag> fileDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdMidiFileItem)
};
