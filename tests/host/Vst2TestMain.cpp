/*  The runner of the VST2 interface tests.

    The plug-in reads its settings and default state from the user's folders when an instance is
    made, so the library is only loaded after HOME and the XDG folders point into a fresh temporary
    folder. Usage: vure_vst2_tests [gtest options] [--plugin PATH]; without --plugin the library
    built alongside (or VURE_VST2_PLUGIN from the environment) is tested. The same runner serves
    vure_vst2_window_tests, whose tests open editors in real windows on the display in DISPLAY.
*/

#include "Vst2TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace
{
    std::string& pathToTest()
    {
        static std::string path;
        return path;
    }

    Vst2Host::EntryPoint& loadedEntry()
    {
        static Vst2Host::EntryPoint entry = nullptr;
        return entry;
    }

    class PluginEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            std::random_device random;
            const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            home = fs::temp_directory_path() / ("vure-vst2-test-" + std::to_string (random()) + "-" + std::to_string (stamp));
            fs::create_directories (home / ".config");
            fs::create_directories (home / ".local" / "share");
            fs::create_directories (home / "Documents");

            const auto homeText = home.u8string();
            HostPlatform::setEnvironmentVariable ("HOME", homeText);
            HostPlatform::setEnvironmentVariable ("XDG_CONFIG_HOME", (home / ".config").u8string());
            HostPlatform::setEnvironmentVariable ("XDG_DATA_HOME", (home / ".local" / "share").u8string());
            HostPlatform::setEnvironmentVariable ("USERPROFILE", homeText);
            HostPlatform::setEnvironmentVariable ("APPDATA", (home / ".config").u8string());

#if ! VURE_VST2_TESTS_IN_WINDOWS
            // No test opens the editor: the plug-in's message thread gets a display name no X
            // server can have, so a server that another program starts or ends on this machine
            // (whose loss would end this process) never reaches the tests.
            HostPlatform::setEnvironmentVariable ("DISPLAY", ":vure-headless");
#endif

            std::string error;
            loadedEntry() = Vst2Host::loadEntryPoint (library, pathToTest(), error);
            ASSERT_NE (loadedEntry(), nullptr) << error;
        }

        void TearDown() override
        {
            loadedEntry() = nullptr;
            library.close();

            std::error_code ignored;
            fs::remove_all (home, ignored);
        }

    private:
        PluginLibrary library;
        fs::path home;
    };
}

namespace Vst2TestEnvironment
{
    Vst2Host::EntryPoint entryPoint() { return loadedEntry(); }
    const std::string& pluginPath() { return pathToTest(); }

    std::string demoStatePath()
    {
        const auto path = HostPlatform::getEnvironmentVariable ("VURE_DEMO_STATE");
        return path.empty() ? std::string (VURE_DEMO_STATE) : path;
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    pathToTest() = HostPlatform::getEnvironmentVariable ("VURE_VST2_PLUGIN");

    if (pathToTest().empty())
        pathToTest() = VURE_VST2_PLUGIN;

    for (int i = 1; i + 1 < argc; ++i)
        if (std::string (argv[i]) == "--plugin")
            pathToTest() = argv[i + 1];

    ::testing::AddGlobalTestEnvironment (new PluginEnvironment());
    return RUN_ALL_TESTS();
}
