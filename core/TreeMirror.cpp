#include "TreeMirror.h"

void TreeMirror::reset (const juce::ValueTree& liveRoot)
{
    live = liveRoot;
    mirror = liveRoot.createCopy();
}

juce::ValueTree TreeMirror::mirrorNodeFor (const juce::ValueTree& liveNode) const
{
    juce::Array<int> path;

    for (auto node = liveNode; node != live; node = node.getParent())
    {
        const auto parent = node.getParent();

        if (! parent.isValid())
            return {};

        path.insert (0, parent.indexOf (node));
    }

    auto node = mirror;

    for (const auto index : path)
    {
        if (! juce::isPositiveAndBelow (index, node.getNumChildren()))
            return {};

        node = node.getChild (index);
    }

    return node;
}

void TreeMirror::copyPropertiesInOrder (const juce::ValueTree& from, juce::ValueTree& to)
{
    to.removeAllProperties (nullptr);

    for (int i = 0; i < from.getNumProperties(); ++i)
    {
        const auto name = from.getPropertyName (i);
        to.setProperty (name, from.getProperty (name), nullptr);
    }
}

void TreeMirror::propertyChanged (const juce::ValueTree& liveNode, const juce::Identifier& property)
{
    auto node = mirrorNodeFor (liveNode);

    if (! node.isValid())
    {
        reset (live);
        return;
    }

    const auto* value = liveNode.getPropertyPointer (property);

    if (value == nullptr)
    {
        node.removeProperty (property, nullptr);
        return;
    }

    // The live tree replaced its value by the same comparison that setProperty makes here, so
    // both hold the same value of the same type afterwards.
    const auto isNew = ! node.hasProperty (property);
    node.setProperty (property, *value, nullptr);

    // A new property is appended; it stands in the live order unless another one was added in a
    // nested change whose notification came first.
    if (isNew)
    {
        const auto count = liveNode.getNumProperties();

        if (node.getNumProperties() != count || liveNode.getPropertyName (count - 1) != property)
            copyPropertiesInOrder (liveNode, node);
    }
}

void TreeMirror::childrenChanged (const juce::ValueTree& liveParent)
{
    auto node = mirrorNodeFor (liveParent);

    if (! node.isValid())
    {
        reset (live);
        return;
    }

    node.removeAllChildren (nullptr);

    for (const auto& child : liveParent)
        node.appendChild (child.createCopy(), nullptr);
}
