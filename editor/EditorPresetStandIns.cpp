// Stand-ins for the editor's preset operations, which the top bar calls; the preset files, menus
// and navigation replace this file.

#include "MirkSeqAudioProcessorEditor.h"

void MirkSeqAudioProcessorEditor::openGlobalMenu (juce::TextButton*) {}
void MirkSeqAudioProcessorEditor::openPresetMenu (juce::TextButton*) {}
void MirkSeqAudioProcessorEditor::navigatePreset (bool) {}
