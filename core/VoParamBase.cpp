/*
 * Builds the plug-in's parameters from the profile, connects them to the model and keeps one undo
 * history of the editor's own parameter edits. The constructor makes the parameter state from
 * createParameterLayout, which reads profiles, declared and so built before it. GestureRecorder
 * then listens to every processor parameter. When a gesture ends it pushes a ParameterEdit into
 * undoManager. Undo and redo replay that edit as a fresh gesture, which the recorder ignores while
 * settingFromHistory is set.
 */
#include "VoParamBase.h"
#include "SeqIds.h"

#include <cmath>

VoParamBase::VoParamBase (GlobalData& model, juce::AudioProcessor& processor)
    : profiles (&model),
      parameterState (processor, nullptr, juce::Identifier (SeqIds::parameterStateType), createParameterLayout()),
      stateTag (SeqIds::stateTag),
      presetExtension (SeqIds::presetExtension),
      presetWildcard (SeqIds::presetWildcard)
{
    undoManager.clearUndoHistory();
    undoManager.setMaxNumberOfStoredUnits (maxUndoUnits, minUndoTransactions);
    // Made last: it walks the processor's parameter list, which the parameter state has filled by
    // now.
    gestureRecorder = std::make_unique<GestureRecorder> (*this);
}

VoParamBase::~VoParamBase()
{
    // Destroyed first, so it unregisters from the parameters while they still exist.
    gestureRecorder.reset();

    for (const auto& id : parameterIds)
        parameterState.removeParameterListener (id, this);
}

namespace
{
    /** The value the parameter ends up holding when handed this plain value, as the framework
        stores it (snapped to its steps, through its normalised form). */
    float storedValue (const juce::NormalisableRange<float>& range, float plain)
    {
        // Snaps, normalises, clamps to 0..1, then maps back and snaps again, as the parameter
        // would store the value.
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue (plain));
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    }

    /** The text-to-value function of a parameter: its own texts and numbers as the profile reads
        them; anything else leaves the parameter where it is (current gives its value). A number
        typed as the parameter shows it reads back exactly as typed: where the float nearest to it
        would show one less (63 / 127 x 127 is a hair below 63), the value moves up by the least
        that shows it. */
    std::function<float (const juce::String&)> valueFromText (MirkSeq_ParamProfile::ParseFunction parse,
                                                              MirkSeq_ParamProfile::TextFunction text,
                                                              juce::NormalisableRange<float> range,
                                                              std::function<float()> current)
    {
        return [parse, text, range, current] (const juce::String& typed) {
            const auto parsed = parse != nullptr ? parse (typed) : std::nullopt;

            // Unreadable text keeps the parameter's current plain value instead of jumping to a
            // limit.
            if (! parsed)
                return current();

            const auto value = juce::jlimit (range.start, range.end, parsed->value);

            if (parsed->shows.isEmpty() || text == nullptr)
                return value;

            const auto shows = [&] (float candidate) {
                // The candidate passes through storedValue twice before its text is compared with
                // the text the user typed.
                return text (storedValue (range, storedValue (range, candidate)), 0) == parsed->shows;
            };

            auto normalised = range.convertTo0to1 (value);

            // Walks up one float at a time in normalised space, at most 64 steps and never past 1.
            // If no candidate shows the typed text, the clamped parsed value is returned.
            for (int step = 0; step < 64 && normalised <= 1.0f; ++step)
            {
                const auto candidate = range.convertFrom0to1 (normalised);

                if (shows (candidate))
                    return candidate;

                normalised = std::nextafter (normalised, 2.0f);
            }

            return value;
        };
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout VoParamBase::createParameterLayout()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");

    for (int i = 0; i < MirkSeq_ParamProfile::numParameters; ++i)
    {
        auto textFunction = profiles.textFunctions[(size_t) i];

        // The parameter does not exist yet when its text reader is made; the reader learns it.
        auto self = std::make_shared<std::atomic<juce::RangedAudioParameter*>> (nullptr);
        const auto defaultValue = profiles.getDefaultValue (i);
        const auto current = [self, defaultValue] {
            const auto* parameter = self->load();
            return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : defaultValue;
        };

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (textFunction)
                              .withValueFromStringFunction (valueFromText (profiles.parseFunctions[(size_t) i], textFunction,
                                                                           profiles.getRange (i), current))
                              .withDiscrete (profiles.discreteIndexes.contains (i))
                              .withAutomatable (! profiles.nonAutomatableIndexes.contains (i));

        auto parameter = std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID (profiles.getId (i), profiles.versionHints[i]),
            profiles.getName (i),
            profiles.getRange (i),
            defaultValue,
            attributes);

        // Stored once the parameter exists, so later text reads use its live value.
        self->store (parameter.get());
        group->addChild (std::move (parameter));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

void VoParamBase::addParameterListeners()
{
    // Cleared so a second call does not list an id twice.
    parameterIds.clear();

    for (int i = 0; i < MirkSeq_ParamProfile::numParameters; ++i)
    {
        const auto id = profiles.getId (i);
        parameterState.addParameterListener (id, this);
        parameterIds.add (id);
        // The plain default, not a normalised one, goes to parameterChanged. Ids are added in
        // profile order, so parameterIds[i] matches profile index i.
        parameterChanged (id, profiles.getDefaultValue (i));
    }
}

void VoParamBase::resetParametersToDefaults()
{
    const juce::ScopedLock sl (resetLock);

    for (int i = 0; i < parameterIds.size(); ++i)
    {
        if (auto* parameter = parameterState.getParameter (parameterIds[i]))
        {
            const auto range = parameterState.getParameterRange (parameterIds[i]);
            // setValueNotifyingHost takes a 0..1 value, so the plain default is normalised through
            // the parameter's own range.
            parameter->setValueNotifyingHost (range.convertTo0to1 (profiles.getDefaultValue (i)));
        }
    }
}

void VoParamBase::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void VoParamBase::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}

