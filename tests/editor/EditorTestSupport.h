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

    ~OpenEditor() { host.closeEditor (owned); }

    MirkSeqAudioProcessor& processor() { return host.processor(); }
    MainPanel& mainPanel() { return *editor->getMainPanel(); }

    /** Runs the message loop until the editor's start-up is over: laid out (10 ms), the bottom
        panel as "A_z" asks (100 ms), the undo poll running (200 ms). */
    void settle()
    {
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([this] {
            auto& panel = mainPanel();
            return panel.getWidth() > 0 && (panel.getBottomPanel() != nullptr) == isBottomPanelShown (processor())
                   && editor->isTimerRunning (EditorTimerId::refreshUndoButtons);
        },
                                                         5000));
    }

    /** Runs the message loop until the bottom panel and the window height agree with "A_z". */
    bool followsBottomPanelFlag()
    {
        return TestEnvironment::pumpMessagesUntil ([this] {
            const auto shown = isBottomPanelShown (processor());
            const auto expected = (int) ((float) (shown ? 574 : 413) * editor->scaleFactor);
            return (mainPanel().getBottomPanel() != nullptr) == shown && editor->getHeight() == expected;
        },
                                                   2000);
    }

    /** The editor's logical canvas: the main panel's size. */
    juce::Rectangle<int> canvas() { return mainPanel().getLocalBounds(); }

    HostHarness host;
    std::unique_ptr<juce::AudioProcessorEditor> owned;
    MirkSeqAudioProcessorEditor* editor = nullptr;
};

/** A display for the tests' headless process while it lives: the framework places windows of
    their own (the rename dialog) on a display and cannot do without one. */
struct ScopedFakeDisplay
{
    ScopedFakeDisplay()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (displays.displays.isEmpty())
        {
            juce::Displays::Display display;
            display.totalArea = display.userArea = { 0, 0, 1920, 1080 };
            display.isMain = true;
            displays.displays.add (display);
            added = true;
        }
    }

    ~ScopedFakeDisplay()
    {
        if (added)
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays.clear();
    }

    bool added = false;
};

/** Asks the editor's replace question and returns its box (the modal component it opened), or
    nullptr; each answer is added to answers. */
inline juce::AlertWindow* askReplaceQuestion (MirkSeqAudioProcessorEditor& editor, std::vector<bool>& answers)
{
    editor.platformServices.confirm ("Replace Preset", "A preset named \"One\" already exists in this folder. Replace it?",
                                     "Replace", [&answers] (bool confirmed) { answers.push_back (confirmed); });
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** The button of a question's box with this text, or nullptr. */
inline juce::Button* buttonOf (juce::AlertWindow& box, const juce::String& text)
{
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

/** The value of a key in the settings file as it is on disk now, or an empty text. */
inline juce::String settingOnDisk (MirkSeqAudioProcessor& p, const juce::String& key)
{
    if (auto xml = juce::XmlDocument::parse (p.getSettingsFile()))
        for (auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return {};
}
