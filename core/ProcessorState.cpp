#include "MirkSeqAudioProcessor.h"
#include "SnapshotTree.h"
#include "StateXml.h"
#include "StoredMainTree.h"
#include "ValueConversion.h"

namespace
{
    constexpr int reloadCommandDelayMs = 100;
    constexpr int refreshCommandDelayMs = 10;
    constexpr int clearHistoryDelayMs = 100;
    constexpr int newPresetRefreshDelayMs = 100;

    const juce::Identifier pluginVersionAttribute ("pluginVersion");
    const juce::Identifier presetNameAttribute ("pname");
    const juce::Identifier parameterType ("PARAM");
    const juce::Identifier parameterIdProperty ("id");
    const juce::Identifier parameterValueProperty ("value");

    juce::MemoryBlock blobOf (const juce::XmlElement& element)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (element, blob);
        return blob;
    }

    bool isFinite (double value) noexcept
    {
        return std::isfinite (value);
    }

}

//==============================================================================
juce::File MirkSeqAudioProcessor::getDefaultStateFile() const
{
    const auto folder = presetFolder.toString();

    if (! juce::File::isAbsolutePath (folder))
        return {};

    return juce::File (folder).getChildFile (SeqIds::defaultStateFileName);
}

bool MirkSeqAudioProcessor::isMessageThreadOrLocked()
{
    // Without a message manager there is no other thread to hand the work to.
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        return manager->currentThreadHasLockedMessageManager();

    return true;
}

//==============================================================================
// Host state

void MirkSeqAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (isMessageThreadOrLocked())
    {
        applyQueuedStates();
        copyXmlToBinary (createStateXml ({}), destData);
        return;
    }

    // Another thread: the live trees belong to the message thread and are not touched here.
    destData = blobOf (*stateFromCopies (true));
}

void MirkSeqAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto element = StateXml::readBlob (data, (size_t) juce::jmax (0, sizeInBytes));

    if (element == nullptr)
        return; // unreadable: nothing changes and no timer starts

    // The host knows the state it sets: it is not told of it, nor, afterwards, of an edit it
    // replaced.
    stopTimer (ProcessorTimerId::tellHostAboutEdits);

    if (isMessageThreadOrLocked())
    {
        const juce::ScopedValueSetter<bool> hostsOwnState (holdingEditNotices, true);
        applyQueuedStates();
        loadStateFromXml (element.get(), {});
        return;
    }

    // Another thread: the engine takes the state now, so that the block the host processes next
    // plays it; the trees, which belong to the message thread, follow there. Until then a get-state
    // request returns this state.
    const juce::ScopedLock loading (loadLock);

    const auto isComplete = element->getTagName().equalsIgnoreCase (stateTag) && element->hasAttribute ("pname")
                            && StateXml::findChild (*element, SeqIds::mainParams) != nullptr
                            && StateXml::findChild (*element, SeqIds::mainTree) != nullptr;

    auto loaded = prepareLoadedState (std::move (element));

    if (loaded->isState)
    {
        ++treesBehindEngine;
        playLoadedState (*loaded);
    }

    auto pending = loaded->pendingForm != nullptr ? std::make_unique<juce::XmlElement> (*loaded->pendingForm) : nullptr;

    const juce::ScopedLock sl (stateLock);

    if (loaded->mainTree.isValid())
        newestLoadedTree = loaded->mainTree;

    treesBehindEngine -= stateRequests.push (std::move (loaded), std::move (pending), isComplete);
}

void MirkSeqAudioProcessor::applyQueuedStates()
{
    if (applyingQueuedStates)
        return;

    const juce::ScopedValueSetter<bool> applying (applyingQueuedStates, true);

    for (auto& loaded : stateRequests.takeAll())
    {
        // Its parameter values were applied when it arrived; the host may have changed some since,
        // and those stay.
        showLoadedState (*loaded);
    }

    const juce::ScopedLock sl (stateLock);

    if (stateRequests.isEmpty())
        newestLoadedTree = {};

    stateRequests.finishIfEmpty();
}

//==============================================================================
// Writing

juce::XmlElement MirkSeqAudioProcessor::createStateXml (const juce::String&)
{
    applyQueuedStates();

    juce::XmlElement element (stateTag);
    writeStateToXml (element);
    return element;
}

