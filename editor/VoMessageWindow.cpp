/*
 * Builds the about card from two filled paths and an optional image: a rounded black card, and one
 * white path holding every text line plus a notice loaded from path data. resized rebuilds both
 * paths, and a press asks the enclosing editor to close the window.
 */
#include "VoMessageWindow.h"
#include "MirkSeqAudioProcessorEditor.h"

#include "core/SeqIds.h"
#include "lookandfeel/VoCLAF_Base.h"

#include <VureAssets.h>

// Boxes are in the window's own coordinates; the three lower lines stack 20 units apart from y
// 106.
const VoMessageWindow::TextLine VoMessageWindow::textLines[4] = {
    { SeqIds::pluginVersionText, { 172.0f, 62.0f, 32.0f, 16.0f } },
    { "Ilse Marwen aka Nightvane", { 88.5f, 106.0f, 199.0f, 20.0f } },
    { "Tobias Renk (Tolmar)", { 88.5f, 126.0f, 199.0f, 20.0f } },
    { "Studio Halvkreis", { 88.5f, 146.0f, 199.0f, 20.0f } },
};

VoMessageWindow::VoMessageWindow()
{
    cardShape.setFill (juce::Colour (0xff000000));
    textShape.setFill (juce::Colour (0xffffffff));

    // Null when the embedded data cannot be parsed, hence the checks before showing and placing
    // it.
    wordmark = juce::Drawable::createFromImageData (VureAssets::WordmarkAbout_svg, (size_t) VureAssets::WordmarkAbout_svgSize);

    addAndMakeVisible (cardShape);
    addAndMakeVisible (textShape);

    if (wordmark != nullptr)
        addAndMakeVisible (*wordmark);
}

void VoMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // Closing deletes this window: nothing may touch it afterwards.
    if (auto* editor = findParentComponentOfClass<MirkSeqAudioProcessorEditor>())
        editor->closeAboutWindow();
}

void VoMessageWindow::resized()
{
    juce::Path card;
    card.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 6.0f, 6.0f);
    cardShape.setPath (card);

    if (wordmark != nullptr)
        wordmark->setTransformToFit ({ 91.0f, 32.0f, 191.0f, 26.0f }, juce::RectanglePlacement::centred);

    const auto font = VoCLAF_Base::fontWithPointHeight ("Regular", 13.0f);

    juce::GlyphArrangement glyphs;
    for (const auto& line : textLines)
        glyphs.addFittedText (font, line.text, line.box.getX(), line.box.getY(), line.box.getWidth(),
                              line.box.getHeight(), juce::Justification::centred, 1, 0.8f);

    juce::Path text;
    glyphs.createPath (text);

    juce::Path notice;
    notice.loadPathFromData (VureAssets::AboutNotice_pathdata, (size_t) VureAssets::AboutNotice_pathdataSize);

    if (! notice.isEmpty())
    {
        // Scaled with its proportions kept into a centred strip 312 wide and 13 high.
        const auto fit = notice.getTransformToScaleToFit ({ 32.0f, 210.0f, 312.0f, 13.0f }, true, juce::Justification::centred);
        text.addPath (notice, fit);
    }

    // Overlapping outlines of glyphs and notice stay filled rather than cancelling each other.
    text.setUsingNonZeroWinding (true);
    textShape.setPath (text);
}
