#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A few tools for drawing filled icons as closed polygons.

    A filled icon is drawn with the non-zero rule, so its look is decided by the direction of its
    contours: a contour that runs clockwise on screen adds ink, one that runs anticlockwise takes it
    away again. Shapes are built by adding pieces (each turned to run clockwise) and cutting pieces
    (each turned to run anticlockwise) out of ink that lies exactly one layer deep; a cut never
    crosses other cuts or the edge of the ink it is cut from.

    Curves are flattened into short straight edges finely enough that no facet shows at any size an
    icon is drawn at, so that the bounds of a stored icon (which decide how it is fitted into its
    box) are the bounds of its ink, not of control points outside it. */
namespace OutlineKit
{
    using Point = juce::Point<double>;

    struct Contour
    {
        std::vector<Point> points; // closed: the last point joins the first
    };

    using Shape = std::vector<Contour>;

    /** The enclosed area, positive for a contour that runs clockwise on screen (y downwards). */
    double signedArea (const Contour&);
    double signedArea (const Shape&);

    Shape reversed (Shape);

    /** The shape turned as a whole, so that its total area has the given sign. */
    Shape facing (Shape, bool clockwise);

    /** Adds a piece of ink, or cuts a hole into ink one layer deep. */
    void add (Shape& target, Shape piece);
    void cut (Shape& target, Shape piece);

    /** The closed sub-paths of a path, flattened to the tolerance. */
    Shape flattened (const juce::Path&, double tolerance);

    /** The outline of a stroke along a centre line, as JUCE's stroker makes it, flattened. */
    Shape stroked (const juce::Path& centreLine, double thickness, juce::PathStrokeType::JointStyle,
                   juce::PathStrokeType::EndCapStyle, double tolerance);

    /** The outline of a stroke with round ends along a centre line, as one simple contour: safe to
        cut with, where a stroker's outline may hold small loops on the inside of a bend. Throws when
        the line bends more tightly than the stroke is wide. */
    Contour roundEndedStroke (const juce::Path& centreLine, double halfWidth, double tolerance);

    Contour circle (Point centre, double radius, double tolerance);
    Contour ellipse (Point centre, double radiusX, double radiusY, double tolerance);
    Contour roundedRectangle (juce::Rectangle<double>, double cornerSize, double tolerance);
    /** A bar from a to b with half-round ends, halfWidth on each side of the line. */
    Contour stadium (Point a, Point b, double halfWidth, double tolerance);
    Contour polygon (std::initializer_list<Point>);

    /** What lies on the side of the line through `onLine` that `inward` points to; the winding of
        every point kept is unchanged. */
    Shape clippedToHalfPlane (const Shape&, Point onLine, Point inward);

    Shape transformed (Shape, const juce::AffineTransform&);
    juce::Rectangle<double> bounds (const Shape&);

    /** The shape as a path with the non-zero rule: each contour thinned to the points that keep it
        within the tolerance of its true course (Ramer-Douglas-Peucker), coordinates snapped to
        1/1024 unit so that the stored bytes do not carry rounding noise. */
    juce::Path toPath (const Shape&, double tolerance);

    /** A path (of curves, for stroking) with its coordinates snapped as toPath does. */
    juce::Path snapped (const juce::Path&);
}