double VoParamBase::versionToNumber (const juce::String& versionText)
{
    juce::StringArray tokens;
    // Splits on dots and treats double quotes as quote characters. A quoted version such as
    // "\"1.2\"" still yields two tokens.
    tokens.addTokens (versionText, ".", "\"");

    const auto fraction = [] (const juce::String& token) {
        return token.getDoubleValue() / std::pow (10.0, juce::jmax (token.length(), 1) + 1);
    };

    // Three tokens, "1.2.15": 1 + 0.2 + 15 / 10^3 = 1.215. Two tokens, "2.5": 2 + 5 / 10^2 = 2.05.
    // Any other count gives 1.0.
    if (tokens.size() == 3)
        return tokens[0].getDoubleValue() + tokens[1].getDoubleValue() * 0.1 + fraction (tokens[2]);

    if (tokens.size() == 2)
        return tokens[0].getDoubleValue() + fraction (tokens[1]);

    return 1.0;
}

//==============================================================================
/** One edit of one parameter, made by the editor: undo and redo set it again, as a gesture of its
    own, so the host hears of it as of any change the user makes. */
class VoParamBase::GestureRecorder::ParameterEdit : public juce::UndoableAction
{
public:
    ParameterEdit (GestureRecorder& r, juce::AudioProcessorParameter& p, float before, float after)
        : recorder (r), parameter (p), from (before), to (after)
    {
    }

    bool perform() override { return set (to); }
    bool undo() override { return set (from); }
    int getSizeInUnits() override { return 1; }

private:
    bool set (float value)
    {
        // An unchanged value needs no gesture and still counts as done. This happens on the first
        // perform, because the edit is recorded after its value is already set.
        if (parameter.getValue() == value)
            return true;

        // Set while this edit moves the parameter, so the recorder does not record its own gesture
        // as a new edit.
        const juce::ScopedValueSetter<bool> fromHistory (recorder.settingFromHistory, true);
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (value);
        parameter.endChangeGesture();
        return true;
    }

    GestureRecorder& recorder;
    juce::AudioProcessorParameter& parameter;
    float from, to;
};

VoParamBase::GestureRecorder::GestureRecorder (VoParamBase& o) : owner (o)
{
    for (auto* parameter : owner.parameterState.processor.getParameters())
    {
        parameters.add (parameter);
        parameter->addListener (this);
    }
}

VoParamBase::GestureRecorder::~GestureRecorder()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);
}

void VoParamBase::GestureRecorder::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // The editor's gestures come on the message thread; the history is the message thread's.
    if (settingFromHistory || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // The listener's index is the parameter's position in the processor's list, the order in which
    // parameters was filled. An out-of-range index gives nullptr.
    auto* parameter = parameters[parameterIndex];

    if (parameter == nullptr)
        return;

    if (gestureIsStarting)
    {
        // The normalised value at gesture start. A repeated start overwrites it.
        valuesAtGestureStart[parameterIndex] = parameter->getValue();
        return;
    }

    const auto started = valuesAtGestureStart.find (parameterIndex);

    // An end whose start went unrecorded (it was ignored or came from another thread) makes no
    // edit.
    if (started == valuesAtGestureStart.end())
        return;

    const auto before = started->second;
    const auto after = parameter->getValue();
    valuesAtGestureStart.erase (started);

    // A gesture that leaves the value where it began adds nothing to the history.
    if (before == after)
        return;

    // perform runs ParameterEdit::perform at once. It finds the value already set and returns
    // without a new gesture.
    owner.undoManager.perform (new ParameterEdit (*this, *parameter, before, after));
    owner.undoableEditMade();
}
