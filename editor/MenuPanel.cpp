/*
 * Builds the top bar's buttons and sends each click to the editor that encloses the panel at the
 * moment of the click. When the panel is not inside an editor, the click does nothing. Half a
 * second after construction the name button is bound to the processor's preset name, and each
 * later change of that value relabels it. setMainTree binds the lock switch to "A_x". Switching it
 * off clears every step lock through a short one-shot timer.
 */
#include "MenuPanel.h"
#include "MirkSeqAudioProcessorEditor.h"

namespace
{
    constexpr const char* defaultPresetName = "Preset Sequence";

    // Every top-bar button gets the same off and on colours and amounts. Only the "svg" property
    // differs: 1 for icon buttons, 0 for the name button, which shows text.
    void styleTopBarButton (AniButton& button, const juce::String& text, bool showsIcon, const juce::String& tooltip)
    {
        auto& props = button.getProperties();
        props.set ("svg", showsIcon ? 1 : 0);
        props.set ("cornerfactor", 3.0);
        props.set ("fontsize", 0.63);
        props.set ("fontface", "Regular");

        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00d0d0d0));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0d0d0d));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff808080));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff282828));
        button.colourOn = juce::Colour (0xffd0d0d0);
        button.amountOn = 0.0f;
        button.colourOff = juce::Colour (0xff0d0d0d);
        button.amountOff = 0.09f;

        button.setButtonText (text);
        button.setTooltip (tooltip);
    }

    // The editor is looked up on each call, not stored, so a panel outside an editor, or taken out
    // of one, ignores the click.
    template <typename Action>
    void callEditor (juce::Component& from, Action&& action)
    {
        if (auto* editor = from.findParentComponentOfClass<MirkSeqAudioProcessorEditor>())
            action (*editor);
    }
}

MenuPanel::MenuPanel()
{
    styleTopBarButton (presetButtons[previousButton], "<", true, "Previous preset.");
    styleTopBarButton (presetButtons[nextButton], ">", true, "Next preset.");
    styleTopBarButton (nameButton, defaultPresetName, false, "Select preset.");
    styleTopBarButton (presetButtons[menuButton], "menu", true, "Open preset menu.");
    styleTopBarButton (undoButton, "undo", true, "Undo");
    styleTopBarButton (redoButton, "redo", true, "Redo");
    styleTopBarButton (lockButton, "lock", true, "Enable Step Locks. A locked step won't be affected by Random or Reset.");

    for (auto& button : presetButtons)
        button.setLookAndFeel (&presetLook.get());

    for (auto& button : undoRedoButtons)
        button.setLookAndFeel (&presetLook.get());

    lockButton.setLookAndFeel (&lockLook.get());

    // Joined edges make previous, next, name and menu one strip, rounded only at its two outer
    // ends.
    presetButtons[previousButton].setConnectedEdges (juce::Button::ConnectedOnRight);
    presetButtons[nextButton].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    nameButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    presetButtons[menuButton].setConnectedEdges (juce::Button::ConnectedOnLeft);

    lockButton.setClickingTogglesState (true);
    lockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff282828));
    lockButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffb0b0b0));

    presetButtons[previousButton].onClick = [this] { callEditor (*this, [] (auto& e) { e.navigatePreset (false); }); };
    presetButtons[nextButton].onClick = [this] { callEditor (*this, [] (auto& e) { e.navigatePreset (true); }); };
    nameButton.onClick = [this] { callEditor (*this, [this] (auto& e) { e.openPresetMenu (&nameButton); }); };
    presetButtons[menuButton].onClick = [this] {
        callEditor (*this, [this] (auto& e) { e.openGlobalMenu (&presetButtons[menuButton]); });
    };
    undoButton.onClick = [this] { callEditor (*this, [] (auto& e) { e.undoOrRedo (false); }); };
    redoButton.onClick = [this] { callEditor (*this, [] (auto& e) { e.undoOrRedo (true); }); };

    for (auto& button : presetButtons)
        addAndMakeVisible (button);

    // Undo and redo start disabled; the editor's polling timer enables them as its undo manager
    // allows.
    for (auto& button : undoRedoButtons)
    {
        addAndMakeVisible (button);
        button.setEnabled (false);
    }

    addAndMakeVisible (lockButton);

    // The delay lets the panel get a parent first, since the constructor has none. The SafePointer
    // turns the call into nothing if the panel is deleted within those 500 ms. Without an editor
    // by then, the name is never bound and keeps the default text.
    juce::Timer::callAfterDelay (nameBindingDelayMs, [safe = juce::Component::SafePointer (this)] {
        if (safe != nullptr)
            safe->bindPresetName();
    });
}