void MirkSeqAudioProcessor::writeStateToXml (juce::XmlElement& element)
{
    element.setTagName (stateTag);
    element.setAttribute (pluginVersionAttribute, versionToNumber (SeqIds::pluginVersionText));
    element.setAttribute (presetNameAttribute, getPresetName());

    auto parameterValues = parameterState.copyState();

    {
        const juce::ScopedLock sl (stateLock);
        keepStoredParameterForms (parameterValues);
    }

    if (auto parameters = parameterValues.createXml())
    {
        parameters->setTagName (SeqIds::mainParams);
        element.addChildElement (parameters.release());
    }

    std::unique_ptr<juce::XmlElement> tree;

    {
        // The shown lanes go into their snapshot, where they are kept anyway: no edit.
        const juce::ScopedValueSetter<bool> savingOnly (holdingEditNotices, true);
        const juce::ScopedLock sl (stateLock);
        storeShownLanes (mainTree);
        tree = StoredMainTree::storedForm (mainTree);
    }

    if (tree != nullptr)
        element.addChildElement (tree.release());
}

void MirkSeqAudioProcessor::storePattern (juce::ValueTree tree, int pattern)
{
    if (! juce::isPositiveAndBelow (pattern, Lanes::numPatterns))
        return;

    const auto snapshot = SnapshotTree::in (tree, pattern);

    if (snapshot.isValid())
        for (int lane = 0; lane < Lanes::count; ++lane)
            storeLane (snapshot, pattern, lane);
}

void MirkSeqAudioProcessor::storeShownLanes (juce::ValueTree tree)
{
    const auto pattern = ValueConversion::truncToInt (ValueConversion::readDouble (tree.getProperty (SeqIds::currentPattern, 0)));
    storePattern (tree, pattern);

    // While a switch is pending, "Y_a" already names the new pattern but the edits of the one
    // still shown live only in the lane records: they are stored too, or a save in that moment
    // would lose them.
    const auto shown = globalData.shownPattern.get();

    if (shown != pattern)
        storePattern (tree, shown);
}

void MirkSeqAudioProcessor::refreshParameterValues (juce::ValueTree parameters) const
{
    // What copyState's flush would write: the parameter's current value wherever the tree differs.
    // The framework binds each parameter to the last child carrying its id.
    juce::StringArray seen;

    for (int i = parameters.getNumChildren(); --i >= 0;)
    {
        auto child = parameters.getChild (i);

        if (! child.hasType (parameterType))
            continue;

        const auto id = child.getProperty (parameterIdProperty).toString();

        if (seen.contains (id))
            continue;

        seen.add (id);

        if (auto* raw = parameterState.getRawParameterValue (id))
        {
            const auto value = raw->load();
            const auto* stored = child.getPropertyPointer (parameterValueProperty);

            if (stored == nullptr || (float) *stored != value)
                child.setProperty (parameterValueProperty, (double) value, nullptr);
        }
    }
}

std::unique_ptr<juce::XmlElement> MirkSeqAudioProcessor::stateFromCopies (bool pendingStateWins)
{
    juce::ValueTree tree, parameters;

    {
        const juce::ScopedLock sl (stateLock);

        // A state handed over but not applied yet, or being applied now, is the state. The message
        // thread marks a load under this lock before it changes anything.
        if (pendingStateWins)
        {
            bool notYetApplied = false;

            if (auto pending = stateRequests.copyPendingState (notYetApplied))
            {
                if (notYetApplied)
                    refreshParameterValues (*pending);

                return pending;
            }
        }

        tree = mainTreeMirror.copy();
        parameters = parameterTreeMirror.copy();

        // The lane records are read under the same lock as the mirror, so the stored lanes and the
        // tree describe the same moment.
        storeShownLanes (tree);
    }

    auto treeXml = StoredMainTree::storedForm (tree);

    refreshParameterValues (parameters);

    {
        const juce::ScopedLock sl (stateLock);
        keepStoredParameterForms (parameters);
    }

    auto element = std::make_unique<juce::XmlElement> (stateTag);
    element->setAttribute (pluginVersionAttribute, versionToNumber (SeqIds::pluginVersionText));
    element->setAttribute (presetNameAttribute, getPresetNameFromAnyThread());

    if (auto parameterXml = parameters.createXml())
    {
        parameterXml->setTagName (SeqIds::mainParams);
        element->addChildElement (parameterXml.release());
    }

    if (treeXml != nullptr)
        element->addChildElement (treeXml.release());

    return element;
}

