// The scale section: root key, keyboard, edit mode, built-in scales and the scale name.

#include "ScaleType1Panel.h"
#include "MirkSeqAudioProcessorEditor.h"
#include "ScaleFile.h"
#include "UserFiles.h"

#include "core/ValueConversion.h"
#include "lookandfeel/StoredPaths.h"
#include "lookandfeel/StyleProperties.h"
#include "panels/CaptionOutlines.h"

namespace
{
    struct BuiltInScale
    {
        const char* name;
        std::vector<int> offsets;
    };

    /** The built-in scales, in the order of the name pop-up (item id 2000 + index). */
    const std::vector<BuiltInScale>& builtInScales()
    {
        static const std::vector<BuiltInScale> scales {
            { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
            { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
            { "Minor", { 0, 2, 3, 5, 7, 8, 10 } },
            { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
            { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
            { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
            { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
            { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
            { "Whole Tone", { 0, 2, 4, 6, 8, 10 } },
            { "Half-whole Dim", { 0, 1, 3, 4, 6, 7, 9, 10 } },
            { "Whole-half Dim", { 0, 2, 3, 5, 6, 8, 9, 11 } },
            { "Minor Blues", { 0, 3, 5, 6, 7, 10 } },
            { "Minor Pentatonic", { 0, 3, 5, 7, 10 } },
            { "Major Pentatonic", { 0, 2, 4, 7, 9 } },
            { "Harmonic Minor", { 0, 2, 3, 5, 7, 8, 11 } },
            { "Harmonic Major", { 0, 2, 4, 5, 7, 8, 11 } },
            { "Dorian #4", { 0, 2, 3, 6, 7, 9, 10 } },
            { "Phrygian Dominant", { 0, 1, 4, 5, 7, 8, 10 } },
            { "Melodic Minor", { 0, 2, 3, 5, 7, 9, 11 } },
            { "Lydian Augmented", { 0, 2, 4, 6, 8, 9, 11 } },
            { "Lydian Dominant", { 0, 2, 4, 6, 7, 9, 10 } },
            { "Super Locrian", { 0, 1, 3, 4, 6, 8, 10 } },
            { "8-Tone Spanish", { 0, 1, 3, 4, 5, 6, 8, 10 } },
            { "Bhairav", { 0, 1, 4, 5, 7, 8, 11 } },
            { "Hungarian Minor", { 0, 2, 3, 6, 7, 8, 11 } },
            { "Hirajoshi", { 0, 2, 3, 7, 8 } },
            { "In-Sen", { 0, 1, 5, 7, 10 } },
            { "Iwato", { 0, 1, 5, 6, 10 } },
            { "Kumoi", { 0, 2, 3, 7, 9 } },
            { "Pelog Selisir", { 0, 1, 3, 7, 8 } },
            { "Pelog Tembung", { 0, 1, 5, 7, 8 } },
            { "Messiaen 3", { 0, 2, 3, 4, 6, 7, 8, 10, 11 } },
            { "Messiaen 4", { 0, 1, 2, 5, 6, 7, 8, 11 } },
            { "Messiaen 5", { 0, 1, 5, 6, 7, 11 } },
            { "Messiaen 6", { 0, 2, 4, 5, 6, 8, 10, 11 } },
            { "Messiaen 7", { 0, 1, 2, 3, 5, 6, 7, 8, 9, 11 } },
        };
        return scales;
    }

    const juce::Identifier scaleTreeId { "scaletree" };
    const juce::Identifier scaleLockId { "Z_g" };
    const juce::Identifier rootPropertyId { "Z_d" };
    const juce::Identifier rootShiftPropertyId { "Z_e" };

    const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    constexpr int keySize = 34;

    /** A new "scaletree" with every flag set: the chromatic scale. */
    juce::ValueTree makeChromaticScaleTree (juce::UndoManager* undo)
    {
        juce::ValueTree tree (scaleTreeId);

        for (int slot = 0; slot < 12; ++slot)
            tree.setProperty (ScaleFile::flagIdOfSlot (slot), 1, undo);

        return tree;
    }

    void setUpButton (juce::Component& owner, AniButton& button, const juce::String& text, const juce::String& tooltip,
                      juce::LookAndFeel& look, juce::Colour panelColour)
    {
        owner.addAndMakeVisible (button);
        button.setButtonText (text);
        button.setTooltip (tooltip);
        button.setLookAndFeel (&look);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff737fbc));
        button.setColour (juce::TextButton::buttonColourId, panelColour);
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff737fbc));
        button.setColour (juce::TextButton::textColourOnId, panelColour);
    }

    void setColours (AniButton& button, juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff)
    {
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::textColourOnId, textOn);
        button.setColour (juce::TextButton::textColourOffId, textOff);
    }

    void setHover (AniButton& button, juce::Colour on, juce::Colour off, float amountOn, float amountOff)
    {
        button.colourOn = on;
        button.colourOff = off;
        button.amountOn = amountOn;
        button.amountOff = amountOff;
    }
}

//==============================================================================
ScaleType1Panel::ScaleType1Panel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree tree,
                                  juce::UndoManager& undo)
    : scaleFileExtension (ScaleFile::extension),
      scaleFilePattern (ScaleFile::pattern),
      panelColour (theme->panelColour),
      mainTree (tree),
      globalData (model),
      undoManager (undo)
{
    // The parameter state is taken but not used. The root and root shift bind to mainTree
    // properties instead.
    juce::ignoreUnused (parameters);

    for (const auto& scale : builtInScales())
    {
        scaleNames.emplace_back (scale.name);
        scaleIntervals.push_back (scale.offsets);
    }

    // An existing scale child is reused. Otherwise a chromatic one is added without undo, so
    // building the panel leaves no undo step.
    scaleTree = mainTree.getChildWithName (scaleTreeId);

    if (! scaleTree.isValid())
    {
        scaleTree = makeChromaticScaleTree (nullptr);
        mainTree.appendChild (scaleTree, nullptr);
    }

    // The default launcher shows a copy of the built menu asynchronously and hands the chosen item
    // id, 0 when the menu is dismissed, to onResult.
    menuLauncher = [] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult) {
        juce::PopupMenu (menu).showMenuAsync (options, std::move (onResult));
    };