MenuPanel::~MenuPanel()
{
    // Stops a pending lock clear and detaches the listener while the panel is still whole.
    stopTimer (0);
    presetNameValue.removeListener (this);
}

void MenuPanel::bindPresetName()
{
    auto* editor = findParentComponentOfClass<MirkSeqAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // referTo shares the processor's Value, so a change made anywhere calls valueChanged.
    presetNameValue.referTo (editor->seqProcessor.presetName);
    presetNameValue.addListener (this);
    setPresetNameText();
}

void MenuPanel::setPresetNameText()
{
    const auto name = presetNameValue.toString();
    nameButton.setButtonText (name.isEmpty() ? juce::String (defaultPresetName) : name);
}

void MenuPanel::valueChanged (juce::Value&)
{
    setPresetNameText();
}

void MenuPanel::setMainTree (juce::ValueTree tree)
{
    mainTree = tree;

    const juce::Identifier lockModeId ("A_x");
    juce::SharedResourcePointer<VoParamAttacher>()->createIfMissing (mainTree, lockModeId, 0);

    // The switch shares the property's Value, so a state or preset that changes "A_x" also flips
    // the switch. Its clicks are not recorded for undo.
    lockButton.getToggleStateValue().referTo (mainTree.getPropertyAsValue (lockModeId, nullptr, false));
    // Each click restarts the 100 ms timer, and the switch state is read only when the timer
    // fires.
    lockButton.onClick = [this] { startTimer (0, clearLocksDelayMs); };
}

void MenuPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    stopTimer (0);
    clearStepLocksIfDisabled();
}

void MenuPanel::clearStepLocksIfDisabled()
{
    // With the switch on, or before any tree is set, nothing is cleared.
    if (lockButton.getToggleState() || ! mainTree.isValid())
        return;

    // 14 lanes 'B' to 'O' times 16 steps: 224 properties, "B_d0" to "O_d15", each set to 0 without
    // undo.
    for (juce::juce_wchar lane = 'B'; lane <= 'O'; ++lane)
        for (int step = 0; step < 16; ++step)
            mainTree.setProperty (juce::String::charToString (lane) + "_d" + juce::String (step), 0, nullptr);
}

void MenuPanel::resized()
{
    const auto h = getHeight();
    auto area = getLocalBounds();

    // Clamped so no width goes negative. At a width of 80: 32, 32 and a 4 px gap leave 12, which
    // the name button then gets.
    auto take = [&area] (int width) { return area.removeFromLeft (juce::jmin (width, juce::jmax (area.getWidth(), 0))); };

    presetButtons[previousButton].setBounds (take (32));
    presetButtons[nextButton].setBounds (take (32));
    take (4);
    nameButton.setBounds (take (210));
    take (6);
    presetButtons[menuButton].setBounds (take (32));

    auto takeRight = [&area] (int width) { return area.removeFromRight (juce::jmin (width, juce::jmax (area.getWidth(), 0))); };

    // Keeps 70 px free at the right edge, then places redo, a 16 px gap and undo going left.
    takeRight (70);
    redoButton.setBounds (takeRight (32));
    takeRight (16);
    undoButton.setBounds (takeRight (32));

    // 32 px square, 22 px right of redo and vertically centred: a height of 40 gives y = 4.
    lockButton.setBounds (redoButton.getRight() + 22, h / 2 - 16, 32, 32);
}
