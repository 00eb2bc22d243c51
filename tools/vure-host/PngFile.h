#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** An 8-bit RGB picture, rows top to bottom, three bytes a pixel. */
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    void setSize (int newWidth, int newHeight)
    {
        width = newWidth;
        height = newHeight;
        pixels.assign ((size_t) newWidth * (size_t) newHeight * 3, 0);
    }

    std::uint8_t* pixel (int x, int y) { return pixels.data() + ((size_t) y * (size_t) width + (size_t) x) * 3; }
};

/** Writes the picture as a PNG file, whole or not at all (a temporary file beside it is renamed
    into place). False and a message on failure. */
bool writePngFile (const RgbImage& image, const std::string& path, std::string& error);
