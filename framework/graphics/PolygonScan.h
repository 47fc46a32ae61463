// Scan conversion of (possibly concave) polygons into spans, sampling pixel centres.
#pragma once

#include <vector>

#include "graphics/Rect.h"

namespace Vexa {

constexpr int kMaxPolygonSpans = 8192;

// Vertices are translated by (tx, ty); spans are cut to clip; at most maxSpans are produced.
std::vector<Span> ScanConvertPolygon(const Point* points, int count, float tx, float ty,
                                     const Rect& clip, int maxSpans = kMaxPolygonSpans);

}  // namespace Vexa
