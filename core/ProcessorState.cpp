#include "MirkSeqAudioProcessor.h"
#include "ValueConversion.h"

juce::File MirkSeqAudioProcessor::getDefaultStateFile() const
{
    return juce::File (presetFolder.toString()).getChildFile (SeqIds::defaultStateFileName);
}

void MirkSeqAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto element = createStateXml (getPresetName());
    copyXmlToBinary (element, destData);
}

void MirkSeqAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto element = getXmlFromBinary (data, sizeInBytes))
        loadStateFromXml (element.get(), {});
}

juce::XmlElement MirkSeqAudioProcessor::createStateXml (const juce::String&)
{
    juce::XmlElement element (stateTag);
    writeStateToXml (element);
    return element;
}

void MirkSeqAudioProcessor::writeStateToXml (juce::XmlElement& element)
{
    element.setTagName (stateTag);
    element.setAttribute ("pluginVersion", versionToNumber (SeqIds::pluginVersionText));
    element.setAttribute ("pname", getPresetName());

    if (auto params = parameterState.copyState().createXml())
    {
        params->setTagName (SeqIds::mainParams);
        element.addChildElement (params.release());
    }

    const auto pattern = readCurrentPatternProperty();
    const auto snapshot = getSnapshot (pattern);

    if (snapshot.isValid())
        for (int lane = 0; lane < Lanes::count; ++lane)
            storeLane (snapshot, pattern, lane);

    if (auto tree = mainTree.createXml())
        element.addChildElement (tree.release());
}

bool MirkSeqAudioProcessor::loadStateFromXml (const juce::XmlElement* element, const juce::String&)
{
    stopTimer (ProcessorTimerId::undoTransaction);

    const auto isState = element != nullptr && element->getTagName().equalsIgnoreCase (stateTag);

    if (isState)
    {
        if (element->hasAttribute ("pname"))
            setPresetName (element->getStringAttribute ("pname"));

        if (auto* stored = element->getChildByName (SeqIds::mainTree))
        {
            mainTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*stored), nullptr);
            globalData.loadAllSnapshots (mainTree);

            const auto scale = mainTree.getChildWithName (SeqIds::scaleTree);

            if (scale.isValid())
                globalData.scaleData.setScaleTree (scale);
        }

        if (auto* params = element->getChildByName (SeqIds::mainParams))
            parameterState.replaceState (juce::ValueTree::fromXml (*params));
    }

    startupPhase = false;
    undoManager.clearUndoHistory();
    startTimer (ProcessorTimerId::postReload, 100);
    startTimer (ProcessorTimerId::postRefresh, 10);
    startTimer (ProcessorTimerId::postUndoButtons, 500);
    startTimer (ProcessorTimerId::clearUndoHistory, 100);
    loadLanesFromCurrentSnapshot();
    return isState;
}

void MirkSeqAudioProcessor::loadDefaultStateFile()
{
    const auto file = getDefaultStateFile();

    if (file.existsAsFile())
        if (auto element = juce::parseXML (file.loadFileAsString()))
            loadStateFromXml (element.get(), file.getFileNameWithoutExtension());

    startTimer (ProcessorTimerId::clearUndoHistory, 100);
}

void MirkSeqAudioProcessor::initPreset()
{
    resetParametersToDefaults();
    mainTree.setProperty (SeqIds::transposeOrder, 1, nullptr);
    mainTree.setProperty (SeqIds::scaleRoot, 1, nullptr);
    mainTree.setProperty (SeqIds::rootShift, 0, nullptr);

    for (int p = 0; p < Lanes::numPatterns; ++p)
        clearSnapshot (p);

    setPresetName ("Preset Sequence");

    if (mainEngine != nullptr)
        mainEngine->releaseAllRequested = true;

    startTimer (ProcessorTimerId::postRefresh, 100);
    startTimer (ProcessorTimerId::clearUndoHistory, 100);
}

void MirkSeqAudioProcessor::readRowOrder (std::vector<int>& order)
{
    order.clear();
    rowOrder.clear();
}
