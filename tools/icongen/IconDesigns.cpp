#include "IconDesigns.h"

#include "OutlineKit.h"

#include <cmath>
#include <stdexcept>

using namespace OutlineKit;

namespace
{
    using juce::PathStrokeType;
    constexpr auto pi = juce::MathConstants<double>::pi;

    double degrees (double d)
    {
        return d * pi / 180.0;
    }

    juce::Point<float> pt (Point p)
    {
        return p.toFloat();
    }

    //==============================================================================================
    // Chevrons: every chevron and arrowhead of the looks is drawn the same way, two cubic arms whose
    // sides bow inwards. Each arm leaves its outer end along one axis and reaches the tip along the
    // other; the control points lie 0.187 of the arm's run from the end and 0.3 of it from the tip,
    // as in the wide menu chevron, whose points are given outright.

    void armToTip (juce::Path& p, Point end, Point tip, bool endsLeaveHorizontally)
    {
        const auto d = tip - end;
        const auto c1 = endsLeaveHorizontally ? Point (end.x + 0.187 * d.x, end.y) : Point (end.x, end.y + 0.187 * d.y);
        const auto c2 = endsLeaveHorizontally ? Point (tip.x, tip.y - 0.3 * d.y) : Point (tip.x - 0.3 * d.x, tip.y);
        p.cubicTo (pt (c1), pt (c2), pt (tip));
    }

    void armFromTip (juce::Path& p, Point tip, Point end, bool endsLeaveHorizontally)
    {
        const auto d = end - tip;
        const auto c1 = endsLeaveHorizontally ? Point (tip.x, tip.y + 0.3 * d.y) : Point (tip.x + 0.3 * d.x, tip.y);
        const auto c2 = endsLeaveHorizontally ? Point (end.x - 0.187 * d.x, end.y) : Point (end.x, end.y - 0.187 * d.y);
        p.cubicTo (pt (c1), pt (c2), pt (end));
    }

    void chevron (juce::Path& p, Point from, Point tip, Point to, bool endsLeaveHorizontally)
    {
        p.startNewSubPath (pt (from));
        armToTip (p, from, tip, endsLeaveHorizontally);
        armFromTip (p, tip, to, endsLeaveHorizontally);
    }

    /** A thin chevron pointing left or right whose arms meet at a right angle, so that a mitred
        stroke ends in a sharp point rather than the spike it would grow where two arms meet
        head-on. The arms leave their ends vertically and bow inwards. */
    juce::Path thinChevron (bool pointsLeft)
    {
        const double tipX = pointsLeft ? 0 : 7, endX = pointsLeft ? 6 : 1, dx = pointsLeft ? 1.3 : -1.3;
        juce::Path p;
        p.startNewSubPath ((float) endX, 15.0f);
        p.cubicTo ((float) endX, 13.69f, (float) (tipX + dx), 9.3f, (float) tipX, 8.0f);
        p.cubicTo ((float) (tipX + dx), 6.7f, (float) endX, 2.31f, (float) endX, 1.0f);
        return p;
    }

    void shaft (juce::Path& p, Point from, Point to)
    {
        p.startNewSubPath (pt (from));
        p.lineTo (pt (to));
    }

    /** An arrow along y = y0 from its tail to its tip, with a chevron head of the given length and
        half height; a second head may follow beyond the tip. */
    void horizontalArrow (juce::Path& p, double tail, double tip, double y0, double headLength, double halfHeight,
                          double secondHeadTip = 0)
    {
        const auto dir = tip > tail ? 1.0 : -1.0;
        shaft (p, { tail, y0 }, { tip, y0 });

        auto head = [&] (double at) {
            const auto back = at - dir * headLength;
            chevron (p, { back, y0 - halfHeight }, { at, y0 }, { back, y0 + halfHeight }, false);
        };
        head (tip);
        if (secondHeadTip != 0)
            head (secondHeadTip);
    }

