#include "BlurComp.h"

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

    /** Blurs one channel of one line of n values, step bytes apart, in place. */
    void blurLine (juce::uint8* first, int n, int step) noexcept
    {
        const auto last = n - 1;
        auto at = [first, step] (int index) noexcept { return (juce::uint32) first[index * step]; };

        juce::uint32 stack[stackSize];
        const auto f = at (0);

        for (int i = 0; i <= radius; ++i)
            stack[i] = f;

        juce::uint32 sumOut = (radius + 1) * f;
        juce::uint32 sum = ((radius + 1) * (radius + 2) / 2) * f;
        juce::uint32 sumIn = 0;

        for (int i = 1; i <= radius; ++i)
        {
            const auto p = at (juce::jmin (i, last));
            stack[radius + i] = p;
            sum += p * (juce::uint32) (radius + 1 - i);
            sumIn += p;
        }

        int sp = radius;
        int rp = juce::jmin (radius, last);

        // The stack keeps a copy of every value still needed, so writing each result back into the
        // line being read is safe.
        for (int x = 0; x < n; ++x)
        {
            first[x * step] = (juce::uint8) ((sum * multiplier) >> shift);
            sum -= sumOut;

            auto s = sp + radius + 1;
            if (s >= stackSize)
                s -= stackSize;

            sumOut -= stack[s];

            if (rp < last)
                ++rp;

            const auto p = at (rp);
            stack[s] = p;
            sumIn += p;
            sum += sumIn;

            if (++sp >= stackSize)
                sp = 0;

            sumOut += stack[sp];
            sumIn -= stack[sp];
        }
    }

    void blurBitmap (juce::Image& image, int channels)
    {
        const juce::Image::BitmapData data (image, 0, 0, image.getWidth(), image.getHeight(),
                                            juce::Image::BitmapData::readWrite);

        const auto width = data.width;
        const auto height = data.height;

        if (width <= 0 || height <= 0)
            return;

        for (int y = 0; y < height; ++y)
            for (int c = 0; c < channels; ++c)
                blurLine (data.getLinePointer (y) + c, width, data.pixelStride);

        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                blurLine (data.getPixelPointer (x, 0) + c, height, data.lineStride);
    }
}

void blurImageARGB (juce::Image& image) { blurBitmap (image, 4); }
void blurImageRGB (juce::Image& image) { blurBitmap (image, 3); }
void blurImageSingleChannel (juce::Image& image) { blurBitmap (image, 1); }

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
