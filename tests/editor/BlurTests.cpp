/*
 * Checks blurImage against a plain rewrite of the same fixed-point filter. imageOf fills a
 * software image byte by byte, channel reads one byte offset back out in row-major order, and
 * referenceBlur filters that list, so results are compared byte for byte. The comparison runs over
 * every format and over sizes both smaller and larger than the nine-pixel window. Flat images,
 * hand-traced examples, a null image and the backdrop component's painting are also checked.
 */
#include "editor/BlurComp.h"
#include "gui/GuiBench.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    /** The blur as the weighted sum it is: each output the nine neighbours along the line with
        weights 1 2 3 4 5 4 3 2 1, edge pixels repeated, times 328 / 8192 rounded down; rows first,
        then columns of the result. */
    std::vector<int> referenceBlur (std::vector<int> values, int width, int height)
    {
        // indexOf maps (line, position) to a row-major index, so one lambda serves both passes,
        // and the column pass reads what the row pass wrote back.
        auto blurLines = [&] (int lines, int length, auto indexOf) {
            std::vector<int> line ((size_t) length);

            for (int l = 0; l < lines; ++l)
            {
                // The line is copied first because results go back into values in place; otherwise
                // later sums would read neighbours that are already blurred.
                for (int i = 0; i < length; ++i)
                    line[(size_t) i] = values[(size_t) indexOf (l, i)];

                for (int i = 0; i < length; ++i)
                {
                    int sum = 0;
                    // The weights sum to 25, and clamping repeats the edge pixel, so in a 2-pixel
                    // line every tap lands on one of the two ends.
                    for (int k = -4; k <= 4; ++k)
                        sum += (5 - std::abs (k)) * line[(size_t) juce::jlimit (0, length - 1, i + k)];

                    // 328 / 8192 is a little over 1 / 25, so a flat line keeps its value: 25 × 255
                    // × 328 = 2091000, and shifting right by 13 gives 255.
                    values[(size_t) indexOf (l, i)] = (sum * 328) >> 13;
                }
            }
        };

        blurLines (height, width, [width] (int row, int x) { return row * width + x; });
        blurLines (width, height, [width] (int column, int y) { return y * width + column; });
        return values;
    }

    int channelsOf (juce::Image::PixelFormat format)
    {
        return format == juce::Image::ARGB ? 4 : format == juce::Image::RGB ? 3
                                                                            : 1;
    }

    /** One channel of the image, read through the bitmap as the blur sees it. */
    std::vector<int> channel (const juce::Image& image, int c)
    {
        // c is a byte offset within the pixel, not a colour name. Values come out as y × width +
        // x, the order referenceBlur indexes.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        std::vector<int> values;

        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                values.push_back (data.getPixelPointer (x, y)[c]);

        return values;
    }

    juce::Image imageOf (juce::Image::PixelFormat format, int width, int height, std::function<int (int x, int y, int c)> value)
    {
        // The image is not cleared, so the loop below must write every byte of every pixel.
        juce::Image image (format, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channelsOf (format); ++c)
                    data.getPixelPointer (x, y)[c] = (juce::uint8) value (x, y, c);

        return image;
    }
}

TEST (Blur, EveryFormatAndSizeMatchesTheWeightedSum)
{
    // The fixed seed makes the random pixels, and so any failure, repeat from run to run.
    std::mt19937 random (7);
    std::uniform_int_distribution<int> byte (0, 255);

    const juce::Image::PixelFormat formats[] = { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel };
    const std::pair<int, int> sizes[] = { { 1, 1 }, { 2, 1 }, { 1, 3 }, { 4, 4 }, { 5, 2 }, { 9, 9 }, { 37, 21 }, { 64, 6 }, { 150, 13 } };

    for (auto format : formats)
    {
        for (auto [w, h] : sizes)
        {
            auto image = imageOf (format, w, h, [&] (int, int, int) { return byte (random); });

            // Expected values are taken first because blurImage changes image in place.
            std::vector<std::vector<int>> expected;
            for (int c = 0; c < channelsOf (format); ++c)
                expected.push_back (referenceBlur (channel (image, c), w, h));

            blurImage (image);

            for (int c = 0; c < channelsOf (format); ++c)
                EXPECT_EQ (channel (image, c), expected[(size_t) c]) << "format " << format << ", " << w << " x " << h << ", channel " << c;
        }
    }
}

