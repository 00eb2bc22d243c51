#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pop-up menu windows open in the process, each with the component it was opened for.

    A menu is a window of its own, not a child of the editor that opened it, and the framework gives
    no way to ask a menu window what it was opened for. Every menu the editor opens is drawn by one
    of the looks (the editor's look is the default one, and submenus take their parent's), and a
    look sees each menu window made: VoCLAF_Base enters each one here. So an editor that goes can
    dismiss the menus it opened, at once, and leave another instance's open.

    The framework's own components open menus for no component: a text field's Cut/Copy/Paste menu,
    in the editor, in its dialogs or in a file chooser. Such a menu is entered for the component the
    mouse button is down on as it opens (or, failing that, the one with the keyboard focus), and a
    menu goes as soon as the component it was opened for is deleted, wherever that is. Message
    thread.
*/
namespace OpenMenus
{
    /** A menu window is about to be made with these options: for their target component, for the
        component that opened it when they name none, or as a submenu, which goes with its parent. */
    void windowBeingMadeFor (const juce::PopupMenu::Options& options);

    /** The menu window being made is this one. */
    void windowMade (juce::Component& window);

    /** Dismisses at once every open menu opened for this component or one inside it, submenus
        too: each disappears, and its callback gets 0 as for a menu the user dismissed. Other menus
        stay open. */
    void dismissThoseOpenedFrom (juce::Component& owner);
}
