#pragma once

// A stand-in for the editor window and its main panel, over a real processor in the host harness:
// what the bottom panel's sections find among their ancestors (the editor with its processor, the
// main panel with its gate row). Tests add the sections they look at as children.

#include "PanelTestSupport.h"
#include "editor/EditorTestSupport.h"
#include "gui/GuiBench.h"
#include "gui/StepEditorStandIns.h"
#include "harness/HostHarness.h"
#include "harness/TestEnvironment.h"
#include "lookandfeel/RealtimeModifiers.h"
#include "panels/ExternalFileDrag.h"
#include "panels/PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"
#include "editor/BottomPanel.h"

#include <vector>

class SectionsBench : public juce::AudioProcessorEditor,
                      public SeqEditorBase,
                      public MainPanelBase
{
public:
    explicit SectionsBench (MirkSeqAudioProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
    {
        setSize (1205, 574);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0d0d0d)); }

    juce::Component& getEditorComponent() override { return *this; }
    MirkSeqAudioProcessor& getSeqProcessor() override { return processor; }
    float getScaleFactor() const override { return (float) getWidth() / 1205.0f; }
    void setStepLocksEnabled (bool) override {}
    void openGlbSizePopPanel() override {}

    void startLaneLengthCheck (int delay) override
    {
        ++lengthChecks;
        lastLengthCheckDelay = delay;
    }

    juce::Component* getGateLaneRow() override { return gateRow; }

    MirkSeqAudioProcessor& processor;
    juce::Component* gateRow = nullptr;
    int lengthChecks = 0;
    int lastLengthCheckDelay = 0;

    /** No mouse button is held unless a synthetic mouse holds one. */
    RealtimeModifiers::ScopedOverride noButtonsHeld { {} };
};

/** Records each drag the drag item asks for, with the bytes of the file at that moment. */
struct RecordingFileDrag : public ExternalFileDrag
{
    struct Call
    {
        juce::StringArray files;
        bool canMoveFiles = true;
        juce::Component* source = nullptr;
        juce::MemoryBlock bytes; // what the first file held when the drag started
    };

    bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                         juce::Component* sourceComponent) override
    {
        Call call { files, canMoveFiles, sourceComponent, {} };
        juce::File (files[0]).loadFileAsData (call.bytes);
        calls->push_back (call);
        return true;
    }

    /** Owned by the test, so it outlives the item that owns the recorder. */
    std::vector<Call>* calls = nullptr;
};

namespace SectionsTest
{
    using PanelTest::closeTransaction;
    using PanelTest::deliver;
    using PanelTest::letProcessorStart;
    using PanelTest::prop;

    /** Removes the folder the processor's MIDI file export made in the temporary folder, if any:
        the plug-in leaves the last file for the host, a test leaves nothing behind. */
    inline void removeExportFolder (MirkSeqAudioProcessor& p)
    {
        const auto folder = p.midiFileGenerator.getFileExport().getFolder();

        if (folder != juce::File() && folder.isDirectory())
            folder.deleteRecursively();
    }

    /** The centre of a child, in the coordinates of the root it lies in. */
    inline juce::Point<float> centreIn (juce::Component& root, juce::Component& child)
    {
        return root.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
    }
}

/** The bottom panel's sections where the user meets them: in the bottom panel of the processor's
    own editor, opened as a host opens it and settled, with the editor's real main panel and gate
    row around them. */
struct EditorSections
{
    EditorSections() { settle(); }
    ~EditorSections() { SectionsTest::removeExportFolder (p); }

    /** The host closes the editor and opens a new one (the processor and its data live on). */
    void reopen()
    {
        open.host.closeEditor (open.owned);
        open.owned.reset (p.createEditorIfNeeded());
        open.editor = dynamic_cast<MirkSeqAudioProcessorEditor*> (open.owned.get());
        open.owned->setVisible (true);
        settle();
    }

    /** Hides the bottom panel with the tooltip line's switch, or shows a new one. */
    void showBottomPanel (bool shown)
    {
        p.mainTree.setProperty ("A_z", shown ? 0 : 1, nullptr);
        EXPECT_TRUE (open.followsBottomPanelFlag());
    }

    MirkSeqAudioProcessorEditor& editor() { return *open.editor; }
    MainPanel& mainPanel() { return open.mainPanel(); }
    BottomPanel& bottom() { return *mainPanel().getBottomPanel(); }

    GuiBench::ScopedVureLook look;
    OpenEditor open;
    HostHarness& host = open.host;
    MirkSeqAudioProcessor& p = open.processor();

    /** No mouse button is held unless a synthetic mouse holds one. */
    RealtimeModifiers::ScopedOverride noButtonsHeld { {} };

private:
    void settle()
    {
        open.settle();
        ASSERT_NE (mainPanel().getBottomPanel(), nullptr);
        StandIns::startWithEmptyHistory (p);
    }
};
