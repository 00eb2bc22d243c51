/*
 * Gives a pattern button a right-click menu while left presses stay ordinary button presses. A
 * right press builds the copy/paste/clear menu and passes it, with the editor and this button held
 * as safe pointers, to menuLauncher. The menu's result reaches the static menuHandler, which acts
 * on the processor of whatever editor still holds the button. The copied index lives in the
 * processor's copySourceIndex, so a copy made on one button is pasted through another.
 */
#include "SnapButtonBase.h"

#include "PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"
#include "lookandfeel/RealtimeModifiers.h"

namespace
{
    // The default launcher works on a copy because the menu arrives as a const reference.
    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        std::function<void (int)> handler)
    {
        juce::PopupMenu (menu).showMenuAsync (options, std::move (handler));
    }
}

SnapButtonBase::SnapButtonBase (int patternIndex) : menuLauncher (showMenuAsync), index (patternIndex) {}

// Delegating to the index constructor means the copy gets the default launcher again, not the
// source's replacement.
SnapButtonBase::SnapButtonBase (const SnapButtonBase& other) : SnapButtonBase (other.index) {}

juce::PopupMenu SnapButtonBase::createMenu()
{
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (clearItem, "Clear");
    return menu;
}

void SnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    // Left presses go straight to the normal button behaviour.
    if (! RealtimeModifiers::current().isRightButtonDown())
    {
        AniButton::mouseDown (e);
        return;
    }

    if (auto* editor = findParentComponentOfClass<SeqEditorBase>())
    {
        auto& editorComponent = editor->getEditorComponent();
        // Menu sizes follow the editor width, e.g. 1000 px gives a minimum width of 75 and items
        // 26 high.
        const auto width = editorComponent.getWidth();

        const auto options = juce::PopupMenu::Options()
                                 .withMinimumWidth ((int) (width * 0.075))
                                 .withStandardItemHeight ((int) (width * 0.026))
                                 .withTargetComponent (this);

        // The menu outlives this press: it holds only safe pointers, never the editor itself.
        menuLauncher (createMenu(), options,
                      [editorPointer = juce::Component::SafePointer<juce::Component> (&editorComponent),
                       buttonPointer = juce::Component::SafePointer<SnapButtonBase> (this)] (int result) {
                          menuHandler (result, editorPointer, buttonPointer);
                      });
    }

    // Runs even when no editor is found, so a right press never leaves the button looking held.
    setState (juce::Button::buttonNormal);
}

void SnapButtonBase::mouseDrag (const juce::MouseEvent& e)
{
    // A right press is no press: dragging with it must not show the button as held down.
    if (! e.mods.isRightButtonDown())
        AniButton::mouseDrag (e);
}

void SnapButtonBase::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        setState (juce::Button::buttonNormal);
        return;
    }

    AniButton::mouseUp (e);
}

void SnapButtonBase::menuHandler (int result, juce::Component::SafePointer<juce::Component> editor,
                                  juce::Component::SafePointer<SnapButtonBase> button)
{
    // 0 is a dismissed menu.
    if (result == 0 || editor == nullptr || button == nullptr)
        return;

    auto* host = dynamic_cast<SeqEditorBase*> (editor.getComponent());

    if (host == nullptr)
        return;

    auto& processor = host->getSeqProcessor();
    const auto target = button->index;

    switch (result)
    {
        case copyItem:
            processor.copySourceIndex = target;
            break;

        case pasteItem:
        {
            const auto source = processor.copySourceIndex;

            // Paste needs a copy made first (index not negative) and skips pasting a pattern onto
            // itself.
            if (source >= 0 && target >= 0 && source != target)
                processor.copySnapshot (source, target);

            break;
        }

        case clearItem:
            processor.clearSnapshot (target);
            break;

        default:
            break;
    }
}
