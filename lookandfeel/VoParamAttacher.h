#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace juce
{
    class Button;
    class ComboBox;
    class Slider;
}

/** Binds editor controls to properties of the main tree (and of the trees below it) so that
    every edit made with a control becomes an undoable action in the owning processor's history.

    One instance is shared by the whole process. Each processor registers its main tree with its
    own undo manager and withdraws it when it is destroyed; a binding records into the undo manager
    of the processor that owns the bound tree, found through the tree's root. A tree that belongs to
    no living processor is bound without undo, so a binding can never reach another instance's
    history, nor that of a processor that is gone.
*/
class VoParamAttacher
{
public:
    VoParamAttacher() = default;
    ~VoParamAttacher() = default;

    /** Called by a processor: edits of controls bound to ownedTree or below it record into undo. */
    void setUndoManager (juce::ValueTree ownedTree, juce::UndoManager* undo);

    /** Called by a processor when it is destroyed: nothing records into its undo manager again. */
    void releaseUndoManager (juce::UndoManager* undo);

    /** The undo manager that edits of this tree record into, or nullptr. */
    juce::UndoManager* undoManagerFor (const juce::ValueTree& tree) const;

    /** Gives the property its default when the tree lacks it, as every binding does first. */
    void createIfMissing (juce::ValueTree tree, const juce::Identifier& property, const juce::var& defaultValue);

    /** True while a binding gives a missing property its default: the tree's listeners see the
        property appear, though nothing that the state means has changed (a missing property
        reads as its default). */
    bool isCreatingDefault() const noexcept { return creatingDefault; }

    void attachButton (juce::ValueTree tree, const juce::Identifier& property, juce::Button& button);
    void attachComboBox (juce::ValueTree tree, const juce::Identifier& property, juce::ComboBox& comboBox);
    void attachSlider (juce::ValueTree tree, const juce::Identifier& property, float defaultValue,
                       juce::NormalisableRange<double> range, juce::Slider& slider);

private:
    struct Owner
    {
        juce::ValueTree root;
        juce::UndoManager* undoManager;
    };

    std::vector<Owner> owners;
    bool creatingDefault = false;

    JUCE_DECLARE_NON_COPYABLE (VoParamAttacher)
};
