#pragma once

#include <cmath>
#include <string>

/** Numbers on the host tool's command line: the whole text must be one finite number. */
namespace CommandLine
{
    inline bool parseNumber (const std::string& text, double& result)
    {
        try
        {
            size_t used = 0;
            result = std::stod (text, &used);
            return used == text.size() && std::isfinite (result);
        }
        catch (...)
        {
            return false;
        }
    }

    inline bool parseInteger (const std::string& text, int& result)
    {
        double value = 0.0;

        if (! parseNumber (text, value) || value != std::floor (value) || std::abs (value) > 1.0e9)
            return false;

        result = (int) value;
        return true;
    }
}