    addAndMakeVisible (captionPath);
    captionPath.setFill (juce::Colour (0x99cccccc));
    captionPath.setInterceptsMouseClicks (false, false);

    // The keys, indexed by pitch class.
    for (int p = 0; p < 12; ++p)
    {
        auto& key = noteButtons[p];
        addAndMakeVisible (key);
        key.setButtonText (noteNames[p]);
        key.setLookAndFeel (&noteButtonLook.get());
        key.setClickingTogglesState (true);
        setColours (key, juce::Colour (0xff737fbc), juce::Colour (0xff37393c), juce::Colour (0xff1a1c1f), juce::Colour (0xff909090));
        setHover (key, juce::Colour (0xff737fbc), juce::Colour (0xff37393c), 0.2f, 0.07f);
        // The toggle has already flipped. Timer 2 reads all twelve keys into the flags 10 ms
        // later.
        key.onClick = [this] { startTimer (2, 10); };
    }

    setUpButton (*this, editButton, "pen", "Enter the scale edit mode.", *iconMenuButtonLook, panelColour);
    editButton.setClickingTogglesState (true);
    setColours (editButton, juce::Colour (0xff737fbc), juce::Colour (0xff1a1b1e), juce::Colour (0xff737fbc),
                juce::Colour (0xffcccccc).withAlpha ((juce::uint8) 0x80));
    setHover (editButton, juce::Colour (0xff1a1b1e), juce::Colour (0xff1a1b1e), 0.001f, 0.045f);
    editButton.onClick = [this] { toggleEditMode(); };

    setUpButton (*this, scaleLockButton, "lock", "Lock scale. When enabled, loading a new preset won't affect the current key and scale selection.",
                 *lockButtonLook, panelColour);
    scaleLockButton.setButtonText ("Scale Lock");
    scaleLockButton.setClickingTogglesState (true);
    setColours (scaleLockButton, juce::Colour (0xff737fbc), juce::Colour (0xff27282c), juce::Colour (0xff1a1b1e), juce::Colour (0x99ffffff));
    setHover (scaleLockButton, juce::Colour (0xff737fbc), juce::Colour (0xff27282c), 0.2f, 0.07f);

    // Never given bounds: it only holds the root shift's binding; the scale menu switches it.
    addAndMakeVisible (rootShiftButton);
    rootShiftButton.setButtonText ("Root Shift");
    rootShiftButton.setTooltip ("Root SHift");
    rootShiftButton.setClickingTogglesState (true);
    rootShiftButton.setLookAndFeel (&dirButtonLook.get());

