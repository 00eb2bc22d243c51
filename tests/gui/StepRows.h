#pragma once

// The five kinds of step row as the lane rows will show them, built from the step editors and
// bound to a processor's main tree: for tests, contact sheets and paint benchmarks.
//
//   HostHarness host;
//   StepRows::Row row (host.processor(), StepRows::Kind::velocity);
//   row.values ({ 0.1, 0.5, ... });   row.editor().setSize (912, 68);

#include "core/MirkSeqAudioProcessor.h"
#include "lookandfeel/Mbutton.h"
#include "lookandfeel/Mslider.h"

#include <memory>

namespace StepRows
{
    enum class Kind
    {
        gate,
        slide,
        pitch,
        velocity,
        cc
    };

    /** Width of a full row of sixteen steps and the heights of the two row kinds. */
    constexpr int rowWidth = 912;
    constexpr int switchRowHeight = 52;
    constexpr int valueRowHeight = 68;

    const char* name (Kind kind);

    /** One step row: an Mbutton (gate, slide) or an Mslider (pitch, velocity, CC) bound as its step
        panel binds it (prefix, RowId, default, range, value text), sized 912 wide. */
    class Row
    {
    public:
        Row (MirkSeqAudioProcessor& processor, Kind kind);

        juce::Component& editor();
        Mbutton* switches() { return buttons.get(); }
        Mslider* bars() { return sliders.get(); }
        Kind kind() const noexcept { return rowKind; }

        /** The tree property of step i ("B_c3", "F_c7", ...). */
        juce::String stepProperty (int index) const;
        juce::String lockProperty (int index) const;

        void setLastStep (int n);
        void setCurrentStep (int step);
        void setStepLocksVisible (bool visible);

    private:
        Kind rowKind;
        juce::String prefix;
        std::unique_ptr<Mbutton> buttons;
        std::unique_ptr<Mslider> sliders;
    };
}
