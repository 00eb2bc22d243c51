#include "MirkSeqAudioProcessor.h"
#include "StateXml.h"
#include "ValueConversion.h"

namespace
{
    constexpr int reloadCommandDelayMs = 100;
    constexpr int refreshCommandDelayMs = 10;
    constexpr int undoButtonCommandDelayMs = 500;
    constexpr int clearHistoryDelayMs = 100;
    constexpr int newPresetRefreshDelayMs = 100;

    /** States written before this version kept the live lanes of the current pattern only in the
        main tree; they are rebuilt from the stored snapshot. */
    constexpr float firstVersionWithLiveLanesInSnapshots = 0.85f;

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

    /** Main-tree values that reach the model's global fields, with the ranges the engines rely on.
        A stored tree may hold anything; out-of-range or unreadable values are brought into range
        before the tree goes live. */
    struct GlobalRange
    {
        const char* id;
        double lowest, highest;
        bool integral;
    };

    constexpr GlobalRange globalRanges[] = {
        { "A_b", 0.0, 13.0, true },
        { "A_d", 0.0, 1.0, false },
        { "A_f", -1.0, 1.0, false },
        { "A_g", 0.0, 2.0, true },
        { "A_h", 0.0, 4.0, true },
        { "A_i", 0.0, 24.0, true },
    };

    void bringStoredValuesIntoRange (juce::ValueTree& stored)
    {
        for (const auto& range : globalRanges)
        {
            const juce::Identifier id (range.id);

            if (! stored.hasProperty (id))
                continue;

            const auto value = ValueConversion::readDouble (stored.getProperty (id));

            if (isFinite (value) && value >= range.lowest && value <= range.highest)
                continue;

            const auto limited = isFinite (value) ? juce::jlimit (range.lowest, range.highest, value) : range.lowest;

            if (range.integral)
                stored.setProperty (id, ValueConversion::truncToInt (limited), nullptr);
            else
                stored.setProperty (id, limited, nullptr);
        }

        // The pattern index is read two ways (as a float for the model, by its leading digits for
        // the lanes shown); a value on which they disagree or that names no pattern would leave the
        // engine and the editor on different patterns.
        const juce::Identifier patternId (SeqIds::currentPattern);

        if (stored.hasProperty (patternId))
        {
            const auto value = stored.getProperty (patternId);
            const auto asFloat = ValueConversion::truncToInt (ValueConversion::readDouble (value));
            const auto asDigits = ValueConversion::leadingInteger (value);

            if (asFloat != asDigits || ! juce::isPositiveAndBelow (asFloat, Lanes::numPatterns))
                stored.setProperty (patternId, juce::jlimit (0, Lanes::numPatterns - 1, asFloat), nullptr);
        }
    }

    /** What the loader does to a stored main tree before it goes live. */
    void prepareStoredMainTree (juce::ValueTree& stored)
    {
        bringStoredValuesIntoRange (stored);

        if (! stored.hasProperty (SeqIds::generalLaneLength))
            stored.setProperty (SeqIds::generalLaneLength, 15, nullptr);
    }

    /** What the loader adds to the main tree once it holds the stored one. */
    void completeLoadedMainTree (juce::ValueTree& tree)
    {
        if (! tree.hasProperty (SeqIds::currentPattern))
            tree.setProperty (SeqIds::currentPattern, 0, nullptr);

        if (! tree.hasProperty (SeqIds::globalTranspose))
            tree.setProperty (SeqIds::globalTranspose, 12, nullptr);

        if (! tree.getChildWithName (SeqIds::snapMain).isValid())
        {
            juce::ValueTree snapMain (SeqIds::snapMain);

            for (int p = 1; p <= Lanes::numPatterns; ++p)
                snapMain.appendChild (juce::ValueTree ("snap" + juce::String (p)), nullptr);

            tree.appendChild (snapMain, nullptr);
        }
    }