    setUpButton (*this, presetButton, "Preset", "Select the scale.", *presetButtonLook, panelColour);
    presetButton.setComponentID ("Preset");
    presetButton.setName ("Preset");
    setColours (presetButton, juce::Colour (0xff737fbc), juce::Colour (0xff27282c), juce::Colour (0xb2ffffff), juce::Colour (0xb2ffffff));
    setHover (presetButton, juce::Colour (0xff737fbc), juce::Colour (0xff27282c), 0.19f, 0.05f);
    presetButton.onClick = [this] { showScalePresetMenu(); };

    setUpButton (*this, menuButton, "menu", "Click to open the scale menu.", *iconMenuButtonLook, panelColour);
    menuButton.setClickingTogglesState (false);
    const auto iconColour = juce::Colour (0xffcccccc).withAlpha ((juce::uint8) 0x80);
    setColours (menuButton, juce::Colour (0xff737fbc), juce::Colour (0xff1a1b1e), iconColour, iconColour);
    setHover (menuButton, juce::Colour (0xff1a1b1e), juce::Colour (0xff1a1b1e), 0.001f, 0.05f);
    menuButton.onClick = [this] { showScaleMenu(); };

    bindScaleLock();
    // Root shift is bound to mainTree's Z_e. The listener below turns each change into a keyboard
    // and name refresh.
    attacher->attachButton (mainTree, rootShiftPropertyId, rootShiftButton);
    rootShiftButton.getToggleStateValue().addListener (this);

    addAndMakeVisible (rootCombo);
    rootCombo.setLookAndFeel (&menuBoxLook);
    rootCombo.setEditableText (false);
    rootCombo.setJustificationType (juce::Justification::centred);
    rootCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff27282c));
    rootCombo.setColour (juce::ComboBox::textColourId, juce::Colour (0xb2ffffff));
    rootCombo.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xb2ffffff));
    rootCombo.baseColour = juce::Colour (0xff27282c);
    rootCombo.amount = 0.065f;

    // Item ids run 1..12 because a ComboBox item id cannot be 0. getRootIndex subtracts the one
    // again.
    for (int p = 0; p < 12; ++p)
        rootCombo.addItem (noteNames[p], p + 1);

    rootCombo.setTooltip ("Select the root key.");
    attacher->attachComboBox (mainTree, rootPropertyId, rootCombo);
    // A root change refreshes edit mode, keys and name 100 ms later through timer 0.
    rootCombo.onChange = [this] { startTimer (0, 100); };

    // The user's scales and the keys wait until the panel has settled into the editor.
    juce::Timer::callAfterDelay (400, [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] {
        if (safe == nullptr)
            return;

        // The rescan comes before updateScaleName so that a user scale's name can already be
        // matched.
        safe->rescanUserScales();
        safe->toggleEditMode();
        safe->updateKeyboard();
        safe->updateScaleName();
    });
}

ScaleType1Panel::~ScaleType1Panel()
{
    // Ids 0 to 5 are every timer this panel uses, so none fires into a half-destroyed panel.
    for (int id = 0; id <= 5; ++id)
        stopTimer (id);

    rootShiftButton.getToggleStateValue().removeListener (this);
}

//==============================================================================
MirkSeqAudioProcessorEditor* ScaleType1Panel::findEditor() const
{
    return findParentComponentOfClass<MirkSeqAudioProcessorEditor>();
}

MirkSeqAudioProcessor* ScaleType1Panel::findProcessor() const
{
    // This gives nullptr outside an editor, or when the editor's processor is not a
    // MirkSeqAudioProcessor.
    if (auto* editor = findEditor())
        return dynamic_cast<MirkSeqAudioProcessor*> (&editor->processor);

    return nullptr;
}

bool ScaleType1Panel::isInShownEditor() const
{
    const auto* editor = findEditor();
    // An editor of zero width or height counts as not shown, and the menu is then not opened.
    return editor != nullptr && editor->getWidth() > 0 && editor->getHeight() > 0;
}

PlatformSeams::Services& ScaleType1Panel::services()
{
    if (auto* editor = findEditor())
        return editor->platformServices;

    // Outside an editor, the panel's own services are used instead.
    return ownServices;
}

void ScaleType1Panel::refreshUserScaleFolder()
{
    // Without a processor the previous folder is kept.
    if (auto* p = findProcessor())
        userScaleFolder = p->userScaleFolder;
}

