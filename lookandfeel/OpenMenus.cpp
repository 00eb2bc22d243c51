#include "OpenMenus.h"

#include <algorithm>
#include <vector>

namespace OpenMenus
{
    namespace
    {
        struct OpenMenu
        {
            juce::Component::SafePointer<juce::Component> window;
            juce::Component::SafePointer<juce::Component> target;
        };

        std::vector<OpenMenu>& openMenus()
        {
            static std::vector<OpenMenu> menus;
            return menus;
        }

        juce::Component::SafePointer<juce::Component>& targetBeingMade()
        {
            static juce::Component::SafePointer<juce::Component> target;
            return target;
        }

        /** Forgets the windows that are gone and those whose target has gone. */
        void forgetClosed()
        {
            auto& menus = openMenus();
            menus.erase (std::remove_if (menus.begin(), menus.end(), [] (const OpenMenu& m) { return m.window == nullptr || m.target == nullptr; }),
                         menus.end());
        }

        bool isWithin (juce::Component& owner, juce::Component* target)
        {
            return target != nullptr && (target == &owner || owner.isParentOf (target));
        }
    }

    void windowBeingMadeFor (juce::Component* target)
    {
        targetBeingMade() = target;
    }

    void windowMade (juce::Component& window)
    {
        forgetClosed();

        if (auto* target = targetBeingMade().getComponent())
            openMenus().push_back ({ &window, target });

        targetBeingMade() = nullptr;
    }

    void dismissThoseOpenedFrom (juce::Component& owner)
    {
        std::vector<juce::Component::SafePointer<juce::Component>> dismissed;

        for (const auto& menu : openMenus())
            if (menu.window != nullptr && isWithin (owner, menu.target.getComponent()))
                dismissed.push_back (menu.window);

        // The framework's own dismissal of a menu is its answer to Escape: the menu and its open
        // submenu leave the screen now, and the end of its modal state deletes the window a moment
        // later. Its look may go before that, with the editor: the window lets go of it first.
        for (auto& window : dismissed)
        {
            if (window == nullptr || ! window->isVisible())
                continue;

            window->setLookAndFeel (nullptr);
            window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }

        forgetClosed();
    }
}
