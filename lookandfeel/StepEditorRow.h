#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** What the step editors (Mbutton, Mslider) need of the components around them, without knowing
    the panel and editor classes above this layer.

    The lane row that holds a step editor derives from StepEditorRow as well as from
    juce::Component: on every mouse entry the editor finds its nearest ancestor of this kind and
    posts it ShowStepFlagCommand (1000 + the lane's last step), at which the row shows its last-step
    flag and, in step-lock mode, the lock toggles. With no such ancestor nothing is posted.

    The editor window is the plug-in's one juce::AudioProcessorEditor: a step editor takes a right
    press only inside it (insideEditorWindow).
*/
class StepEditorRow
{
public:
    virtual ~StepEditorRow() = default;
};

namespace StepEditorMessages
{
    /** The command id that shows the last-step flag at the given last step. */
    constexpr int ShowStepFlagCommand (int lastStep) noexcept
    {
        return 1000 + lastStep;
    }

    /** Posts ShowStepFlagCommand to the nearest StepEditorRow ancestor, if there is one. */
    inline void postShowStepFlag (juce::Component& editor, int lastStep)
    {
        if (auto* row = dynamic_cast<juce::Component*> (editor.findParentComponentOfClass<StepEditorRow>()))
            row->postCommandMessage (ShowStepFlagCommand (lastStep));
    }

    /** Whether the component lies inside the plug-in's editor window. */
    inline bool insideEditorWindow (juce::Component& c)
    {
        return c.findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr;
    }
}