void ScaleType1Panel::startTimerThroughEditor (int timerId, int intervalMs)
{
    // Refreshes that follow the editor's own state only run inside an editor.
    if (findEditor() != nullptr)
        startTimer (timerId, intervalMs);
}

int ScaleType1Panel::getRootIndex() const
{
    // As the engine reads "Z_d": the number truncated, less one, limited to the twelve keys.
    const auto id = (long long) ValueConversion::truncToInt ((float) ValueConversion::readDouble (mainTree.getProperty (rootPropertyId, 1)));
    return (int) juce::jlimit<long long> (0, 11, id - 1);
}

void ScaleType1Panel::bindScaleLock()
{
    // Binds the lock button to Z_g of whichever scale tree is current. It must run again whenever
    // scaleTree is replaced.
    attacher->attachButton (scaleTree, scaleLockId, scaleLockButton);
}

void ScaleType1Panel::writeFlag (const juce::Identifier& id, int value)
{
    // Each flag write goes through the undo manager, so scale changes can be undone.
    if (scaleTree.isValid())
        scaleTree.setProperty (id, value, &undoManager);
}

//==============================================================================
void ScaleType1Panel::attachScaleTree (juce::ValueTree tree)
{
    // The tree from a state load replaces the panel's tree. A missing scale child is created
    // chromatic, with its flags set through the undo manager but appended without undo.
    mainTree = tree;
    auto loaded = mainTree.getChildWithName (scaleTreeId);

    if (! loaded.isValid())
    {
        loaded = makeChromaticScaleTree (&undoManager);
        mainTree.appendChild (loaded, nullptr);
    }

    scaleTree = loaded;

    // A load replaces the scale tree object: the lock follows the loaded one.
    bindScaleLock();
    updateKeyboard();
}

void ScaleType1Panel::selectScale (int index, bool user)
{
    // currentScaleFile and its offsets are set only for a user index inside both user lists. For a
    // built-in scale they stay cleared.
    currentScaleFile.clear(); // a built-in scale comes from no file

    if (user && juce::isPositiveAndBelow (index, (int) userScaleFiles.size()) && index < (int) userScaleIntervals.size())
    {
        currentScaleFile = userScaleFiles[(size_t) index];
        currentScaleFileOffsets = userScaleIntervals[(size_t) index];
    }

    // The index is clamped into the built-in range. For user scales only the branch below reads
    // this entry, and the first test there already applies them.
    const auto& entry = scaleIntervals[(size_t) juce::jlimit (0, numBuiltInScales - 1, index)];

    // Only picking Chromatic, the one 12-note built-in, while the current scale has fewer notes
    // takes the else branch. The pitch lanes are first quantised to the current notes, and timer 3
    // then applies Chromatic.
    if (user || globalData.scaleData.getNumScaleNotes() == 12 || entry.size() != 12)
        applyScale (index, user);
    else
        requantiseToCurrentScale();
}

void ScaleType1Panel::applyScale (int index, bool user)
{
    const std::vector<int>* offsets = nullptr;

    if (user)
    {
        if (juce::isPositiveAndBelow (index, (int) userScaleIntervals.size()))
            offsets = &userScaleIntervals[(size_t) index];
    }
    else if (juce::isPositiveAndBelow (index, numBuiltInScales))
    {
        offsets = &scaleIntervals[(size_t) index];
    }

    // All twelve flags are rewritten. Example: Major clears offsets 1, 3, 6, 8 and 10 and sets the
    // rest. An index out of range writes nothing but still schedules the refresh.
    if (offsets != nullptr)
        for (int offset = 0; offset < 12; ++offset)
            writeFlag (ScaleFile::flagIdOfOffset (offset), std::find (offsets->begin(), offsets->end(), offset) != offsets->end() ? 1 : 0);

    // ScaleData rebuilds its lists on its own timer; show them once they stand.
    startTimer (0, 350);
}

void ScaleType1Panel::requantiseToCurrentScale()
{
    // Without a processor no lanes change, but the Chromatic scale is still applied 300 ms later.
    if (auto* p = findProcessor())
        p->requantisePitchLanes (currentPitchClasses);

    startTimer (3, 300);
}