    juce::Path mirroredX (const juce::Path& p, double axisSum)
    {
        auto m = p;
        m.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated ((float) axisSum, 0.0f));
        return m;
    }

    //==============================================================================================

    /** A stroked icon: its curves as drawn; its bounds (curves with their control points) must be
        the stated extent. */
    IconDesign strokedIcon (const char* name, int index, const char* description, juce::Rectangle<float> extent,
                            juce::Rectangle<float> box, const juce::Path& path)
    {
        auto stored = snapped (path);
        const auto b = stored.getBounds();
        if (b.getPosition().getDistanceFrom (extent.getPosition()) > 0.02f
            || b.getBottomRight().getDistanceFrom (extent.getBottomRight()) > 0.02f)
            throw std::runtime_error (std::string (name) + ": bounds " + b.toString().toStdString()
                                      + " are not the design extent " + extent.toString().toStdString());
        return { name, index, description, true, extent, box, stored };
    }

    // Flattening tolerance of the filled icons: a thousandth of their size keeps every facet far
    // below a pixel even at twice the size they are drawn at.
    double toleranceFor (juce::Rectangle<float> extent)
    {
        return juce::jmax (extent.getWidth(), extent.getHeight()) / 1500.0;
    }

    /** A filled icon: drawn near its extent, then set onto it exactly. The correction may not
        distort it by more than a few per cent. */
    IconDesign filledIcon (const char* name, int index, const char* description, juce::Rectangle<float> extent,
                           juce::Rectangle<float> box, const Shape& shape)
    {
        const auto b = bounds (shape);
        const auto e = extent.toDouble();
        const auto sx = e.getWidth() / b.getWidth(), sy = e.getHeight() / b.getHeight();
        if (std::abs (sx / sy - 1.0) > 0.04)
            throw std::runtime_error (std::string (name) + ": drawn at " + b.toString().toStdString()
                                      + ", too far from the design extent " + extent.toString().toStdString());

        const auto onto = juce::AffineTransform::translation ((float) -b.getX(), (float) -b.getY())
                              .scaled ((float) sx, (float) sy)
                              .translated (extent.getX(), extent.getY());
        return { name, index, description, false, extent, box, toPath (transformed (shape, onto), toleranceFor (extent)) };
    }

    const auto curved = PathStrokeType::curved;
    const auto roundEnds = PathStrokeType::rounded;
    const auto butt = PathStrokeType::butt;

    //==============================================================================================
    // The filled icons.

    /** A question mark from its hook, stem and dot, with a small digit at its lower right. */
    Shape questionMark (int digit, double tol)
    {
        Shape s;

        juce::Path hook;
        hook.addCentredArc (9.0f, 6.9f, 3.05f, 3.05f, 0.0f, (float) degrees (-80), (float) degrees (120), true);
        const Point bend { 9.0 + 3.05 * std::sin (degrees (120)), 6.9 - 3.05 * std::cos (degrees (120)) };
        const Point heading { std::cos (degrees (120)), std::sin (degrees (120)) };
        hook.cubicTo (pt (bend + heading * 1.2), { 9.0f, 10.2f }, { 9.0f, 11.3f });
        hook.lineTo (9.0f, 12.5f);
        add (s, stroked (hook, 1.7, curved, roundEnds, tol));

        add (s, { circle ({ 9.0, 16.9 }, 1.1, tol) });

        juce::Path small;
        if (digit == 1)
        {
            small.startNewSubPath (14.7f, 13.3f);
            small.lineTo (16.0f, 12.5f);
            small.lineTo (16.0f, 17.4f);
        }
        else
        {
            small.addCentredArc (16.0f, 14.1f, 1.45f, 1.45f, 0.0f, (float) degrees (-75), (float) degrees (100), true);
            small.lineTo (14.6f, 17.4f);
            small.lineTo (17.7f, 17.4f);
        }
        add (s, stroked (small, 1.2, curved, roundEnds, tol));
        return s;
    }

    Shape dieFace (double tol)
    {
        Shape s;
        add (s, { roundedRectangle ({ 0, 0, 14, 14 }, 2.6, tol) });
        cut (s, { roundedRectangle ({ 1.4, 1.4, 11.2, 11.2 }, 1.3, tol) });
        for (auto c : { Point (4.25, 4.25), Point (9.75, 4.25), Point (7, 7), Point (4.25, 9.75), Point (9.75, 9.75) })
            add (s, { circle (c, 1.2, tol) });
        return s;
    }

    Shape threeDots (double tol)
    {
        Shape s;
        for (double y : { 1.0, 6.0, 11.0 })
            add (s, { circle ({ 1.0, y }, 1.0, tol) });
        return s;
    }

    /** A pencil lying along the x axis with its point at the origin, turned to rise to the right:
        the point, the body and the cap, parted by thin gaps. */
    Shape pencil (double tol)
    {
        Shape s;
        add (s, { polygon ({ { 0, 0 }, { 3.4, -1.8 }, { 3.4, 1.8 } }) });
        add (s, { polygon ({ { 4.15, -1.8 }, { 14.9, -1.8 }, { 14.9, 1.8 }, { 4.15, 1.8 } }) });
        add (s, { roundedRectangle ({ 15.65, -1.8, 3.0, 3.6 }, 0.9, tol) });
        return transformed (s, juce::AffineTransform::rotation ((float) degrees (-42)));
    }

    Shape smallCross (double tol)
    {
        constexpr double r = 0.85, e = 10.2;
        Shape s;
        add (s, { stadium ({ r, r }, { e - r, e - r }, r, tol) });
        add (s, { stadium ({ e - r, r }, { r, e - r }, r, tol) });
        return s;
    }

    Shape padlock (double tol)
    {
        Shape s;
        juce::Path shackle;
        shackle.startNewSubPath (3.2f, 7.6f);
        shackle.lineTo (3.2f, 4.6f);
        shackle.addCentredArc (7.0f, 4.6f, 3.8f, 3.8f, 0.0f, (float) degrees (-90), (float) degrees (90), false);
        shackle.lineTo (10.8f, 7.6f);
        add (s, stroked (shackle, 1.6, curved, butt, tol));

        add (s, { roundedRectangle ({ 0, 7, 14, 9 }, 2.0, tol) });
        cut (s, { roundedRectangle ({ 1.5, 8.5, 11, 6 }, 0.8, tol) });
        add (s, { circle ({ 7.0, 11.0 }, 1.15, tol) });
        add (s, { polygon ({ { 6.45, 11.0 }, { 7.55, 11.0 }, { 7.75, 13.5 }, { 6.25, 13.5 } }) });
        return s;
    }

    /** The classic heart curve, widened a little, traced as a ring. */
    Shape heart (double tol)
    {
        juce::Path line;
        constexpr int samples = 200;
        for (int i = 0; i < samples; ++i)
        {
            const auto t = 2.0 * pi * i / samples;
            const auto x = 16.0 * std::pow (std::sin (t), 3.0) * 1.07;
            const auto y = -(13.0 * std::cos (t) - 5.0 * std::cos (2 * t) - 2.0 * std::cos (3 * t) - std::cos (4 * t));
            if (i == 0)
                line.startNewSubPath ((float) x, (float) y);
            else
                line.lineTo ((float) x, (float) y);
        }
        line.closeSubPath();

        Shape s;
        add (s, stroked (line, 2.6, curved, roundEnds, tol));
        return s;
    }

    /** An arrow that turns anticlockwise: its head at the top left points left, its line runs
        right along the top, round the right side and back along the bottom. */
    Shape undoArrow (double tol)
    {
        Shape s;
        add (s, { polygon ({ { 0.0, 4.6 }, { 5.4, 0.0 }, { 5.4, 9.2 } }) });

        juce::Path line;
        line.startNewSubPath (5.0f, 4.6f);
        line.lineTo (12.65f, 4.6f);
        line.addCentredArc (12.65f, 9.3f, 4.7f, 4.7f, 0.0f, 0.0f, (float) pi, false);
        line.lineTo (8.2f, 14.0f);
        add (s, stroked (line, 1.7, curved, roundEnds, tol));
        return s;
    }

    /** The eye: a filled almond holding an empty ring, the pupil inside it with a small highlight
        cut out at its upper left. */
    Shape eye (Point origin, double tol)
    {
        constexpr double w = 13.5, h = 10.5;
        const auto mid = origin + Point (w / 2, h / 2);

        Contour almond;
        constexpr int samples = 160;
        for (int i = 0; i <= samples; ++i)
        {
            const auto x = w * i / samples;
            const auto rise = h / 2 * std::pow (std::sin (pi * x / w), 0.9);
            almond.points.push_back ({ origin.x + x, mid.y - rise });
        }
        for (int i = samples - 1; i > 0; --i)
        {
            const auto x = w * i / samples;
            const auto rise = h / 2 * std::pow (std::sin (pi * x / w), 0.9);
            almond.points.push_back ({ origin.x + x, mid.y + rise });
        }

        Shape s;
        add (s, { almond });
        cut (s, { circle (mid, 3.65, tol) });
        add (s, { circle (mid, 2.35, tol) });
        cut (s, { circle (mid + Point (-0.85, -0.85), 0.75, tol) });
        return s;
    }

    /** The eye crossed out: a rounded bar from the top left to the bottom right, with a gap cut
        along each of its sides. */
    Shape crossedEye (double tol)
    {
        constexpr double w = 15, h = 12, r = 0.75;
        const Point a { r, r }, b { w - r, h - r };
        const auto along = (b - a) / (b - a).getDistanceFromOrigin();
        const Point across { -along.y, along.x };
        const auto centre = (a + b) / 2.0;
        constexpr double gapEdge = r + 0.9;

        const auto whole = eye ({ 0.75, 0.75 }, tol);
        Shape s;
        add (s, clippedToHalfPlane (whole, centre + across * gapEdge, across));
        add (s, clippedToHalfPlane (whole, centre - across * gapEdge, across * -1.0));
        add (s, { stadium (a, b, r, tol) });
        return s;
    }

    /** Two arrows chasing each other round a loop: the upper runs right with its tail bending down
        at the left, the lower is the upper turned half round. */
    Shape arrowLoop (double tol)
    {
        juce::Path upper;
        upper.startNewSubPath (0.75f, 8.5f);
        upper.lineTo (0.75f, 6.5f);
        upper.cubicTo (0.75f, 4.84f, 2.09f, 3.5f, 3.75f, 3.5f);
        upper.lineTo (15.25f, 3.5f);
        upper.startNewSubPath (12.5f, 0.75f);
        upper.lineTo (15.25f, 3.5f);
        upper.lineTo (12.5f, 6.25f);

        auto lower = upper;
        lower.applyTransform (juce::AffineTransform::rotation ((float) pi, 8.0f, 8.5f));

        Shape s;
        add (s, stroked (upper, 1.5, curved, roundEnds, tol));
        add (s, stroked (lower, 1.5, curved, roundEnds, tol));
        return s;
    }

    /** A four-way arrow: a cross of thin shafts with a pointed head at each end, one outline. */
    Shape fourWayArrow (double)
    {
        const double w = 0.8, h = 3.4, l = 4.0, c = 8.0, e = 16.0;
        return { polygon ({ { c, 0 }, { c + h, l }, { c + w, l }, { c + w, c - w }, { e - l, c - w }, { e - l, c - h }, { e, c }, { e - l, c + h }, { e - l, c + w }, { c + w, c + w }, { c + w, e - l }, { c + h, e - l }, { c, e }, { c - h, e - l }, { c - w, e - l }, { c - w, c + w }, { l, c + w }, { l, c + h }, { 0, c }, { l, c - h }, { l, c - w }, { c - w, c - w }, { c - w, l }, { c - h, l } }) };
    }

    /** A disc with a lower-case italic i cut out of it: a round dot over a slanted stem whose foot
        curls to the right. */
    Shape informationDisc (double tol)
    {
        Shape s;
        add (s, { ellipse ({ 462, 461.5 }, 462, 461.5, tol) });
        cut (s, { circle ({ 502, 252 }, 64, tol) });

        juce::Path stem;
        stem.startNewSubPath (470.0f, 410.0f);
        stem.lineTo (428.0f, 606.0f);
        stem.cubicTo (412.0f, 706.0f, 508.0f, 740.0f, 574.0f, 664.0f);
        cut (s, { roundEndedStroke (stem, 48, tol) });
        return s;
    }

    /** The MIDI keyboard: a frame with rounded outer corners, two black keys hanging from the top
        edge, a divider under each, and a gap in the bottom edge under each divider (even-odd). */
    juce::Path keyboard()
    {
        juce::Path p;
        p.addRoundedRectangle (0.0f, 0.0f, 14.0f, 14.0f, 1.0f);
        p.addRectangle (1.0f, 1.0f, 12.0f, 12.0f);
        p.closeSubPath();
        p.setUsingNonZeroWinding (false);
        p.addRectangle (3.0f, 1.0f, 3.0f, 8.0f);
        p.addRectangle (4.0f, 9.0f, 1.0f, 4.0f);
        p.addRectangle (8.0f, 1.0f, 3.0f, 8.0f);
        p.addRectangle (9.0f, 9.0f, 1.0f, 4.0f);
        p.addRectangle (4.0f, 13.0f, 1.0f, 1.0f);
        p.addRectangle (9.0f, 13.0f, 1.0f, 1.0f);
        p.closeSubPath();
        return p;
    }
}

