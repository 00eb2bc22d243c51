// Draws the editor's own artwork into assets/: the wordmark (two colourings), the maker's logo
// image and the about window's notice line, all made from Manrope (Debian's fonts-manrope).
//
//   vure_artwork <manrope-folder> <assets-folder>
//
// Run it by hand after changing the artwork and commit what it writes; the build only embeds the
// files.

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    juce::Typeface::Ptr loadFace (const juce::File& folder, const juce::String& name)
    {
        juce::MemoryBlock data;
        if (! folder.getChildFile (name).loadFileAsData (data))
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    /** The outline of a text, each glyph followed by extra tracking (in units of the height). */
    juce::Path textOutline (juce::Typeface::Ptr face, const juce::String& text, float height, float tracking)
    {
        juce::Font font (face);
        font.setHeight (height);
        font.setExtraKerningFactor (tracking);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);

        juce::Path path;
        glyphs.createPath (path);
        return path;
    }

    /** The path as SVG path data, coordinates to two decimals. */
    juce::String svgPathData (const juce::Path& path)
    {
        auto n = [] (float v) { return juce::String (v, 2); };
        juce::String d;

        for (juce::Path::Iterator it (path); it.next();)
        {
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: d << "M" << n (it.x1) << " " << n (it.y1); break;
                case juce::Path::Iterator::lineTo: d << "L" << n (it.x1) << " " << n (it.y1); break;
                case juce::Path::Iterator::quadraticTo:
                    d << "Q" << n (it.x1) << " " << n (it.y1) << " " << n (it.x2) << " " << n (it.y2);
                    break;
                case juce::Path::Iterator::cubicTo:
                    d << "C" << n (it.x1) << " " << n (it.y1) << " " << n (it.x2) << " " << n (it.y2) << " "
                      << n (it.x3) << " " << n (it.y3);
                    break;
                case juce::Path::Iterator::closePath: d << "Z"; break;
                default: break;
            }
        }

        return d;
    }

    /** Three step bars rising like a short pattern: the mark in front of the name. */
    std::array<juce::Rectangle<float>, 3> stepBars()
    {
        return { juce::Rectangle<float> (0.0f, 9.0f, 4.0f, 10.0f),
                 juce::Rectangle<float> (6.0f, 4.5f, 4.0f, 14.5f),
                 juce::Rectangle<float> (12.0f, 0.0f, 4.0f, 19.0f) };
    }

    juce::Path roundedBar (juce::Rectangle<float> r)
    {
        juce::Path p;
        p.addRoundedRectangle (r, 1.0f);
        return p;
    }

    struct WordmarkParts
    {
        juce::Path first, second; // "VARNEX", "VURE"
    };

    /** The two words fitted into the 176 x 19 box right of the mark, sitting on its baseline. */
    WordmarkParts wordmarkText (juce::Typeface::Ptr face)
    {
        auto first = textOutline (face, "VARNEX", 19.0f, 0.08f);
        auto second = textOutline (face, "VURE", 19.0f, 0.08f);

        const auto firstBounds = first.getBounds();
        const auto secondBounds = second.getBounds();
        const auto gap = 7.0f;
        const auto textWidth = firstBounds.getWidth() + gap + secondBounds.getWidth();

        // Fit the line into x 22..176, y 0..19 (cap height fills the box).
        const auto area = juce::Rectangle<float> (22.0f, 0.0f, 154.0f, 19.0f);
        const auto scale = juce::jmin (area.getWidth() / textWidth, area.getHeight() / firstBounds.getHeight());

        auto place = [&] (juce::Path& p, float left) {
            p.applyTransform (juce::AffineTransform::translation (left, -firstBounds.getY())
                                  .scaled (scale)
                                  .translated (area.getX(), area.getY()));
        };

        place (first, -firstBounds.getX());
        place (second, firstBounds.getWidth() + gap - secondBounds.getX());
        return { first, second };
    }

    juce::String svgFile (const juce::StringArray& shapes)
    {
        juce::String s;
        s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 176 19\" width=\"176\" height=\"19\">\n";
        for (auto& shape : shapes)
            s << "  " << shape << "\n";
        s << "</svg>\n";
        return s;
    }

    juce::String pathElement (const juce::Path& p, const juce::String& colour)
    {
        return "<path fill=\"#" + colour + "\" d=\"" + svgPathData (p) + "\"/>";
    }

    void writeWordmarks (juce::Typeface::Ptr face, const juce::File& assets)
    {
        const auto text = wordmarkText (face);
        const auto bars = stepBars();

        // On the editor's dark top strip: all light grey.
        {
            juce::Path all (text.first);
            all.addPath (text.second);
            for (auto& b : bars)
                all.addPath (roundedBar (b));

            assets.getChildFile ("Wordmark.svg").replaceWithText (svgFile ({ pathElement (all, "c8c8c8") }));
        }

        // In the about window: the bars in the lane colours, the name white and light grey.
        {
            const char* barColours[] = { "ffafe4", "edaf91", "ffe484" };
            juce::StringArray shapes;
            for (size_t i = 0; i < bars.size(); ++i)
                shapes.add (pathElement (roundedBar (bars[i]), barColours[i]));
            shapes.add (pathElement (text.first, "ffffff"));
            shapes.add (pathElement (text.second, "c8c8c8"));
            assets.getChildFile ("WordmarkAbout.svg").replaceWithText (svgFile (shapes));
        }
    }

    /** The maker's logo: a ring with a dot and the name, light grey on transparent, 251 x 96. */
    void writeLogo (juce::Typeface::Ptr face, const juce::File& assets)
    {
        juce::Image image (juce::Image::ARGB, 251, 96, true);
        juce::Graphics g (image);
        const auto grey = juce::Colour (0xffb8b8b8);

        g.setColour (grey);
        g.drawEllipse (8.0f, 20.0f, 56.0f, 56.0f, 7.0f);
        g.fillEllipse (30.0f, 42.0f, 12.0f, 12.0f);

        auto name = textOutline (face, "TOLMAR", 40.0f, 0.06f);
        name.applyTransform (name.getTransformToScaleToFit (82.0f, 30.0f, 161.0f, 36.0f, true, juce::Justification::centredLeft));
        g.fillPath (name);

        juce::FileOutputStream out (assets.getChildFile ("Logo.png"));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }

    /** The about window's notice line as path data, 260 x 13 units. */
    void writeNotice (juce::Typeface::Ptr face, const juce::File& assets)
    {
        auto notice = textOutline (face, juce::String::fromUTF8 ("\xc2\xa9 2025 Tolmar. All rights reserved."), 13.0f, 0.0f);
        notice.applyTransform (notice.getTransformToScaleToFit (0.0f, 0.0f, 260.0f, 13.0f, true, juce::Justification::centred));

        juce::MemoryOutputStream data;
        notice.writePathToStream (data);
        assets.getChildFile ("AboutNotice.pathdata").replaceWithData (data.getData(), data.getDataSize());
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: vure_artwork <manrope-folder> <assets-folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File fonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File assets (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    auto extraBold = loadFace (fonts, "Manrope-ExtraBold.ttf");
    auto semiBold = loadFace (fonts, "Manrope-SemiBold.ttf");
    auto regular = loadFace (fonts, "Manrope-Regular.ttf");

    if (extraBold == nullptr || semiBold == nullptr || regular == nullptr)
    {
        std::cerr << "Manrope faces not found in " << fonts.getFullPathName() << "\n";
        return 1;
    }

    writeWordmarks (extraBold, assets);
    writeLogo (semiBold, assets);
    writeNotice (regular, assets);
    return 0;
}