namespace
{
    juce::XmlElement* parameterElementOf (juce::XmlElement& state)
    {
        for (auto* child : state.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (SeqIds::mainParams))
                return child;

        return nullptr;
    }
}

void MirkSeqAudioProcessor::refreshParameterValues (juce::XmlElement& state) const
{
    auto* parameters = parameterElementOf (state);

    if (parameters == nullptr)
        return;

    // The framework binds each parameter to the last child carrying its id.
    juce::StringArray seen;

    for (int i = parameters->getNumChildElements(); --i >= 0;)
    {
        auto* child = parameters->getChildElement (i);

        if (! child->hasTagName (parameterType))
            continue;

        const auto id = child->getStringAttribute (parameterIdProperty);

        if (seen.contains (id))
            continue;

        seen.add (id);

        if (auto* raw = parameterState.getRawParameterValue (id))
        {
            const auto value = raw->load();

            if (! child->hasAttribute (parameterValueProperty) || ValueConversion::readFloat (child->getStringAttribute (parameterValueProperty)) != value)
                child->setAttribute (parameterValueProperty, (double) value);
        }
    }
}

juce::ValueTree MirkSeqAudioProcessor::parameterTreeFrom (const juce::ValueTree& stored)
{
    // The parameter tree keeps its own children, one per parameter and bound to it; a stored tree
    // gives its values and its own properties. As the framework would bind the stored tree, each
    // parameter takes the value of the last child carrying its id, and one without such a child, or
    // without a value that reads as a finite number, its default.
    juce::ValueTree tree;

    {
        const juce::ScopedLock sl (stateLock);
        tree = parameterTreeMirror.copy();
    }

    tree.removeAllProperties (nullptr);

    for (int i = 0; i < stored.getNumProperties(); ++i)
        tree.setProperty (stored.getPropertyName (i), stored.getProperty (stored.getPropertyName (i)), nullptr);

    for (auto child : tree)
    {
        const auto id = child.getProperty (parameterIdProperty).toString();
        auto* parameter = parameterState.getParameter (id);

        if (! child.hasType (parameterType) || parameter == nullptr)
            continue;

        juce::var value ((double) parameter->convertFrom0to1 (parameter->getDefaultValue()));

        for (int i = stored.getNumChildren(); --i >= 0;)
        {
            const auto storedChild = stored.getChild (i);

            if (! storedChild.hasType (parameterType) || storedChild.getProperty (parameterIdProperty).toString() != id)
                continue;

            // The stored text stays as it is, so that a state saved again keeps its bytes.
            if (const auto* storedValue = storedChild.getPropertyPointer (parameterValueProperty))
                if (isFinite (ValueConversion::readDouble (*storedValue)))
                    value = *storedValue;

            break;
        }

        child.setProperty (parameterValueProperty, value, nullptr);
    }

    return tree;
}

void MirkSeqAudioProcessor::applyParameterValues (const juce::ValueTree& parameters)
{
    // As the framework's replaceState does, only a value that changes is set (and reported to
    // the host): a load that leaves a parameter as it was is no change of it.
    for (const auto& child : parameters)
    {
        if (auto* parameter = parameterState.getParameter (child.getProperty (parameterIdProperty).toString()))
        {
            const auto target = parameter->convertTo0to1 ((float) ValueConversion::readDouble (child.getProperty (parameterValueProperty)));

            if (parameter->convertFrom0to1 (target) != parameter->convertFrom0to1 (parameter->getValue()))
                parameter->setValueNotifyingHost (target);
        }
    }
}

