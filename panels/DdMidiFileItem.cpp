#include "DdMidiFileItem.h"

#include "PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"
#include "lookandfeel/IconDrawing.h"

DdMidiFileItem::DdMidiFileItem()
    : iconPath (IconDrawing::decode (IconPaths::fourWayArrow)),
      fileDrag (std::make_unique<SystemFileDrag>())
{
    addAndMakeVisible (backgroundShape);
    addAndMakeVisible (iconShape);

    // The shapes only draw: presses and the hover belong to the item.
    backgroundShape.setInterceptsMouseClicks (false, false);
    iconShape.setInterceptsMouseClicks (false, false);

    showRestColours();
    setTooltip ("Drag the generated Midi file into a Midi channel in any DAW.");
}

DdMidiFileItem::~DdMidiFileItem()
{
    stopTimer();
}

void DdMidiFileItem::setFileDrag (std::unique_ptr<ExternalFileDrag> drag)
{
    if (drag != nullptr)
        fileDrag = std::move (drag);
}

juce::Colour DdMidiFileItem::hoverColour (float strength)
{
    const auto x = juce::jlimit (0.0f, 0.9999999f, strength);
    const auto a = 1.0f / (1.0f + 0.05f * x);
    return juce::Colour ((juce::uint8) (int) (255.0f - 216.0f * a), (juce::uint8) (int) (255.0f - 215.0f * a),
                         (juce::uint8) (int) (255.0f - 211.0f * a));
}

void DdMidiFileItem::showRestColours()
{
    const auto enabled = isEnabled();
    backgroundShape.setFill (juce::Colour (enabled ? restColour : disabledColour));
    iconShape.setFill (juce::Colour (enabled ? iconColour : disabledIconColour));
}

void DdMidiFileItem::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    fadingOut = 0;
    fadeProgress = 0.0f;
    startTimer (fadeIntervalMs);
}

void DdMidiFileItem::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
    {
        fadingOut = 1;
        fadeProgress = 0.0f;
        startTimer (fadeIntervalMs);
    }

    // The press colours the icon dark; leaving gives it back its colour.
    iconShape.setFill (juce::Colour (isEnabled() ? iconColour : disabledIconColour));
}

void DdMidiFileItem::timerCallback()
{
    if (fadeProgress >= 1.0f)
    {
        stopTimer();
        return;
    }

    fadeProgress += 0.1f;
    backgroundShape.setFill (hoverColour (fadingOut == 0 ? fadeProgress : 1.0f - fadeProgress));
}

void DdMidiFileItem::enablementChanged()
{
    stopTimer();
    showRestColours();
}

void DdMidiFileItem::resized()
{
    juce::Path background;
    background.addRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    backgroundShape.setPath (background);

    const auto iconBox = juce::Rectangle<float> ((float) getWidth() / 2.0f - 8.0f, (float) getHeight() / 2.0f - 8.0f, 16.0f, 16.0f);
    auto icon = iconPath;
    icon.applyTransform (icon.getTransformToScaleToFit (iconBox, true, juce::Justification::centred));
    iconShape.setPath (icon);
}

void DdMidiFileItem::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // The press shows until the pointer leaves; a hover fade still running must not paint over it.
    stopTimer();
    backgroundShape.setFill (juce::Colour (pressedColour));
    iconShape.setFill (juce::Colour (pressedIconColour));

    // The rendering lives in the processor of the editor we are shown in; outside one there is
    // nothing to hand over.
    auto* editor = findParentComponentOfClass<SeqEditorBase>();

    if (editor == nullptr)
        return;

    // Written whole beside the old file and renamed over it, flushed and closed, before the host
    // may read it; a file that could not be written is never offered.
    const auto file = editor->getSeqProcessor().midiFileGenerator.writeMidiFile();

    if (file == juce::File() || ! file.existsAsFile())
        return;

        // Copy only: the host must never move the file out of our folder. The X11 drag starts from the
        // window of the component pressed, which JUCE cannot always guess from the mouse alone.
#if JUCE_LINUX || JUCE_BSD
    juce::Component* source = this;
#else
    juce::Component* source = nullptr;
#endif

    fileDrag->performExternalDragDropOfFiles ({ file.getFullPathName() }, false, source);
}
