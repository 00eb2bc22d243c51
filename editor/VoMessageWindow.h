#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The about window: the wordmark, the version, the credits and the maker's notice, white on a
    dark card. Any press on it asks the editor to close it. */
class VoMessageWindow : public juce::Component
{
public:
    VoMessageWindow();

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    static constexpr int width = 376;
    static constexpr int height = 246;

    /** The four text lines as the window lays them out, in its own coordinates. */
    struct TextLine
    {
        const char* text;
        juce::Rectangle<float> box;
    };

    static const TextLine textLines[4];

private:
    juce::DrawablePath cardShape;
    juce::DrawablePath textShape;
    std::unique_ptr<juce::Drawable> wordmark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoMessageWindow)
};
