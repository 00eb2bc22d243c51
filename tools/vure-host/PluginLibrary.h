#pragma once

#include <string>

/** A shared library opened at run time: dlopen on Linux, LoadLibrary on Windows.

    This file and its .cpp, and the editor mode's window (EditorWindow*.cpp), are the only places
    in the host code that know the platform; everything else is plain C++17, so the host tool and
    the interface test build for both.
*/
class PluginLibrary
{
public:
    PluginLibrary() = default;
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    /** Opens the library at a UTF-8 path. On failure returns false and keeps the loader's message. */
    bool open (const std::string& path);

    /** Unloads the library. Every instance made from it must be gone by then. */
    void close();

    bool isOpen() const noexcept { return handle != nullptr; }

    /** The address of an exported symbol, or nullptr. */
    void* findSymbol (const char* name) const;

    const std::string& getLastError() const noexcept { return lastError; }

private:
    void* handle = nullptr;
    std::string lastError;
};

/** The few other things a host needs from the platform. */
namespace HostPlatform
{
    /** Sets a variable of this process's environment (for instance HOME, before a plug-in reads it). */
    bool setEnvironmentVariable (const std::string& name, const std::string& value);

    /** The variable's value, or an empty string. */
    std::string getEnvironmentVariable (const std::string& name);

    /** Where an installed copy of the plug-in lives: ~/.vst on Linux, the common VST2 folder on Windows. */
    std::string getDefaultPluginPath();

    /** File name of the plug-in's library on this platform. */
    std::string getPluginFileName();

    /** Runs what waits in this thread's message queue, as a host's message loop does between its
        idle calls. A Windows plug-in gets its timers and asynchronous updates only through the
        host's message loop; on Linux it runs its own. */
    void dispatchPendingMessages();

    /** Lines end with "\n" only, also on Windows, so that output compares equal across platforms. */
    void useUnixLineEndsOnStandardOutput();
}
