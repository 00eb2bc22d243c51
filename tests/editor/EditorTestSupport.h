#pragma once

#include "editor/MainPanel.h"
#include "editor/MirkSeqAudioProcessorEditor.h"
#include "harness/HostHarness.h"

#include <gtest/gtest.h>

/** A processor in the host harness with its editor open, as the host opens it (the processor's
    active editor, so its command messages arrive), or built directly for a chosen host kind. */
struct OpenEditor
{
    explicit OpenEditor (float savedScale = 1.0f)
    {
        processor().scaleFactor = savedScale;
        owned.reset (processor().createEditorIfNeeded());
        editor = dynamic_cast<MirkSeqAudioProcessorEditor*> (owned.get());
        owned->setVisible (true); // as the host shows it: the mouse reaches only what is visible
    }

    OpenEditor (float savedScale, bool fixedSizeHost)
    {
        auto& p = processor();
        p.scaleFactor = savedScale;
        owned = std::make_unique<MirkSeqAudioProcessorEditor> (p, p.globalData, p.mainTree, p.undoManager, fixedSizeHost);
        editor = static_cast<MirkSeqAudioProcessorEditor*> (owned.get());
        owned->setVisible (true);
    }

    ~OpenEditor() { owned = nullptr; }

    MirkSeqAudioProcessor& processor() { return host.processor(); }
    MainPanel& mainPanel() { return *editor->getMainPanel(); }

    /** Runs the message loop long enough for the editor's start-up (bottom panel at 100 ms, undo
        poll at 200 ms). */
    void settle (int milliseconds = 250) { TestEnvironment::pumpMessages (milliseconds); }

    /** The editor's logical canvas: the main panel's size. */
    juce::Rectangle<int> canvas() { return mainPanel().getLocalBounds(); }

    HostHarness host;
    std::unique_ptr<juce::AudioProcessorEditor> owned;
    MirkSeqAudioProcessorEditor* editor = nullptr;
};

/** The value of a key in the settings file as it is on disk now, or an empty text. */
inline juce::String settingOnDisk (MirkSeqAudioProcessor& p, const juce::String& key)
{
    if (auto xml = juce::XmlDocument::parse (p.getSettingsFile()))
        for (auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return {};
}