//==============================================================================
void ScaleType1Panel::updateKeyboard()
{
    // While the panel is disabled, keys and currentPitchClasses keep their last state and
    // position. Only a repaint happens.
    if (isEnabled())
    {
        bool lit[12];
        // The mask is read as indexed by pitch class. currentPitchClasses gets the lit ones in
        // ascending order, which requantiseToCurrentScale then uses.
        globalData.scaleData.getNoteEnableMask (lit);

        currentPitchClasses.clear();

        for (int p = 0; p < 12; ++p)
            if (lit[p])
                currentPitchClasses.push_back (p);

        for (int slot = 0; slot < 12; ++slot)
        {
            // Keys are indexed by pitch class but placed by slot. keyOrder maps slot to pitch
            // class, so white keys take slots 0..6 and black keys slots 7..11.
            auto& key = noteButtons[ScaleFile::keyOrder[slot]];
            key.setToggleState (lit[ScaleFile::keyOrder[slot]], juce::dontSendNotification);
            // Before the first resized() keyRects is empty, and each key gets empty bounds.
            key.setBounds (slot < keyRects.size() ? keyRects[slot] : juce::Rectangle<int>());
        }
    }

    repaint();
}

void ScaleType1Panel::updateScaleName()
{
    // Example: flags on for 0, 2, 4, 5, 7, 9 and 11 match Major exactly. No flag on, or no match,
    // shows "Custom Scale".
    const auto offsets = ScaleFile::offsetsIn (scaleTree);
    juce::String name ("Custom Scale");

    if (! offsets.empty())
    {
        // Built-in scales are searched first, so a user scale with the same notes shows the
        // built-in name.
        const auto builtIn = std::find (scaleIntervals.begin(), scaleIntervals.end(), offsets);

        if (builtIn != scaleIntervals.end())
        {
            name = scaleNames[(size_t) std::distance (scaleIntervals.begin(), builtIn)];
        }
        else
        {
            const auto user = std::find (userScaleIntervals.begin(), userScaleIntervals.end(), offsets);
            const auto k = (size_t) std::distance (userScaleIntervals.begin(), user);

            // The k check guards against userScaleNames being shorter than userScaleIntervals.
            if (user != userScaleIntervals.end() && k < userScaleNames.size())
                name = userScaleNames[k];
        }
    }

    presetButton.setButtonText (name);
}

//==============================================================================
void ScaleType1Panel::toggleEditMode()
{
    applyEditMode();
}

void ScaleType1Panel::applyEditMode()
{
    // Keys are clickable only in edit mode. istext is set on every key, then reversed for the root
    // below.
    const auto edit = editButton.getToggleState();

    for (auto& key : noteButtons)
    {
        key.getProperties().set (StyleProperties::istext, edit ? 1 : 0);
        key.setEnabled (edit);
    }

    // The root is always in the scale: its key shows its name outside edit mode and cannot be
    // switched off in it.
    auto& rootKey = noteButtons[getRootIndex()];
    rootKey.getProperties().set (StyleProperties::istext, edit ? 0 : 1);
    rootKey.setEnabled (false);

    for (auto& key : noteButtons)
        key.repaint();
}

void ScaleType1Panel::readNoteButtons()
{
    bool state[12];

    for (int p = 0; p < 12; ++p)
        state[p] = noteButtons[p].getToggleState();

    // The keys show pitch classes; the flags count from the root.
    const auto root = getRootIndex();
    // Example with root D (2): offset 0 reads the D key, state[2], and offset 10 wraps to
    // state[0], the C key.
    int flagsByOffset[12];

    for (int offset = 0; offset < 12; ++offset)
        flagsByOffset[offset] = state[(offset + root) % 12] ? 1 : 0;

    setNoteFlags (flagsByOffset);
}

//==============================================================================
juce::PopupMenu ScaleType1Panel::buildScalePresetMenu()
{
    // A scale is ticked when its name equals the text on the button. If names are duplicated, each
    // matching item is ticked.
    const auto shown = presetButton.getButtonText();

    juce::PopupMenu factory;

    for (int i = 0; i < numBuiltInScales; ++i)
        factory.addItem (firstFactoryScaleId + i, scaleNames[(size_t) i], true, scaleNames[(size_t) i] == shown);

    juce::PopupMenu user;
    refreshUserScaleFolder();

    // The user submenu stays empty unless the current user scale folder is an existing directory.
    if (UserFiles::fileAt (userScaleFolder).isDirectory())
        for (size_t k = 0; k < userScaleNames.size(); ++k)
            user.addItem (firstUserScaleId + (int) k, userScaleNames[k], true, userScaleNames[k] == shown);

    juce::PopupMenu menu;
    menu.addSubMenu ("Factory", factory);
    menu.addSubMenu ("User", user);
    return menu;
}