TEST (Blur, FlatImagesStayExactlyAsTheyAre)
{
    for (int value = 0; value <= 255; ++value)
    {
        auto image = imageOf (juce::Image::ARGB, 12, 7, [value] (int, int, int) { return value; });
        blurImage (image);

        for (int c = 0; c < 4; ++c)
            for (auto v : channel (image, c))
                ASSERT_EQ (v, value);
    }
}

TEST (Blur, WorkedExamples)
{
    // Two pixels 10 and 20 become 14 and 16.
    auto pair = imageOf (juce::Image::SingleChannel, 2, 1, [] (int x, int, int) { return x == 0 ? 10 : 20; });
    // Traced: x=0 sums 15 × 10 + 10 × 20 = 350, and 350 × 328 >> 13 = 14; x=1 sums 10 × 10 + 15 ×
    // 20 = 400, giving 16.
    blurImage (pair);
    EXPECT_EQ (channel (pair, 0), (std::vector<int> { 14, 16 }));

    // One bright pixel far from the edges: 51 after the rows alone (a one-row image has nothing
    // to blur vertically), 10 after both passes with 8 in its four neighbours, nothing beyond 4.
    auto row = imageOf (juce::Image::SingleChannel, 21, 1, [] (int x, int, int) { return x == 10 ? 255 : 0; });
    blurImage (row);
    // 5 × 255 × 328 >> 13 = 51.
    EXPECT_EQ (channel (row, 0)[10], 51);

    auto spot = imageOf (juce::Image::ARGB, 21, 21, [] (int x, int y, int) { return x == 10 && y == 10 ? 255 : 0; });
    blurImage (spot);

    for (int c = 0; c < 4; ++c) // alpha spreads like the colours
    {
        const auto values = channel (spot, c);
        auto at = [&] (int x, int y) { return values[(size_t) (y * 21 + x)]; };

        // The rows give 51 at x=10 and 40 at x=9. The columns then give 5 × 51 → 10 at the centre,
        // 5 × 40 → 8 beside it and 4 × 51 → 8 above and below.
        EXPECT_EQ (at (10, 10), 10);
        EXPECT_EQ (at (9, 10), 8);
        EXPECT_EQ (at (11, 10), 8);
        EXPECT_EQ (at (10, 9), 8);
        EXPECT_EQ (at (10, 11), 8);

        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
            {
                // No tap outside the nine-by-nine window reaches the spot.
                if (std::abs (x - 10) > 4 || std::abs (y - 10) > 4)
                {
                    ASSERT_EQ (at (x, y), 0) << x << ", " << y;
                }
            }
    }

    juce::Image none;
    blurImage (none);
    EXPECT_FALSE (none.isValid());
}

TEST (Blur, BackdropPaintsBlackUntilItHasAPicture)
{
    BlurComp backdrop;
    backdrop.setSize (40, 20);

    EXPECT_TRUE (GuiBench::areaIs (GuiBench::paintToImage (backdrop), { 0, 0, 40, 20 }, juce::Colours::black));

    // The picture has the window's pixel size and is stretched over the logical bounds.
    juce::Image picture (juce::Image::ARGB, 80, 40, true);
    picture.clear ({ 0, 0, 40, 40 }, juce::Colours::red);
    picture.clear ({ 40, 0, 40, 40 }, juce::Colours::blue);
    backdrop.setImage (picture);

    const auto painted = GuiBench::paintToImage (backdrop);
    // Columns 19 and 20, where red meets blue once 80 pixels are drawn into 40, are left out, and
    // each colour may be off by 2.
    EXPECT_TRUE (GuiBench::areaIs (painted, { 0, 0, 19, 20 }, juce::Colours::red, 2));
    EXPECT_TRUE (GuiBench::areaIs (painted, { 21, 0, 19, 20 }, juce::Colours::blue, 2));
}
