#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Hands files to another application by the operating system's drag and drop: the way the MIDI
    file reaches the host's arrangement. The drag item makes its request through an instance of this
    class, so a test can put a recorder in its place and see exactly what would have been asked. */
class ExternalFileDrag
{
public:
    virtual ~ExternalFileDrag() = default;

    /** Starts the drag of the files from a mouse press or drag; returns at once (false when the
        drag could not start). canMoveFiles false: the receiver may only copy them. */
    virtual bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                                 juce::Component* sourceComponent) = 0;
};

/** The operating system's drag: juce::DragAndDropContainer::performExternalDragDropOfFiles. */
class SystemFileDrag : public ExternalFileDrag
{
public:
    bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                         juce::Component* sourceComponent) override;
};