    /** A parameter value that does not read as a finite number would reach the host and the model
        as NaN or infinity; without it the parameter takes its default. */
    void dropUnreadableParameterValues (juce::ValueTree& parameters)
    {
        for (auto child : parameters)
        {
            if (! child.hasProperty (parameterValueProperty))
                continue;

            if (! isFinite (ValueConversion::readDouble (child.getProperty (parameterValueProperty))))
                child.removeProperty (parameterValueProperty, nullptr);
        }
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

juce::ValueTree MirkSeqAudioProcessor::snapshotIn (const juce::ValueTree& tree, juce::int64 pattern)
{
    // 64-bit, so that a stored index at the end of the int range cannot overflow into a name.
    return tree.getChildWithName (SeqIds::snapMain).getChildWithName ("snap" + juce::String (pattern + 1));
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

    if (isMessageThreadOrLocked())
    {
        applyQueuedStates();
        loadStateFromXml (element.get(), {});
        return;
    }

    // Parsed here; applied on the message thread, which owns the trees. Until then a get-state
    // request returns this state.
    const auto isState = element->getTagName().equalsIgnoreCase (stateTag);
    const auto isComplete = isState && element->hasAttribute ("pname")
                            && StateXml::findChild (*element, SeqIds::mainParams) != nullptr
                            && StateXml::findChild (*element, SeqIds::mainTree) != nullptr;

    // The parameters are the host's to set from any thread, and it may set more of them right
    // after this call: they take the state's values now, so that nothing the host does later is
    // undone when the message thread applies the rest.
    if (isState)
        applyParameterValues (*element);

    auto pending = isState ? std::make_unique<juce::XmlElement> (*element) : nullptr;
    stateRequests.push (std::move (element), std::move (pending), isComplete);
}

void MirkSeqAudioProcessor::applyQueuedStates()
{
    if (applyingQueuedStates)
        return;

    const juce::ScopedValueSetter<bool> applying (applyingQueuedStates, true);

    for (auto& element : stateRequests.takeAll())
    {
        // Its parameter values were applied when it arrived; the host may have changed some since.
        refreshParameterValues (*element);
        loadStateFromXml (element.get(), {});
    }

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

    if (auto parameters = parameterState.copyState().createXml())
    {
        parameters->setTagName (SeqIds::mainParams);
        element.addChildElement (parameters.release());
    }

    std::unique_ptr<juce::XmlElement> tree;

    {
        const juce::ScopedLock sl (stateLock);
        storeShownLanes (mainTree);
        tree = storedFormOfMainTree (mainTree);
    }

    if (tree != nullptr)
        element.addChildElement (tree.release());
}

std::unique_ptr<juce::XmlElement> MirkSeqAudioProcessor::storedFormOfMainTree (const juce::ValueTree& tree) const
{
    // The main tree is written as it will stand once loaded: the loader adds the properties a tree
    // lacks and shows the current pattern's lanes as its snapshot holds them, read back as text.
    // The live lanes may hold the same numbers in another form (15.0 where the snapshot holds 15,
    // a double where it holds the float), and without this a state saved, loaded and saved again
    // would not keep its bytes. Nothing of the state's meaning changes.
    auto xml = tree.createXml();

    if (xml == nullptr)
        return {};

    auto stored = juce::ValueTree::fromXml (*xml);
    prepareStoredMainTree (stored);
    completeLoadedMainTree (stored);

    const auto snapshot = snapshotIn (stored, ValueConversion::leadingInteger (stored.getProperty (SeqIds::currentPattern, 0)));

    if (snapshot.isValid())
        for (int lane = 0; lane < Lanes::count; ++lane)
            copyLaneInto (stored, snapshot, lane);

    return stored.createXml();
}

void MirkSeqAudioProcessor::storePattern (juce::ValueTree tree, int pattern)
{
    if (! juce::isPositiveAndBelow (pattern, Lanes::numPatterns))
        return;

    const auto snapshot = snapshotIn (tree, pattern);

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

    auto treeXml = storedFormOfMainTree (tree);

    refreshParameterValues (parameters);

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

            if (! child->hasAttribute (parameterValueProperty) || (float) child->getDoubleAttribute (parameterValueProperty) != value)
                child->setAttribute (parameterValueProperty, (double) value);
        }
    }
}

