#pragma once
// Readable output of the drawing context's small types in test failures, and the calls of one kind
// that a recording context received.
#include <ostream>
#include <string>
#include <vector>

#include "data/host/draw_context.h"

inline void PrintTo(const DrawRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const DrawPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const DrawSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }

// The calls of one kind ("line", "fill", "text" ...) that the context received, in order.
inline std::vector<RecordingDrawContext::Call> Ops(const RecordingDrawContext& dc, const std::string& op) {
    std::vector<RecordingDrawContext::Call> out;
    for (const auto& c : dc.calls)
        if (c.op == op) out.push_back(c);
    return out;
}
