#include "BlurComp.h"

#include <cstring>

BlurComp::BlurComp()
{
    setOpaque (true);
}

void BlurComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void BlurComp::setImage (const juce::Image& newImage)
{
    image = newImage;
    repaint();
}

namespace
{
    // Radius 4: a window of nine values weighted 1 2 3 4 5 4 3 2 1 (25 in all). 328 / 2^13 is a hair
    // above 1 / 25, so 25 equal values come back unchanged and nothing can exceed 255.
    constexpr int radius = 4;
    constexpr int stackSize = 2 * radius + 1;
    constexpr juce::uint32 multiplier = 328;
    constexpr int shift = 13;

    // The sums are kept in 16 bits, twice as many to a vector as in 32: every sum the output is
    // taken from lies within 0 .. 25 x 255 = 6375, and the running additions and subtractions on
    // the way may wrap but land on it exactly, counted modulo 2^16. The output is the same
    // multiply and shift, both scaled by 8 so that the division is a whole 16 bits.
    using Sum = juce::uint16;
    constexpr juce::uint32 wideMultiplier = multiplier << 3;
    constexpr int wideShift = shift + 3;
    static_assert (wideShift == 16 && 25 * 255 * wideMultiplier <= 0xffffffffu);

    /** Blurs many independent channels at once, in place, along lines of n positions, step bytes
        apart (negative for bottom-up bitmaps). At each position the channels are `groups` runs of
        `groupBytes` bytes side by side, the runs groupStride bytes apart: several rows at once
        (a pixel's channels from each), or a block of columns (the bytes of the block's pixels in
        one row). Every channel gets exactly what a walk along it alone would give. */
    template <int groups, int groupBytes>
    void blurLines (juce::uint8* first, int n, int step, std::ptrdiff_t groupStride) noexcept
    {
        constexpr auto lanes = (size_t) (groups * groupBytes);
        const auto last = n - 1;
        auto at = [first, step] (int index) noexcept { return first + (std::ptrdiff_t) index * step; };

        // The bytes go through these copies, so that the compiler knows they alias none of the
        // sums and works on all lanes together.
        juce::uint8 in[lanes], out[lanes];

        auto load = [&in, groupStride] (const juce::uint8* source) noexcept {
            for (size_t g = 0; g < (size_t) groups; ++g)
                std::memcpy (in + g * groupBytes, source + (std::ptrdiff_t) g * groupStride, groupBytes);
        };

        auto store = [&out, groupStride] (juce::uint8* target) noexcept {
            for (size_t g = 0; g < (size_t) groups; ++g)
                std::memcpy (target + (std::ptrdiff_t) g * groupStride, out + g * groupBytes, groupBytes);
        };

        Sum stack[stackSize][lanes];
        Sum sum[lanes], sumIn[lanes], sumOut[lanes];

        load (at (0));

        for (size_t c = 0; c < lanes; ++c)
        {
            const Sum f = in[c];

            for (size_t i = 0; i <= radius; ++i)
                stack[i][c] = f;

            sumOut[c] = (Sum) ((radius + 1) * f);
            sum[c] = (Sum) (((radius + 1) * (radius + 2) / 2) * f);
            sumIn[c] = 0;
        }

        for (int i = 1; i <= radius; ++i)
        {
            load (at (juce::jmin (i, last)));

            for (size_t c = 0; c < lanes; ++c)
            {
                stack[radius + i][c] = in[c];
                sum[c] = (Sum) (sum[c] + in[c] * (radius + 1 - i));
                sumIn[c] = (Sum) (sumIn[c] + in[c]);
            }
        }

        int sp = radius;
        int rp = juce::jmin (radius, last);

        // The stack keeps a copy of every value still needed, so writing each result back into the
        // lines being read is safe.
        for (int x = 0; x < n; ++x)
        {
            auto s = sp + radius + 1;
            if (s >= stackSize)
                s -= stackSize;

            if (rp < last)
                ++rp;

            if (++sp >= stackSize)
                sp = 0;

            for (size_t c = 0; c < lanes; ++c)
                out[c] = (juce::uint8) (((juce::uint32) sum[c] * wideMultiplier) >> wideShift);

            store (at (x));
            load (at (rp));

            auto* entering = stack[s];
            const auto* leaving = stack[sp];

            for (size_t c = 0; c < lanes; ++c)
            {
                sum[c] = (Sum) (sum[c] - sumOut[c]);
                sumOut[c] = (Sum) (sumOut[c] - entering[c]);

                const Sum p = in[c];
                entering[c] = p;
                sumIn[c] = (Sum) (sumIn[c] + p);
                sum[c] = (Sum) (sum[c] + sumIn[c]);

                sumOut[c] = (Sum) (sumOut[c] + leaving[c]);
                sumIn[c] = (Sum) (sumIn[c] - leaving[c]);
            }
        }
    }

    // How many lines one walk takes at once: eight rows side by side, or a cache line's width of
    // columns, so that every step down the image uses a whole cache line instead of one byte of it.
    constexpr int rowsPerWalk = 8;
    constexpr int columnBlockBytes = 64;

    template <int channels>
    void blurBitmap (juce::Image& image)
    {
        const juce::Image::BitmapData data (image, 0, 0, image.getWidth(), image.getHeight(),
                                            juce::Image::BitmapData::readWrite);

        const auto width = data.width;
        const auto height = data.height;

        if (width <= 0 || height <= 0)
            return;

        int y = 0;

        for (; y + rowsPerWalk <= height; y += rowsPerWalk)
            blurLines<rowsPerWalk, channels> (data.getLinePointer (y), width, data.pixelStride, data.lineStride);

        for (; y < height; ++y)
            blurLines<1, channels> (data.getLinePointer (y), width, data.pixelStride, 0);

        // A block's bytes lie side by side only when a pixel is just its channels.
        constexpr int blockPixels = columnBlockBytes / channels;
        int x = 0;

        if (data.pixelStride == channels)
            for (; x + blockPixels <= width; x += blockPixels)
                blurLines<1, blockPixels * channels> (data.getPixelPointer (x, 0), height, data.lineStride, 0);

        for (; x < width; ++x)
            blurLines<1, channels> (data.getPixelPointer (x, 0), height, data.lineStride, 0);
    }
}

void blurImageARGB (juce::Image& image) { blurBitmap<4> (image); }
void blurImageRGB (juce::Image& image) { blurBitmap<3> (image); }
void blurImageSingleChannel (juce::Image& image) { blurBitmap<1> (image); }

void blurImage (juce::Image& image)
{
    if (! image.isValid())
        return;

    switch (image.getFormat())
    {
        case juce::Image::ARGB: blurImageARGB (image); break;
        case juce::Image::RGB: blurImageRGB (image); break;
        case juce::Image::SingleChannel: blurImageSingleChannel (image); break;
        case juce::Image::UnknownFormat:
        default: break;
    }
}
