#include "VoParamAttacher.h"
#include "core/NumberText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

void VoParamAttacher::setUndoManager (juce::ValueTree ownedTree, juce::UndoManager* undo)
{
    JUCE_ASSERT_MESSAGE_THREAD
    releaseUndoManager (undo);
    owners.push_back ({ ownedTree.getRoot(), undo });
}

void VoParamAttacher::releaseUndoManager (juce::UndoManager* undo)
{
    owners.erase (std::remove_if (owners.begin(), owners.end(),
                                  [undo] (const Owner& o) { return o.undoManager == undo; }),
                  owners.end());
}

juce::UndoManager* VoParamAttacher::undoManagerFor (const juce::ValueTree& tree) const
{
    if (! tree.isValid())
        return nullptr;

    const auto root = tree.getRoot();

    for (const auto& owner : owners)
        if (owner.root == root)
            return owner.undoManager;

    return nullptr;
}

void VoParamAttacher::createIfMissing (juce::ValueTree tree, const juce::Identifier& property, const juce::var& defaultValue)
{
    if (tree.isValid() && ! tree.hasProperty (property))
    {
        const juce::ScopedValueSetter<bool> givingDefault (creatingDefault, true);
        tree.setProperty (property, defaultValue, nullptr);
    }
}

namespace
{
    /** A Value on the property; without a tree, a fresh empty Value, so the control drops any
        earlier binding and shows its empty state. */
    juce::Value valueOn (juce::ValueTree& tree, const juce::Identifier& property, juce::UndoManager* undo)
    {
        if (! tree.isValid())
            return {};

        return tree.getPropertyAsValue (property, undo, false);
    }

    /** A slider's number on a property: a stored text is read by the plug-in's reader (the
        slider's own conversion of a text can overflow on a long exponent); what the slider sets
        goes to the property as it is. */
    class NumberOfProperty : public juce::Value::ValueSource,
                             private juce::Value::Listener
    {
    public:
        explicit NumberOfProperty (juce::Value propertyValue) : property (propertyValue)
        {
            property.addListener (this);
        }

        ~NumberOfProperty() override { property.removeListener (this); }

        juce::var getValue() const override
        {
            const auto value = property.getValue();
            return value.isString() ? juce::var (NumberText::doubleOf (value)) : value;
        }

        void setValue (const juce::var& newValue) override { property = newValue; }

    private:
        // The property's own source tells its listeners asynchronously already.
        void valueChanged (juce::Value&) override { sendChangeMessage (true); }

        juce::Value property;
    };
}

void VoParamAttacher::attachButton (juce::ValueTree tree, const juce::Identifier& property, juce::Button& button)
{
    createIfMissing (tree, property, 0);
    button.getToggleStateValue().referTo (valueOn (tree, property, undoManagerFor (tree)));
}

void VoParamAttacher::attachComboBox (juce::ValueTree tree, const juce::Identifier& property, juce::ComboBox& comboBox)
{
    createIfMissing (tree, property, 1);
    comboBox.getSelectedIdAsValue().referTo (valueOn (tree, property, undoManagerFor (tree)));
    comboBox.setSelectedId ((int) tree.getProperty (property, 1), juce::sendNotification);
}

void VoParamAttacher::attachSlider (juce::ValueTree tree, const juce::Identifier& property, float defaultValue,
                                    juce::NormalisableRange<double> range, juce::Slider& slider)
{
    createIfMissing (tree, property, (double) defaultValue);
    slider.setNormalisableRange (range);
    slider.getValueObject().referTo (tree.isValid() ? juce::Value (new NumberOfProperty (valueOn (tree, property, undoManagerFor (tree))))
                                                    : juce::Value());
    slider.setDoubleClickReturnValue (true, (double) defaultValue, juce::ModifierKeys::altModifier);
}