void MirkSeqAudioProcessor::applyParameterValues (juce::XmlElement& state)
{
    auto* parameters = parameterElementOf (state);

    if (parameters == nullptr)
        return;

    for (auto* child : parameters->getChildIterator())
    {
        if (! child->hasTagName (parameterType))
            continue;

        if (auto* parameter = parameterState.getParameter (child->getStringAttribute (parameterIdProperty)))
        {
            const auto stored = child->getDoubleAttribute (parameterValueProperty, std::numeric_limits<double>::quiet_NaN());
            const auto value = isFinite (stored) ? (float) stored : parameter->convertFrom0to1 (parameter->getDefaultValue());
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }
}

//==============================================================================
// Reading

bool MirkSeqAudioProcessor::loadStateFromXml (const juce::XmlElement* element, const juce::String&)
{
    applyQueuedStates();
    stopTimer (ProcessorTimerId::undoTransaction);

    const auto isState = element != nullptr && element->getTagName().equalsIgnoreCase (stateTag);

    if (isState)
    {
        {
            const juce::ScopedLock sl (stateLock);
            stateRequests.setStateBeingApplied (std::make_unique<juce::XmlElement> (*element));
        }

        applyStateElement (*element);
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
    startTimer (ProcessorTimerId::postUndoButtons, undoButtonCommandDelayMs);
    startTimer (ProcessorTimerId::clearUndoHistory, clearHistoryDelayMs);
    loadLanesFromCurrentSnapshot();

    if (isState)
    {
        const juce::ScopedLock sl (stateLock);
        stateRequests.setStateBeingApplied (nullptr);
    }

    return isState;
}

void MirkSeqAudioProcessor::applyStateElement (const juce::XmlElement& element)
{
    const auto version = element.getStringAttribute (pluginVersionAttribute).getFloatValue();

    if (element.hasAttribute ("pname"))
        setPresetName (element.getStringAttribute (presetNameAttribute));

    // The live scale, captured before anything changes.
    const auto liveScale = mainTree.getChildWithName (SeqIds::scaleTree);
    const auto scaleLock = liveScale.isValid()
                           && ValueConversion::readFloat (liveScale.getProperty (SeqIds::scaleLock, 0)) > 0.5f;
    const auto liveRoot = mainTree.getProperty (SeqIds::scaleRoot, 1);
    const auto liveTransposeOrder = mainTree.getProperty (SeqIds::transposeOrder, 1);

    const auto* storedXml = StateXml::findChild (element, SeqIds::mainTree);

    if (storedXml != nullptr)
    {
        auto stored = juce::ValueTree::fromXml (*storedXml);
        prepareStoredMainTree (stored);

        const juce::ScopedLock sl (stateLock);

        // The main tree object stays: the editor and the model keep their handles of it.
        mainTree.copyPropertiesAndChildrenFrom (stored, nullptr);
        completeLoadedMainTree (mainTree);
        globalData.loadAllSnapshots (mainTree);

        // From here on the main tree stands for the loaded pattern: lane properties written below
        // (the migration) belong to it, and the switch that the load's own "Y_a" change started
        // finds nothing to move.
        const auto loadedPattern = juce::jlimit (0, Lanes::numPatterns - 1,
                                                 ValueConversion::leadingInteger (mainTree.getProperty (SeqIds::currentPattern, 0)));
        globalData.shownPattern = loadedPattern;
        globalData.previousPattern = loadedPattern;

        auto newScale = mainTree.getChildWithName (SeqIds::scaleTree);

        if (! startupPhase && newScale.isValid())
        {
            // The loaded lock takes the live lock's value. A stored value that already reads as it
            // stays as written, so a state read back and saved again keeps its bytes.
            if ((ValueConversion::readFloat (newScale.getProperty (SeqIds::scaleLock, 0)) > 0.5f) != scaleLock
                || ! newScale.hasProperty (SeqIds::scaleLock))
                newScale.setProperty (SeqIds::scaleLock, scaleLock ? 1 : 0, nullptr);

            if (scaleLock)
            {
                for (const auto* flag : { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7",
                                          "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" })
                {
                    const juce::Identifier id (flag);

                    if (newScale.hasProperty (id))
                        newScale.setProperty (id, liveScale.getProperty (id, 1), nullptr);
                }
            }
        }

        if (newScale.isValid())
            globalData.scaleData.setScaleTree (newScale);
    }

    if (const auto* parametersXml = StateXml::findChild (element, SeqIds::mainParams))
    {
        auto parameters = juce::ValueTree::fromXml (*parametersXml);
        dropUnreadableParameterValues (parameters);

        // Not under the state lock: setting parameters calls the host.
        parameterState.replaceState (parameters);

        // Values the parameters could not take (between steps, out of range) are written back as
        // the parameters hold them, so the tree and the parameters agree from the start.
        refreshParameterValues (parameterState.state);

        const juce::ScopedLock sl (stateLock);

        if (! startupPhase && scaleLock)
        {
            mainTree.setProperty (SeqIds::scaleRoot, liveRoot, nullptr);
            mainTree.setProperty (SeqIds::transposeOrder, liveTransposeOrder, nullptr);
        }

        if (version < firstVersionWithLiveLanesInSnapshots && storedXml != nullptr)
            migrateLegacyLanes (*storedXml);
    }
}

void MirkSeqAudioProcessor::migrateLegacyLanes (const juce::XmlElement& storedMainTree)
{
    const auto old = juce::ValueTree::fromXml (storedMainTree);
    const auto pattern = ValueConversion::leadingInteger (old.getProperty (SeqIds::currentPattern, 0));

    auto snapshot = snapshotIn (old, pattern);

    if (! snapshot.isValid())
        snapshot = old.getChildWithName (SeqIds::snapMain).getChildWithName ("snap1");

    if (! snapshot.isValid())
        return;

    for (int lane = 0; lane < Lanes::count; ++lane)
    {
        const auto letter = juce::String::charToString (Lanes::letterForIndex (lane));
        const auto laneDefault = (double) laneDefaultValues[lane];

        mainTree.setProperty (letter + "_a", snapshot.getProperty (letter + SeqIds::snapSize, 15), nullptr);
        mainTree.setProperty (letter + "_b", snapshot.getProperty (letter + SeqIds::snapDirection, 0), nullptr);

        for (int k = 0; k < Lanes::numSteps; ++k)
            mainTree.setProperty (letter + "_c" + juce::String (k),
                                  snapshot.getProperty (letter + SeqIds::snapStep + juce::String (k + 1), laneDefault),
                                  nullptr);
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

bool MirkSeqAudioProcessor::writeStateFile (const juce::File& target, const juce::String& storedPresetName)
{
    auto element = createStateXml ({});
    element.setAttribute (presetNameAttribute, storedPresetName);
    return StateXml::writeFile (element, target);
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
