#pragma once
// Readable output of the drawing context's small types in test failures.
#include <ostream>

#include "data/draw_context.h"

inline void PrintTo(const DrawRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const DrawPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const DrawSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
