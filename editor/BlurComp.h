#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The still, blurred picture of the editor that lies under the about window.

    The editor hands it a snapshot of itself; it only paints that picture stretched over its own
    bounds (or plain black before it has one). It takes every click, so nothing under it can be
    used while it is shown.
*/
class BlurComp : public juce::Component
{
public:
    BlurComp();

    void paint (juce::Graphics&) override;

    void setImage (const juce::Image& newImage);
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlurComp)
};

/** An in-place Stack Blur of radius 4: every byte of a pixel is blurred as its own 8-bit channel
    (no premultiplication), a horizontal pass followed by a vertical one, the edge pixels repeated
    beyond the image. A null image or one of another format is left as it is. */
void blurImage (juce::Image& image);
void blurImageARGB (juce::Image& image);
void blurImageRGB (juce::Image& image);
void blurImageSingleChannel (juce::Image& image);