void MirkSeqAudioProcessor::showParameterTree (const juce::ValueTree& parameters)
{
    // The parameters took the state's values with the engine, and the host may have set some since,
    // on its own thread. Nothing here may set one: handing the framework a new tree would set every
    // parameter to the value it holds, and a value read from a parameter a moment before may already
    // be stale. So the parameter tree keeps its children, each bound to its parameter, and only
    // takes the stored tree's own properties; the values come from the parameters themselves.
    auto& tree = parameterState.state;

    for (int i = tree.getNumProperties(); --i >= 0;)
        if (const auto name = tree.getPropertyName (i); ! parameters.hasProperty (name))
            tree.removeProperty (name, nullptr);

    for (int i = 0; i < parameters.getNumProperties(); ++i)
        tree.setProperty (parameters.getPropertyName (i), parameters.getProperty (parameters.getPropertyName (i)), nullptr);

    // Writes the parameters' values into their children (without setting any parameter).
    parameterState.copyState();

    const juce::ScopedLock sl (stateLock);
    storedParameterForms.clear();

    for (const auto& child : parameters)
        storedParameterForms.set (child.getProperty (parameterIdProperty).toString(), child.getProperty (parameterValueProperty));
}

void MirkSeqAudioProcessor::keepStoredParameterForms (juce::ValueTree& parameters) const
{
    // A value loaded as "0.62" is written back as "0.62" rather than as the longer form of the
    // float it became, for as long as the parameter holds that float: a state loaded and saved
    // again keeps its bytes.
    for (auto child : parameters)
    {
        const auto* form = storedParameterForms.getVarPointer (child.getProperty (parameterIdProperty).toString());
        const auto* value = child.getPropertyPointer (parameterValueProperty);

        if (form != nullptr && value != nullptr
            && (float) ValueConversion::readDouble (*form) == (float) ValueConversion::readDouble (*value))
            child.setProperty (parameterValueProperty, *form, nullptr);
    }
}

//==============================================================================
// Reading

bool MirkSeqAudioProcessor::loadStateFromXml (const juce::XmlElement* element, const juce::String&)
{
    applyQueuedStates();

    auto loaded = prepareLoadedState (element != nullptr ? std::make_unique<juce::XmlElement> (*element) : nullptr);

    if (loaded->isState)
    {
        const juce::ScopedLock loading (loadLock);
        ++treesBehindEngine;
        playLoadedState (*loaded);
    }

    showLoadedState (*loaded);

    // A state loaded from the editor (a preset, the default state) is the user's edit.
    if (loaded->isState)
        tellHostStateEdited();

    return loaded->isState;
}

std::unique_ptr<LoadedState> MirkSeqAudioProcessor::prepareLoadedState (std::unique_ptr<juce::XmlElement> element)
{
    auto loaded = std::make_unique<LoadedState>();
    loaded->isState = element != nullptr && element->getTagName().equalsIgnoreCase (stateTag);

    if (! loaded->isState)
    {
        loaded->element = std::move (element);
        return loaded;
    }

    const auto version = StoredMainTree::versionOf (*element);
    loaded->hasPresetName = element->hasAttribute ("pname");
    loaded->presetName = element->getStringAttribute (presetNameAttribute);

    const auto* storedXml = StateXml::findChild (*element, SeqIds::mainTree);
    const auto* parametersXml = StateXml::findChild (*element, SeqIds::mainParams);
    const auto startup = startupPhase.load();

    if (storedXml != nullptr)
    {
        // While the instance starts, a loaded scale stays as it was stored.
        const auto live = startup ? StoredMainTree::LiveScale() : getLiveScale();
        loaded->mainTree = StoredMainTree::load (*storedXml, version, parametersXml != nullptr, startup ? nullptr : &live);
    }

    if (parametersXml != nullptr)
        loaded->parameters = parameterTreeFrom (juce::ValueTree::fromXml (*parametersXml));

    loaded->element = std::move (element);
    return loaded;
}

StoredMainTree::LiveScale MirkSeqAudioProcessor::getLiveScale()
{
    const juce::ScopedLock sl (stateLock);
    return StoredMainTree::liveScaleOf (newestLoadedTree.isValid() ? newestLoadedTree : mainTreeMirror.getMirror());
}

