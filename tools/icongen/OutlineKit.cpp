/*
 * Builds filled icons as closed polygons: primitives (arcs, circles, ellipses, rounded rectangles,
 * stadiums, round-ended strokes) and flattened juce::Path outlines become Contours of points, and
 * a Shape is a list of them. add and cut orient each piece by its total signed area, clockwise for
 * ink and anticlockwise for holes, so the non-zero rule alone decides the look and no boolean
 * geometry is needed. A shape is typically assembled with add and cut, optionally clipped or
 * transformed, and finally handed to toPath, which thins every contour, snaps its coordinates and
 * writes it as closed line sub-paths. No state is shared between calls: every function works on
 * the values it is given.
 */
#include "OutlineKit.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace OutlineKit
{
    namespace
    {
        // Enough straight edges that a circle of this radius strays from its true curve by no more
        // than the tolerance.
        int edgesForArc (double radius, double sweep, double tolerance)
        {
            // At or below the tolerance the acos argument would be zero or below (NaN once the
            // radius is under half the tolerance), so a tiny arc gets the minimum of four edges.
            if (radius <= tolerance)
                return 4;
            // A chord spanning an angle s sags r(1 - cos(s/2)) below its arc; setting that to the
            // tolerance gives this step. For r = 10 and tolerance 0.01 the step is about 0.0894
            // rad, so a full turn needs ceil(70.25) = 71 edges.
            const auto step = 2.0 * std::acos (1.0 - tolerance / radius);
            // The absolute sweep lets arcs that run backwards, as the stroke caps do, count their
            // edges too.
            return juce::jmax (4, (int) std::ceil (std::abs (sweep) / step));
        }

        double snap (double v)
        {
            // Rounds to the nearest 1/1024: 0.3 becomes 307/1024 = 0.2998046875.
            return std::round (v * 1024.0) / 1024.0;
        }

        double distanceToSegment (Point p, Point a, Point b)
        {
            const auto ab = b - a;
            const auto lengthSquared = ab.getDotProduct (ab);
            // A zero-length segment has no direction, so the distance is the distance to its
            // single point.
            if (lengthSquared <= 0)
                return p.getDistanceFrom (a);
            // The projection is clamped to the segment, so a point beyond either end measures to
            // the nearer endpoint.
            const auto t = juce::jlimit (0.0, 1.0, (p - a).getDotProduct (ab) / lengthSquared);
            return p.getDistanceFrom (a + ab * t);
        }

        // Keeps points[first] and points[last] and, between them, the points that the line from
        // one to the other would stray from by more than the tolerance.
        void thin (const std::vector<Point>& points, size_t first, size_t last, double tolerance, std::vector<bool>& keep)
        {
            // With no point strictly between first and last there is nothing to decide.
            if (last <= first + 1)
                return;

            size_t farthest = first;
            double distance = -1;
            for (auto i = first + 1; i < last; ++i)
            {
                const auto d = distanceToSegment (points[i], points[first], points[last]);
                if (d > distance)
                {
                    distance = d;
                    farthest = i;
                }
            }

            // When even the farthest interior point is within the tolerance, every point between
            // first and last stays unmarked and is dropped.
            if (distance <= tolerance)
                return;

            keep[farthest] = true;
            thin (points, first, farthest, tolerance, keep);
            thin (points, farthest, last, tolerance, keep);
        }

        std::vector<Point> thinned (const std::vector<Point>& points, double tolerance)
        {
            // A triangle or less cannot lose a point and still enclose anything.
            if (points.size() < 4)
                return points;

            // A closed contour: split it at the point farthest from its first one.
            size_t opposite = 0;
            // Ties keep the earliest point; points[0] itself starts as the candidate at distance
            // zero.
            for (size_t i = 1; i < points.size(); ++i)
                if (points[i].getDistanceFrom (points[0]) > points[opposite].getDistanceFrom (points[0]))
                    opposite = i;

            auto ring = points;
            // The start is appended so the second half can close back onto it; the copy is left
            // out when the result is gathered below.
            ring.push_back (points[0]);
            std::vector<bool> keep (ring.size(), false);
            keep[0] = keep[opposite] = keep.back() = true;
            thin (ring, 0, opposite, tolerance, keep);
            thin (ring, opposite, ring.size() - 1, tolerance, keep);

            std::vector<Point> result;
            for (size_t i = 0; i + 1 < ring.size(); ++i)
                if (keep[i])
                    result.push_back (ring[i]);
            return result;
        }

        // Points on an arc from one angle to another (radians, 0 pointing up, growing clockwise on
        // screen), both ends included.
        void appendArc (std::vector<Point>& points, Point centre, double rx, double ry, double from, double to,
                        double tolerance)
        {
            const auto edges = edgesForArc (juce::jmax (rx, ry), to - from, tolerance);
            for (int i = 0; i <= edges; ++i)
            {
                const auto a = from + (to - from) * i / edges;
                points.push_back ({ centre.x + rx * std::sin (a), centre.y - ry * std::cos (a) });
            }
        }
    }

    double signedArea (const Contour& c)
    {
        // Shoelace sum. The square (0,0),(1,0),(1,1),(0,1) gives 0 + 1 + 1 + 0 = 2, area 1,
        // positive, and with y downwards it runs right, down, left, up: clockwise. An empty
        // contour has area 0.
        double twice = 0;
        const auto n = c.points.size();
        for (size_t i = 0; i < n; ++i)
        {
            const auto& p = c.points[i];
            const auto& q = c.points[(i + 1) % n];
            twice += p.x * q.y - q.x * p.y;
        }
        return twice / 2.0;
    }

    double signedArea (const Shape& s)
    {
        double area = 0;
        for (auto& c : s)
            area += signedArea (c);
        return area;
    }

    Shape reversed (Shape s)
    {
        for (auto& c : s)
            std::reverse (c.points.begin(), c.points.end());
        return s;
    }

    Shape facing (Shape s, bool clockwise)
    {
        // The whole shape is judged by its total area and flipped as a unit, so a hole inside a
        // piece keeps running against its outer contour. A shape of zero area counts as
        // anticlockwise.
        return (signedArea (s) > 0) == clockwise ? s : reversed (std::move (s));
    }

    void add (Shape& target, Shape piece)
    {
        // Contours are only appended; overlapping added pieces simply wind deeper, which the
        // non-zero rule still fills.
        for (auto& c : facing (std::move (piece), true))
            target.push_back (std::move (c));
    }

    void cut (Shape& target, Shape piece)
    {
        for (auto& c : facing (std::move (piece), false))
            target.push_back (std::move (c));
    }

    Shape flattened (const juce::Path& path, double tolerance)
    {
        Shape shape;
        juce::PathFlatteningIterator it (path, {}, (float) tolerance);
        Contour current;

        // Sub-paths of fewer than three points enclose nothing and are discarded.
        auto finish = [&] {
            if (current.points.size() >= 3)
                shape.push_back (std::move (current));
            current = {};
        };

        while (it.next())
        {
            if (current.points.empty())
                current.points.push_back ({ it.x1, it.y1 });

            const Point end { it.x2, it.y2 };
            // Ends closer than 5% of the tolerance to the last kept point are skipped: at
            // tolerance 0.01 that is 0.0005.
            if (current.points.back().getDistanceFrom (end) > tolerance * 0.05)
                current.points.push_back (end);

            if (it.closesSubPath || it.isLastInSubpath())
            {
                // A Contour closes implicitly, so a final point that returns to the start would be
                // a zero-length edge.
                if (current.points.size() > 1 && current.points.front().getDistanceFrom (current.points.back()) < 1.0e-9)
                    current.points.pop_back();
                finish();
            }
        }
        // Flushes points left over when the iterator ends without flagging the end of a sub-path.
        finish();
        return shape;
    }

    Shape stroked (const juce::Path& centreLine, double thickness, juce::PathStrokeType::JointStyle joint,
                   juce::PathStrokeType::EndCapStyle cap, double tolerance)
    {
        juce::Path outline;
        juce::PathStrokeType ((float) thickness, joint, cap)
            .createStrokedPath (outline, centreLine, {}, (float) (juce::Path::defaultToleranceForMeasurement / tolerance));
        return flattened (outline, tolerance);
    }

    Contour roundEndedStroke (const juce::Path& centreLine, double halfWidth, double tolerance)
    {
        std::vector<Point> line;
        // The centre line is flattened four times finer than the tolerance, and points closer than
        // an eighth of it are merged, so no edge below has zero length.
        for (juce::PathFlatteningIterator it (centreLine, {}, (float) (tolerance / 4)); it.next();)
        {
            if (line.empty())
                line.push_back ({ it.x1, it.y1 });
            if (line.back().getDistanceFrom ({ it.x2, it.y2 }) > tolerance / 8)
                line.push_back ({ it.x2, it.y2 });
        }
        // An empty path or one that flattens to a single point has no direction to offset along.
        if (line.size() < 2)
            throw std::runtime_error ("a stroke needs a line");

        // The normal at each point: at a bend, the mean of the two edges' normals, lengthened so
        // that the offset edges keep their distance from the line.
        auto normalOf = [] (Point a, Point b) {
            const auto d = (b - a) / a.getDistanceFrom (b);
            // The edge direction turned a quarter turn: travelling along (1,0) gives the normal
            // (0,1).
            return Point (-d.y, d.x);
        };
        std::vector<Point> normals;
        for (size_t i = 0; i < line.size(); ++i)
        {
            // The end points have only one edge, so both of their normals come from it and they
            // get unit length.
            const auto before = i > 0 ? normalOf (line[i - 1], line[i]) : normalOf (line[i], line[i + 1]);
            const auto after = i + 1 < line.size() ? normalOf (line[i], line[i + 1]) : before;
            const auto mean = before + after;
            const auto cosHalf = mean.getDistanceFromOrigin() / 2;
            // Two unit normals at angle θ sum to length 2cos(θ/2); normalising and dividing by
            // cos(θ/2) gives length 1/cos(θ/2). At a 90° bend that is about 1.414; the 0.5 floor
            // caps the lengthening at 2.
            normals.push_back (mean / mean.getDistanceFromOrigin() / juce::jmax (cosHalf, 0.5));
        }

        // The offset on the inside of a bend folds over once the bend is tighter than the stroke
        // is wide: refuse such a line rather than store a shape with a loop in it.
        for (size_t i = 1; i < line.size(); ++i)
            for (double side : { -1.0, 1.0 })
            {
                const auto a = line[i - 1] + normals[i - 1] * (side * halfWidth);
                const auto b = line[i] + normals[i] * (side * halfWidth);
                // If an offset edge runs against its centre edge, the offset has folded back on
                // itself at that bend.
                if ((b - a).getDotProduct (line[i] - line[i - 1]) <= 0)
                    throw std::runtime_error ("a stroke bends more tightly than it is wide");
            }

        constexpr auto pi = juce::MathConstants<double>::pi;
        // Inverts appendArc's direction (sin a, -cos a), so an arc starting at angleOf(v) begins
        // exactly along v.
        auto angleOf = [] (Point v) { return std::atan2 (v.x, -v.y); };

        Contour c;
        // The contour runs out along the offsets on one side, round the end cap, back along the
        // other side and round the start cap; sweeping each cap by -π bulges it forwards past its
        // end of the line.
        for (size_t i = 0; i < line.size(); ++i)
            c.points.push_back (line[i] + normals[i] * halfWidth);
        const auto endNormal = normals.back();
        appendArc (c.points, line.back(), halfWidth, halfWidth, angleOf (endNormal), angleOf (endNormal) - pi, tolerance);
        for (size_t i = line.size(); i-- > 0;)
            c.points.push_back (line[i] - normals[i] * halfWidth);
        const auto startNormal = normals.front() * -1.0;
        appendArc (c.points, line.front(), halfWidth, halfWidth, angleOf (startNormal), angleOf (startNormal) - pi, tolerance);
        return c;
    }

    Contour circle (Point centre, double radius, double tolerance)
    {
        return ellipse (centre, radius, radius, tolerance);
    }

    Contour ellipse (Point centre, double rx, double ry, double tolerance)
    {
        Contour c;
        appendArc (c.points, centre, rx, ry, 0.0, juce::MathConstants<double>::twoPi, tolerance);
        // Without the pop the first point would appear twice.
        c.points.pop_back(); // the full turn ends where it began
        return c;
    }

    Contour roundedRectangle (juce::Rectangle<double> r, double corner, double tolerance)
    {
        constexpr auto quarter = juce::MathConstants<double>::halfPi;
        // The corner is clamped to half the shorter side, where neighbouring arcs meet; a corner
        // of zero collapses each arc to repeated copies of its corner point.
        corner = juce::jmin (corner, r.getWidth() / 2, r.getHeight() / 2);

        Contour c;
        // The arcs start at the top edge of the top-right corner and go clockwise round; the
        // straight sides are the edges joining one arc's end to the next arc's start.
        appendArc (c.points, { r.getRight() - corner, r.getY() + corner }, corner, corner, 0, quarter, tolerance);
        appendArc (c.points, { r.getRight() - corner, r.getBottom() - corner }, corner, corner, quarter, 2 * quarter, tolerance);
        appendArc (c.points, { r.getX() + corner, r.getBottom() - corner }, corner, corner, 2 * quarter, 3 * quarter, tolerance);
        appendArc (c.points, { r.getX() + corner, r.getY() + corner }, corner, corner, 3 * quarter, 4 * quarter, tolerance);
        return c;
    }

    Contour stadium (Point a, Point b, double halfWidth, double tolerance)
    {
        // The angle of the direction from a to b in the clockwise-from-up convention of appendArc.
        const auto along = std::atan2 (b.x - a.x, -(b.y - a.y));
        constexpr auto pi = juce::MathConstants<double>::pi;

        Contour c;
        // The cap at b sweeps through the direction of travel and the cap at a through its
        // opposite; the sides are the implied edges between them. Angles only grow, so the contour
        // runs clockwise.
        appendArc (c.points, b, halfWidth, halfWidth, along - pi / 2, along + pi / 2, tolerance);
        appendArc (c.points, a, halfWidth, halfWidth, along + pi / 2, along + 3 * pi / 2, tolerance);
        return c;
    }

    Contour polygon (std::initializer_list<Point> points)
    {
        // The points are taken as given; add or cut decides their direction.
        return Contour { points };
    }

    Shape clippedToHalfPlane (const Shape& shape, Point onLine, Point inward)
    {
        // Positive on the kept side, zero on the line itself.
        auto side = [&] (Point p) { return (p - onLine).getDotProduct (inward); };

        Shape result;
        for (auto& c : shape)
        {
            Contour kept;
            const auto n = c.points.size();
            for (size_t i = 0; i < n; ++i)
            {
                const auto p = c.points[i];
                const auto q = c.points[(i + 1) % n];
                const auto sp = side (p), sq = side (q);

                // One pass of edge clipping against a single line: points on the line count as
                // kept.
                if (sp >= 0)
                    kept.points.push_back (p);
                if ((sp >= 0) != (sq >= 0))
                    kept.points.push_back (p + (q - p) * (sp / (sp - sq)));
            }

            // Clipping can leave a contour that is degenerate or lies along the line; those
            // slivers are dropped.
            if (kept.points.size() >= 3 && std::abs (signedArea (kept)) > 1.0e-12)
                result.push_back (std::move (kept));
        }
        return result;
    }

    Shape transformed (Shape s, const juce::AffineTransform& t)
    {
        for (auto& c : s)
            for (auto& p : c.points)
                p = p.transformedBy (t);
        return s;
    }

    juce::Rectangle<double> bounds (const Shape& s)
    {
        // Rectangle::getUnion skips empty rectangles, so a point at a time would never grow it.
        auto lo = Point (std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        auto hi = Point (std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest());
        for (auto& c : s)
            for (auto& p : c.points)
            {
                lo = { juce::jmin (lo.x, p.x), juce::jmin (lo.y, p.y) };
                hi = { juce::jmax (hi.x, p.x), juce::jmax (hi.y, p.y) };
            }
        // An empty shape leaves lo above hi and yields an empty rectangle.
        return lo.x <= hi.x ? juce::Rectangle<double> (lo, hi) : juce::Rectangle<double>();
    }

    juce::Path toPath (const Shape& s, double tolerance)
    {
        juce::Path path;
        // The add/cut scheme only works under the non-zero rule.
        path.setUsingNonZeroWinding (true);
        for (auto& c : s)
        {
            std::vector<Point> points;
            for (auto& p : thinned (c.points, tolerance))
            {
                // Snapping can make neighbouring thinned points equal, so only changes of position
                // are kept.
                const Point q { snap (p.x), snap (p.y) };
                if (points.empty() || points.back() != q)
                    points.push_back (q);
            }
            // closeSubPath draws the closing edge itself, so a final point equal to the first is
            // redundant.
            while (points.size() > 1 && points.front() == points.back())
                points.pop_back();
            // Contours that collapse below three points under thinning and snapping are left out
            // of the path.
            if (points.size() < 3)
                continue;

            path.startNewSubPath ((float) points[0].x, (float) points[0].y);
            for (size_t i = 1; i < points.size(); ++i)
                path.lineTo ((float) points[i].x, (float) points[i].y);
            path.closeSubPath();
        }
        return path;
    }

    juce::Path snapped (const juce::Path& source)
    {
        juce::Path path;
        // Only coordinates are rounded: curve types and the winding rule pass through unchanged.
        path.setUsingNonZeroWinding (source.isUsingNonZeroWinding());
        auto s = [] (float v) { return (float) snap (v); };

        for (juce::Path::Iterator it (source); it.next();)
        {
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: path.startNewSubPath (s (it.x1), s (it.y1)); break;
                case juce::Path::Iterator::lineTo: path.lineTo (s (it.x1), s (it.y1)); break;
                case juce::Path::Iterator::quadraticTo: path.quadraticTo (s (it.x1), s (it.y1), s (it.x2), s (it.y2)); break;
                case juce::Path::Iterator::cubicTo:
                    path.cubicTo (s (it.x1), s (it.y1), s (it.x2), s (it.y2), s (it.x3), s (it.y3));
                    break;
                case juce::Path::Iterator::closePath: path.closeSubPath(); break;
            }
        }
        return path;
    }
}
