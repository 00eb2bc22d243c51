/*
 * Encodes an RgbImage as a PNG in memory and writes it so that the target path only receives a
 * complete file. Each row gets a leading filter byte of 0, and the whole pixel stream goes through
 * zlib in one call. appendChunk then assembles the IHDR, IDAT and IEND chunks after the signature,
 * each with its big-endian length and CRC. The bytes go to a ".part" file beside the target, which
 * is renamed over it only after a successful flush. Every failure removes that file and fills the
 * error text.
 */
#include "PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
    // Writes the most significant byte first, as PNG lengths, sizes and CRCs require; 0x01020304
    // becomes 01 02 03 04.
    void appendBigEndian (std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back ((std::uint8_t) (value >> shift));
    }

    void appendChunk (std::vector<std::uint8_t>& file, const char type[4], const std::vector<std::uint8_t>& data)
    {
        appendBigEndian (file, (std::uint32_t) data.size());
        const auto typeStart = file.size();
        file.insert (file.end(), type, type + 4);
        file.insert (file.end(), data.begin(), data.end());
        // The checksum covers the type and the data, not the length.
        const auto crc = crc32 (0, file.data() + typeStart, (uInt) (file.size() - typeStart));
        appendBigEndian (file, (std::uint32_t) crc);
    }
}

bool writePngFile (const RgbImage& image, const std::string& path, std::string& error)
{
    // A buffer whose size disagrees with width × height × 3 is refused, so the row copies below
    // never read past it; a 2×1 picture needs exactly 6 bytes.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != (size_t) image.width * (size_t) image.height * 3)
    {
        error = "no picture to write to " + path;
        return false;
    }

    // Each row starts with its filter type; 0 leaves the bytes as they are.
    const auto rowBytes = (size_t) image.width * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve ((rowBytes + 1) * (size_t) image.height);

    for (int y = 0; y < image.height; ++y)
    {
        raw.push_back (0);
        const auto* row = image.pixels.data() + rowBytes * (size_t) y;
        raw.insert (raw.end(), row, row + rowBytes);
    }

    auto compressedSize = compressBound ((uLong) raw.size());
    std::vector<std::uint8_t> compressed ((size_t) compressedSize);

    // compressBound gave a worst-case size; compress2 replaces compressedSize with the bytes it
    // actually used, which the resize below keeps.
    if (compress2 (compressed.data(), &compressedSize, raw.data(), (uLong) raw.size(), 6) != Z_OK)
    {
        error = "cannot compress the picture for " + path;
        return false;
    }

    compressed.resize ((size_t) compressedSize);

    std::vector<std::uint8_t> header;
    appendBigEndian (header, (std::uint32_t) image.width);
    appendBigEndian (header, (std::uint32_t) image.height);
    header.insert (header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB, deflate, no filter set, no interlace

    std::vector<std::uint8_t> file { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    appendChunk (file, "IHDR", header);
    appendChunk (file, "IDAT", compressed);
    appendChunk (file, "IEND", {});

    const auto target = std::filesystem::u8path (path);
    auto temporary = target;
    temporary += ".part";

    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (file.data()), (std::streamsize) file.size());

        if (! out.flush())
        {
            out.close();
            std::error_code ignored;
            std::filesystem::remove (temporary, ignored);
            error = "cannot write " + path;
            return false;
        }
    }

    std::error_code renameError;
    std::filesystem::rename (temporary, target, renameError);

    if (renameError)
    {
        std::error_code ignored;
        std::filesystem::remove (temporary, ignored);
        error = "cannot write " + path + ": " + renameError.message();
        return false;
    }

    return true;
}