void MirkSeqAudioProcessor::makePendingForm (LoadedState& loaded)
{
    if (! loaded.mainTree.isValid() || ! loaded.parameters.isValid())
    {
        loaded.pendingForm = std::make_unique<juce::XmlElement> (*loaded.element);
        return;
    }

    // What a save writes once the trees have the state, for get-state requests meanwhile. The
    // engine holds the loaded lanes already; the pattern shown is stored from them, as a save does.
    auto tree = loaded.mainTree.createCopy();

    {
        const juce::ScopedLock sl (stateLock);
        storePattern (tree, ValueConversion::truncToInt (ValueConversion::readDouble (tree.getProperty (SeqIds::currentPattern, 0))));
    }

    auto pending = std::make_unique<juce::XmlElement> (stateTag);
    pending->setAttribute (pluginVersionAttribute, versionToNumber (SeqIds::pluginVersionText));
    pending->setAttribute (presetNameAttribute, loaded.hasPresetName ? loaded.presetName : getPresetNameFromAnyThread());

    if (auto parameters = loaded.parameters.createXml())
    {
        parameters->setTagName (SeqIds::mainParams);
        pending->addChildElement (parameters.release());
    }

    if (auto stored = StoredMainTree::storedForm (tree))
        pending->addChildElement (stored.release());

    loaded.pendingForm = std::move (pending);
}

void MirkSeqAudioProcessor::playLoadedState (LoadedState& loaded)
{
    // The parameters are the host's to set from any thread, and it may set more of them right after
    // the load: they take the state's values now, and nothing later undoes what the host does next.
    if (loaded.parameters.isValid())
        applyParameterValues (loaded.parameters);

    if (loaded.mainTree.isValid())
    {
        const juce::ScopedLock sl (stateLock);
        globalData.playMainTree (loaded.mainTree);
    }

    startupPhase = false;
    makePendingForm (loaded);
}

void MirkSeqAudioProcessor::showLoadedState (LoadedState& loaded)
{
    // Whoever loads the state decides whether the host hears of it.
    const juce::ScopedValueSetter<bool> loading (holdingEditNotices, true);

    stopTimer (ProcessorTimerId::undoTransaction);

    if (loaded.isState)
    {
        {
            const juce::ScopedLock sl (stateLock);
            stateRequests.setStateBeingApplied (std::make_unique<juce::XmlElement> (*loaded.pendingForm));
        }

        if (loaded.hasPresetName)
            setPresetName (loaded.presetName);

        if (loaded.mainTree.isValid())
        {
            const juce::ScopedLock sl (stateLock);

            // The main tree object stays: the editor and the model keep their handles of it.
            mainTree.copyPropertiesAndChildrenFrom (loaded.mainTree, nullptr);

            // From here on the main tree stands for the loaded pattern: the switch that a "Y_a"
            // change would start finds nothing to move.
            const auto loadedPattern = juce::jlimit (0, Lanes::numPatterns - 1,
                                                     ValueConversion::leadingInteger (mainTree.getProperty (SeqIds::currentPattern, 0)));
            globalData.shownPattern = loadedPattern;
            globalData.previousPattern = loadedPattern;

            if (auto newScale = mainTree.getChildWithName (SeqIds::scaleTree); newScale.isValid())
                globalData.scaleData.setScaleTree (newScale);
        }

        if (loaded.parameters.isValid())
            showParameterTree (loaded.parameters);
    }
    else
    {
        // The lanes are about to be reloaded from the current snapshot; edits of the pattern shown
        // that were not stored yet go there first, so that a foreign file loses nothing.
        const juce::ScopedLock sl (stateLock);
        storePattern (mainTree, globalData.shownPattern.get());
    }

    startupPhase = false;
    undoManager.clearUndoHistory();
    startTimer (ProcessorTimerId::postReload, reloadCommandDelayMs);
    startTimer (ProcessorTimerId::postRefresh, refreshCommandDelayMs);
    startTimer (ProcessorTimerId::postUndoButtons, ProcessorTimerId::undoButtonsDelayMs);
    startTimer (ProcessorTimerId::clearUndoHistory, clearHistoryDelayMs);
    loadLanesFromCurrentSnapshot();

    if (loaded.isState)
    {
        const juce::ScopedLock sl (stateLock);
        stateRequests.setStateBeingApplied (nullptr);
        --treesBehindEngine;
    }
}

//==============================================================================
// Files

MirkSeqAudioProcessor::StateFileResult MirkSeqAudioProcessor::loadStateFile (const juce::File& file)
{
    auto element = StateXml::readFile (file);

    if (element == nullptr)
        return StateFileResult::refused;

    return loadStateFromXml (element.get(), file.getFileNameWithoutExtension()) ? StateFileResult::loaded
                                                                                : StateFileResult::notAState;
}