void ScaleType1Panel::showScalePresetMenu()
{
    if (! isInShownEditor())
        return;

    // The menu opens at the mouse position, with menuButton as its target.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (120)
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (28)
                             .withTargetComponent (&menuButton)
                             .withTargetScreenArea (juce::Rectangle<int> (juce::Desktop::getMousePosition(), juce::Desktop::getMousePosition()));

    // The SafePointer drops the result if the panel was deleted while the menu was open.
    menuLauncher (buildScalePresetMenu(), options, [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] (int result) {
        if (safe != nullptr)
            safe->scalePresetMenuHandler (result);
    });
}

void ScaleType1Panel::scalePresetMenuHandler (int result)
{
    // The user range is tested first. Ids below both bases, such as 0 from a dismissed menu,
    // select nothing.
    if (result >= firstUserScaleId)
        selectScale (result - firstUserScaleId, true);
    else if (result >= firstFactoryScaleId)
        selectScale (result - firstFactoryScaleId, false);
}

//==============================================================================
void ScaleType1Panel::resized()
{
    auto caption = StoredPaths::load (CaptionOutlines[CaptionOutline::scale]);
    caption.closeSubPath();
    captionPath.setPath (StoredPaths::fittedInto (caption, { 16.0f, 7.0f, 36.0f, 10.0f }));

    editButton.setBounds (327, 5, 20, 20);
    menuButton.setBounds (351, 5, 20, 20);

    // keyRects is rebuilt on every resize, in slot order.
    keyRects.clearQuick();

    // White keys sit 42 pixels apart: x = 46, 88, 130, 172, 214, 256, 298.
    for (int slot = 0; slot < 7; ++slot)
        keyRects.add ({ 46 + 42 * slot, 62, keySize, keySize });

    // C# and D# sit 22 pixels right of C and D, at x 68 and 110, in the upper row.
    for (int slot = 7; slot < 9; ++slot)
        keyRects.add ({ keyRects[slot - 7].getX() + keySize / 2 + 5, 28, keySize, keySize });

    // F#, G# and A# sit 21 pixels right of F, G and A, at x 193, 235 and 277.
    for (int slot = 9; slot < 12; ++slot)
        keyRects.add ({ keyRects[slot - 6].getX() + keySize / 2 + 4, 28, keySize, keySize });

    scaleLockButton.setBounds (16, 116, 86, 24);
    rootCombo.setBounds (151, 116, 56, 24);
    presetButton.setBounds (208, 116, 154, 24);

    // The keys take their new rectangles only here, through updateKeyboard.
    updateKeyboard();
}

void ScaleType1Panel::enablementChanged()
{
    // Re-enabling the panel reapplies the key states and bounds that were skipped while it was
    // disabled.
    updateKeyboard();
}

void ScaleType1Panel::valueChanged (juce::Value&)
{
    // Root shift toggled: the keys and the name refresh 100 ms later, but only inside an editor.
    startTimerThroughEditor (1, 100);
}

void ScaleType1Panel::timerCallback (int timerId)
{
    // Timer 5 is the only one that repeats. Every other timer is a single delayed call.
    if (timerId != 5)
        stopTimer (timerId);

    switch (timerId)
    {
        case 0:
            applyEditMode();
            updateKeyboard();
            // Timer 1 runs one more refresh a little later, after the refresh here.
            startTimerThroughEditor (1, 100);
            updateScaleName();
            break;

        case 1:
            updateKeyboard();
            updateScaleName();
            break;

        case 2:
            readNoteButtons();
            updateScaleName();
            break;

        case 3:
            // Timer 3 is the second half of the Chromatic selection, which writes all twelve
            // flags.
            applyScale (0, false);
            break;

        case 4:
            rescanUserScales();
            break;

        case 5:
            // Timer 5 keeps polling until the mouse leaves menuButton, then resets its look and
            // stops.
            if (! menuButton.isMouseOver())
            {
                menuButton.setState (juce::Button::buttonNormal);
                menuButton.repaint();
                stopTimer (5);
            }
            break;

        default:
            break;
    }
}
