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
            juce::Component::SafePointer<juce::Component> target; // none for a submenu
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

        bool isWithin (juce::Component& owner, juce::Component* target)
        {
            return target != nullptr && (target == &owner || owner.isParentOf (target));
        }

        bool isOpenFor (juce::Component& target)
        {
            const auto& menus = openMenus();
            return std::any_of (menus.begin(), menus.end(), [&target] (const OpenMenu& m) { return m.window != nullptr && m.target == &target; });
        }

        void dismiss (std::vector<juce::Component::SafePointer<juce::Component>> windows);

        /** Hears of the deletion of every component a menu is open for: its menus go with it. */
        struct TargetWatch : juce::ComponentListener
        {
            void componentBeingDeleted (juce::Component& target) override
            {
                target.removeComponentListener (this);
                std::vector<juce::Component::SafePointer<juce::Component>> windows;

                for (const auto& menu : openMenus())
                    if (menu.target == &target)
                        windows.push_back (menu.window);

                dismiss (std::move (windows));
            }
        };

        TargetWatch& targetWatch()
        {
            static TargetWatch watch;
            return watch;
        }

        /** Forgets the windows that are gone, and stops watching a component no menu is open for. */
        void forgetClosed()
        {
            auto& menus = openMenus();
            std::vector<juce::Component*> released;

            for (const auto& menu : menus)
                if (menu.window == nullptr && menu.target != nullptr)
                    released.push_back (menu.target.getComponent());

            menus.erase (std::remove_if (menus.begin(), menus.end(), [] (const OpenMenu& m) { return m.window == nullptr; }), menus.end());

            for (auto* target : released)
                if (! isOpenFor (*target))
                    target->removeComponentListener (&targetWatch());
        }

        void dismiss (std::vector<juce::Component::SafePointer<juce::Component>> windows)
        {
            // The framework's own dismissal of a menu is its answer to Escape: the menu and its
            // open submenu leave the screen now, and the end of its modal state deletes the window
            // a moment later. Its look may go before that, with the editor: the window lets go of
            // it first.
            for (auto& window : windows)
            {
                if (window == nullptr || ! window->isVisible())
                    continue;

                window->setLookAndFeel (nullptr);
                window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            }

            forgetClosed();
        }

        bool isInsideAMenu (juce::Component& component)
        {
            const auto* topLevel = component.getTopLevelComponent();
            const auto& menus = openMenus();
            return std::any_of (menus.begin(), menus.end(), [topLevel] (const OpenMenu& m) { return m.window == topLevel; });
        }

        /** A submenu is opened beside the item of an open menu that holds it, for no component. */
        bool isSubmenu (const juce::PopupMenu::Options& options)
        {
            const auto area = options.getTargetScreenArea();

            if (options.getTargetComponent() != nullptr || area.isEmpty())
                return false;

            const auto& menus = openMenus();
            return std::any_of (menus.begin(), menus.end(), [area] (const OpenMenu& m) {
                return m.window != nullptr && m.window->getScreenBounds().intersects (area);
            });
        }

        /** The component a menu that names none was opened from: a text field opens its own menu as
            the mouse button goes down on it. */
        juce::Component* componentOpeningAMenu()
        {
            for (auto& source : juce::Desktop::getInstance().getMouseSources())
                if (source.isDragging())
                    if (auto* pressed = source.getComponentUnderMouse(); pressed != nullptr && ! isInsideAMenu (*pressed))
                        return pressed;

            if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && ! isInsideAMenu (*focused))
                return focused;

            return nullptr;
        }
    }

    void windowBeingMadeFor (const juce::PopupMenu::Options& options)
    {
        if (auto* target = options.getTargetComponent())
            targetBeingMade() = target;
        else
            targetBeingMade() = isSubmenu (options) ? nullptr : componentOpeningAMenu();
    }

    void windowMade (juce::Component& window)
    {
        forgetClosed();

        auto* target = targetBeingMade().getComponent();
        openMenus().push_back ({ &window, target });

        if (target != nullptr)
            target->addComponentListener (&targetWatch());

        targetBeingMade() = nullptr;
    }

    void dismissThoseOpenedFrom (juce::Component& owner)
    {
        std::vector<juce::Component::SafePointer<juce::Component>> windows;

        for (const auto& menu : openMenus())
            if (menu.window != nullptr && isWithin (owner, menu.target.getComponent()))
                windows.push_back (menu.window);

        dismiss (std::move (windows));
    }
}
