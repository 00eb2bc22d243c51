/*
 * Implements the platform-dependent parts of the host. PluginLibrary loads a shared library with
 * LoadLibraryW on Windows or dlopen elsewhere, keeps the loader's message in lastError, looks up
 * exported symbols, and close unloads the library. The HostPlatform functions wrap environment
 * variables, the plug-in's file name and default install path, the Windows message pump and
 * binary-mode standard output; the Windows-only ones do nothing on other platforms.
 */
#include "PluginLibrary.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#else
#include <dlfcn.h>
#endif

namespace
{
#if defined(_WIN32)
    // Converts in two passes: the first call asks for the length, the second fills a string of
    // exactly that size. Empty input returns early because MultiByteToWideChar reports a zero
    // length as failure.
    std::wstring toWide (const std::string& utf8)
    {
        if (utf8.empty())
            return {};

        const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8.data(), (int) utf8.size(), nullptr, 0);
        std::wstring wide ((size_t) length, L'\0');
        MultiByteToWideChar (CP_UTF8, 0, utf8.data(), (int) utf8.size(), wide.data(), length);
        return wide;
    }

    std::string describeLastError()
    {
        // GetLastError is read first, before any other call can overwrite it.
        const auto code = GetLastError();
        char buffer[512] = {};
        FormatMessageA (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                        buffer, (DWORD) sizeof (buffer) - 1, nullptr);
        std::string text (buffer);

        // Trims the trailing newline and spaces that system messages end with, giving "error N:
        // text", or just "error N" when the system has no text.
        while (! text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();

        return "error " + std::to_string ((unsigned long) code) + (text.empty() ? "" : ": " + text);
    }
#endif
}

PluginLibrary::~PluginLibrary()
{
    close();
}

bool PluginLibrary::open (const std::string& path)
{
    // Opening again unloads the previous library first.
    close();
    lastError.clear();

#if defined(_WIN32)
    handle = (void*) LoadLibraryW (toWide (path).c_str());

    if (handle == nullptr)
        lastError = describeLastError();
#else
    // RTLD_LOCAL keeps the plug-in's symbols to itself, as hosts load plug-ins.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    // dlerror may return null, in which case the generic message below is used.
    if (handle == nullptr)
        if (const char* message = dlerror())
            lastError = message;
#endif

    // Ensures a failed open always leaves a non-empty message.
    if (handle == nullptr && lastError.empty())
        lastError = "cannot load " + path;

    return handle != nullptr;
}

void PluginLibrary::close()
{
    if (handle == nullptr)
        return;

#if defined(_WIN32)
    FreeLibrary ((HMODULE) handle);
#else
    dlclose (handle);
#endif

    // Cleared so that close can be called again, as the destructor does, without unloading twice.
    handle = nullptr;
}

void* PluginLibrary::findSymbol (const char* name) const
{
    if (handle == nullptr)
        return nullptr;

#if defined(_WIN32)
    return reinterpret_cast<void*> (GetProcAddress ((HMODULE) handle, name));
#else
    return dlsym (handle, name);
#endif
}

namespace HostPlatform
{
    bool setEnvironmentVariable (const std::string& name, const std::string& value)
    {
#if defined(_WIN32)
        // _putenv_s replaces an existing value, as setenv does with overwrite set to 1.
        return _putenv_s (name.c_str(), value.c_str()) == 0;
#else
        return setenv (name.c_str(), value.c_str(), 1) == 0;
#endif
    }

    std::string getEnvironmentVariable (const std::string& name)
    {
        const char* value = std::getenv (name.c_str());
        return value != nullptr ? std::string (value) : std::string();
    }

    std::string getPluginFileName()
    {
#if defined(_WIN32)
        return "Varnex Vure.dll";
#else
        return "Varnex Vure.so";
#endif
    }

    std::string getDefaultPluginPath()
    {
#if defined(_WIN32)
        // Falls back to the usual Windows folder when CommonProgramFiles is unset or empty.
        auto folder = getEnvironmentVariable ("CommonProgramFiles");

        if (folder.empty())
            folder = "C:\\Program Files\\Common Files";

        return folder + "\\VST2\\" + getPluginFileName();
#else
        return getEnvironmentVariable ("HOME") + "/.vst/" + getPluginFileName();
#endif
    }

    void dispatchPendingMessages()
    {
#if defined(_WIN32)
        MSG message;

        // PeekMessageW with PM_REMOVE never blocks, so the loop ends once the queue is empty.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
#endif
    }

    void useUnixLineEndsOnStandardOutput()
    {
#if defined(_WIN32)
        // Flushed before the mode switch so that text already buffered is written in the old mode.
        std::fflush (stdout);
        _setmode (_fileno (stdout), _O_BINARY);
#endif
    }
}