bool MirkSeqAudioProcessor::writeStateFile (const juce::File& target, const juce::String& storedPresetName,
                                            StateXml::WriteFailure* failure)
{
    auto element = createStateXml ({});
    element.setAttribute (presetNameAttribute, storedPresetName);
    return StateXml::writeFile (element, target, failure);
}

bool MirkSeqAudioProcessor::loadDefaultStateFile()
{
    // Only the file that "Save as Default" writes is read: nothing else in or around the preset
    // folder is scanned for.
    auto loaded = false;
    const auto file = getDefaultStateFile();

    if (file != juce::File() && file.getParentDirectory().isDirectory())
        loaded = (loadStateFile (file) == StateFileResult::loaded);

    startTimer (ProcessorTimerId::clearUndoHistory, clearHistoryDelayMs);
    return loaded;
}

//==============================================================================
void MirkSeqAudioProcessor::initPreset()
{
    applyQueuedStates();

    // The reset touches the parameters and the trees in several steps; a state request from
    // another thread meanwhile gets the state as it was before.
    {
        auto before = stateFromCopies (false);
        const juce::ScopedLock sl (stateLock);
        stateRequests.setStateBeingApplied (std::move (before));
    }

    resetParametersToDefaults();

    {
        const juce::ScopedLock sl (stateLock);
        mainTree.setProperty (SeqIds::transposeOrder, 1, nullptr);
        mainTree.setProperty (SeqIds::scaleRoot, 1, nullptr);
        mainTree.setProperty (SeqIds::rootShift, 0, nullptr);

        for (int p = 0; p < Lanes::numPatterns; ++p)
            clearSnapshot (p);
    }

    setPresetName ("Preset Sequence");

    if (mainEngine != nullptr)
        mainEngine->releaseAllRequested = true;

    startTimer (ProcessorTimerId::postRefresh, newPresetRefreshDelayMs);
    startTimer (ProcessorTimerId::clearUndoHistory, clearHistoryDelayMs);

    const juce::ScopedLock sl (stateLock);
    stateRequests.setStateBeingApplied (nullptr);
}

void MirkSeqAudioProcessor::setPresetName (const juce::String& name)
{
    const auto renamed = name != getPresetName();
    PluginSettingState::setPresetName (name);

    if (renamed)
        tellHostStateEdited();
}

void MirkSeqAudioProcessor::readRowOrder (std::vector<int>& order)
{
    order.clear();
    rowOrder.clear();
}

//==============================================================================
// Mirrors

void MirkSeqAudioProcessor::startStateMirrors()
{
    const juce::ScopedLock sl (stateLock);
    mainTreeMirror.reset (mainTree);
    parameterTreeMirror.reset (parameterState.state);
    parameterState.state.addListener (&parameterTreeFollower);
}

void MirkSeqAudioProcessor::stopStateMirrors()
{
    parameterState.state.removeListener (&parameterTreeFollower);
}

void MirkSeqAudioProcessor::ParameterTreeFollower::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const juce::ScopedLock sl (owner.stateLock);
    owner.parameterTreeMirror.propertyChanged (tree, property);
}

void MirkSeqAudioProcessor::ParameterTreeFollower::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    const juce::ScopedLock sl (owner.stateLock);
    owner.parameterTreeMirror.childrenChanged (parent);
}

void MirkSeqAudioProcessor::ParameterTreeFollower::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    const juce::ScopedLock sl (owner.stateLock);
    owner.parameterTreeMirror.childrenChanged (parent);
}

void MirkSeqAudioProcessor::ParameterTreeFollower::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    const juce::ScopedLock sl (owner.stateLock);
    owner.parameterTreeMirror.childrenChanged (parent);
}

void MirkSeqAudioProcessor::ParameterTreeFollower::valueTreeRedirected (juce::ValueTree& tree)
{
    // replaceState points the framework's handle at a new tree.
    const juce::ScopedLock sl (owner.stateLock);
    owner.parameterTreeMirror.reset (tree);
}

void MirkSeqAudioProcessor::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    const juce::ScopedLock sl (stateLock);
    mainTreeMirror.childrenChanged (parent);
}

void MirkSeqAudioProcessor::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    const juce::ScopedLock sl (stateLock);
    mainTreeMirror.childrenChanged (parent);
}

void MirkSeqAudioProcessor::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    const juce::ScopedLock sl (stateLock);
    mainTreeMirror.childrenChanged (parent);
}
