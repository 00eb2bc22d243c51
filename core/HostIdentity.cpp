/*
 * Answers host-specific questions from a host kind. current() gives JUCE's detected host unless a
 * ScopedOverride is alive, in which case the two file-scope variables below supply it. The other
 * queries build a PluginHostType, set its type, and ask its predicates.
 */
#include "HostIdentity.h"

namespace HostIdentity
{
    namespace
    {
        bool overrideActive = false;
        HostType overrideType = juce::PluginHostType::UnknownHost;
    }

    HostType current()
    {
        return overrideActive ? overrideType : juce::PluginHostType().type;
    }

    bool alignsStartToBeat (HostType type)
    {
        juce::PluginHostType host;
        host.type = type;
        return host.isSteinberg() || host.isLogic();
    }

    int octaveOffset (HostType type)
    {
        // MIDI note 0 is in octave 0 for the first two host kinds, octave -1 for the next two, and
        // octave -2 for every other host, including an unknown one.
        juce::PluginHostType host;
        host.type = type;

        if (host.isSonar() || host.isFruityLoops())
            return 0;

        if (host.isProTools() || host.isReaper())
            return -1;

        return -2;
    }

    bool isRunningUnderWine()
    {
#if JUCE_WINDOWS
        // Wine's own system library has an export that Windows' lacks.
        static const bool underWine = [] {
            juce::DynamicLibrary ntdll ("ntdll.dll");
            return ntdll.getFunction ("wine_get_version") != nullptr;
        }();

        return underWine;
#else
        return false;
#endif
    }

    // Saving the earlier state lets nested overrides unwind in reverse order.
    ScopedOverride::ScopedOverride (HostType type)
        : hadOverride (overrideActive), previous (overrideType)
    {
        overrideActive = true;
        overrideType = type;
    }

    ScopedOverride::~ScopedOverride()
    {
        overrideActive = hadOverride;
        overrideType = previous;
    }
}
