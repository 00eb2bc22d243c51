#pragma once

#include "Vst2Host.h"

#include <string>

/** The built plug-in library, loaded once for the whole test run, in a private home folder. */
namespace Vst2TestEnvironment
{
    /** The entry of the loaded library; the tests create their instances through it. */
    Vst2Host::EntryPoint entryPoint();

    /** The library's path as the tests loaded it. */
    const std::string& pluginPath();

    /** The demo pattern's preset file (VURE_DEMO_STATE from the environment, or the source tree's). */
    std::string demoStatePath();
}
