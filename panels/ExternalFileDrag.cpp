/*
 * Hands the request to JUCE's operating-system file drag, with an empty completion callback.
 */
#include "ExternalFileDrag.h"

bool SystemFileDrag::performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                                     juce::Component* sourceComponent)
{
    return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, canMoveFiles, sourceComponent, {});
}