std::vector<IconDesign> makeIconDesigns()
{
    std::vector<IconDesign> icons;
    auto stroke = [&] (const char* name, int index, const char* description, juce::Rectangle<float> extent,
                       juce::Rectangle<float> box, const juce::Path& path) {
        icons.push_back (strokedIcon (name, index, description, extent, box, path));
    };
    auto fill = [&] (const char* name, int index, const char* description, juce::Rectangle<float> extent,
                     juce::Rectangle<float> box, Shape (*draw) (double)) {
        icons.push_back (filledIcon (name, index, description, extent, box, draw (toleranceFor (extent))));
    };

    // Value-box chevrons.
    {
        juce::Path up, down, left, right, upDown;
        chevron (up, { 10.5, 5 }, { 5.5, 0 }, { 0.5, 5 }, true);
        chevron (down, { 10.5, 1 }, { 5.5, 6 }, { 0.5, 1 }, true);
        chevron (left, { 6, 15 }, { 0, 8 }, { 6, 1 }, false);
        chevron (right, { 1, 15 }, { 7, 8 }, { 1, 1 }, false);
        chevron (upDown, { 15, 8 }, { 10, 3 }, { 5, 8 }, true);
        chevron (upDown, { 15, 12 }, { 10, 17 }, { 5, 12 }, true);

        stroke ("upChevron", -1, "An up chevron: the step-size box's upper arrow", { 0.5f, 0, 10, 5 }, { 0, 0, 30, 5 }, up);
        stroke ("downChevron", -1, "A down chevron: the step-size box's lower arrow", { 0.5f, 1, 10, 5 }, { 0, 0, 30, 5 }, down);
        stroke ("leftChevron", -1, "A tall chevron pointing left: the all-lanes length knobs",
                { 0, 1, 6, 14 }, { 0, 0, 12, 16 }, left);
        stroke ("rightChevron", -1, "A tall chevron pointing right: the all-lanes length knobs",
                { 1, 1, 6, 14 }, { 0, 0, 12, 16 }, right);
        stroke ("thinChevronLeft", -1, "A thin chevron pointing left, its arms meeting at a right angle: the top bar's \"<\"",
                { 0, 1, 6, 14 }, { 0, 0, 6, 14 }, thinChevron (true));
        stroke ("thinChevronRight", -1, "A thin chevron pointing right: the top bar's \">\"", { 1, 1, 6, 14 },
                { 0, 0, 6, 14 }, thinChevron (false));
        stroke ("upDownChevrons", -1, "An up chevron above a down chevron: the value boxes' drag hint",
                { 5, 3, 10, 14 }, { 0, 0, 7.5f, 30 }, upDown);
    }

    // The wide menu chevron, given point for point.
    {
        juce::Path p;
        p.startNewSubPath (15.0f, 1.0f);
        p.cubicTo (13.69f, 1.0f, 8.0f, 5.2f, 8.0f, 7.0f);
        p.cubicTo (8.0f, 5.2f, 2.31f, 1.0f, 1.0f, 1.0f);
        stroke ("menuChevron", -1,
                "A wide \"V\" with concave sides: the settings toggle, the scale preset button and the menu boxes",
                { 1, 1, 14, 6 }, { 0, 0, 10, 10 }, p);
    }

    // The six play directions (also the nudge arrows: 1 is the left arrow, 0 the right arrow).
    {
        juce::Path rightArrow, pingPong, pingPongFast;
        horizontalArrow (rightArrow, 1, 21, 9, 8.3, 8);
        horizontalArrow (pingPong, 5.5, 18.5, 6, 5.5, 5);
        horizontalArrow (pingPong, 14.5, 1.5, 14, 5.5, 5);
        horizontalArrow (pingPongFast, 7, 20.2, 6, 5.5, 5, 23.2);
        horizontalArrow (pingPongFast, 17, 3.8, 14, 5.5, 5, 0.8);

        stroke ("directionIcons", 0, "Forward: an arrow pointing right", { 1, 1, 20, 16 }, { 0, 0, 20, 16 }, rightArrow);
        stroke ("directionIcons", 1, "Backward: an arrow pointing left", { 0, 1, 20, 16 }, { 0, 0, 20, 16 },
                mirroredX (rightArrow, 21));
        stroke ("directionIcons", 2, "Forward and back: a right arrow above a left arrow", { 1.5f, 1, 17, 18 },
                { 0, 0, 20, 16 }, pingPong);
        stroke ("directionIcons", 3, "Forward and back, with a second head beyond each tip", { 0.8f, 1, 22.4f, 18 },
                { 0, 0, 20, 16 }, pingPongFast);
    }
    fill ("directionIcons", 4, "Random: a question mark with a small 1", { 5, 3, 11.6f, 15 }, { 0, 0, 20, 16 },
          [] (double tol) { return questionMark (1, tol); });
    fill ("directionIcons", 5, "Random, second kind: a question mark with a small 2", { 5, 3, 13.3f, 15 }, { 0, 0, 20, 16 },
          [] (double tol) { return questionMark (2, tol); });

    // Icon buttons.
    fill ("dieFace", -1, "A die showing five: the lane's randomise button", { 0, 0, 14, 14 }, { 0, 0, 13, 13 }, dieFace);
    fill ("threeDots", -1, "Three dots in a column: the menu buttons", { 0, 0, 2, 12 }, { 0, 0, 2.7f, 12.6f }, threeDots);
    fill ("pencil", -1, "A slanted pencil: the scale edit button", { 0, 0, 16.6f, 15.5f }, { 0, 0, 14.4f, 14.4f }, pencil);
    fill ("smallCross", -1, "A diagonal cross with round ends: the lane menu's close button", { 0, 0, 10.2f, 10.2f },
          { 0, 0, 12, 12 }, smallCross);
    fill ("padlock", -1, "A padlock: the step-lock button", { 0, 0, 14, 16 }, { 0, 0, 14, 16 }, padlock);
    fill ("heart", -1, "A heart traced as a ring: the top bar's heart button", { 0, 0, 36, 31 }, { 0, 0, 32, 19 }, heart);
    fill ("undoArrow", -1, "An arrow turning anticlockwise, head at the left: undo", { 0, 0, 18.2f, 14.9f },
          { 0, 0, 20, 20 }, undoArrow);
    fill ("redoArrow", -1, "The undo arrow mirrored, turning clockwise with its head at the right: redo",
          { 0, 0, 18.2f, 14.9f }, { 0, 0, 20, 20 }, [] (double tol) {
              return transformed (undoArrow (tol), juce::AffineTransform::scale (-1.0f, 1.0f));
          });

    // Text-and-icon buttons.
    fill ("openEye", -1, "An open eye: a section's lane toggle when shown", { 0, 0, 13.5f, 10.5f }, { 0, 0, 13, 14 },
          [] (double tol) { return eye ({ 0, 0 }, tol); });
    fill ("crossedEye", -1, "The eye crossed out: a section's lane toggle when hidden", { 0, 0, 15, 12 },
          { 0, 0, 13, 14 }, crossedEye);
    fill ("arrowLoop", -1, "Two arrows in a loop: the pattern panel's generate button", { 0, 0, 16, 17 },
          { 0, 0, 15, 15 }, arrowLoop);
    icons.push_back ({ "keyboard", -1, "A piano keyboard in a frame: the MIDI pattern-select toggle (even-odd)", false, { 0, 0, 14, 14 }, { 0, 0, 14, 14 }, snapped (keyboard()) });
    fill ("fourWayArrow", -1, "A four-way arrow: the pattern panel's MIDI file drag item", { 0, 0, 16, 16 },
          { 0, 0, 16, 16 }, fourWayArrow);

    // Labels.
    fill ("informationDisc", -1, "A disc with an italic i cut out: the tooltip line's information sign",
          { 0, 0, 924, 923 }, { 0, 0, 16, 16 }, informationDisc);

    return icons;
}
