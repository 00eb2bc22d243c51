#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** Links as a user makes them: "ln -s TEXT LINK", the text kept as given (relative or not), and
    "ln EXISTING LINK". */
namespace FileLinks
{
    inline bool makeLink (const juce::String& text, const juce::File& link)
    {
        std::error_code error;
        std::filesystem::create_symlink (text.toStdString(), link.getFullPathName().toStdString(), error);
        return ! error;
    }

    inline bool makeHardLink (const juce::File& existing, const juce::File& link)
    {
        std::error_code error;
        std::filesystem::create_hard_link (existing.getFullPathName().toStdString(), link.getFullPathName().toStdString(), error);
        return ! error;
    }

    /** The text a link holds; empty for anything else. */
    inline juce::String textOf (const juce::File& link)
    {
        std::error_code error;
        const auto text = std::filesystem::read_symlink (link.getFullPathName().toStdString(), error);
        return error ? juce::String() : juce::String (juce::CharPointer_UTF8 (text.string().c_str()));
    }

    /** The permission bits of a file (a link's target), or -1. */
    inline int permissionsOf (const juce::File& file)
    {
        std::error_code error;
        const auto status = std::filesystem::status (file.getFullPathName().toStdString(), error);
        return error ? -1 : (int) status.permissions() & 07777;
    }

    inline bool setPermissions (const juce::File& file, int bits)
    {
        std::error_code error;
        std::filesystem::permissions (file.getFullPathName().toStdString(), (std::filesystem::perms) bits, error);
        return ! error;
    }
}
