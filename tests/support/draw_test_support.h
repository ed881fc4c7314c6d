#pragma once
// Readable output of the drawing context's small types in test failures, and the calls of one kind
// that a recording context received.
#include <cstdio>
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

// The calls, one line each, as a golden file keeps them: the operation, its rectangle (or line
// ends), then what the operation uses: the pen, the brush, the colour, the font (face, height,
// weight) and the text (Shift-JIS bytes as drawn) with its options.
inline std::string DescribeCalls(const std::vector<RecordingDrawContext::Call>& calls) {
    std::string out;
    char buffer[160];
    for (const auto& c : calls) {
        std::snprintf(buffer, sizeof buffer, "%s %d,%d,%d,%d", c.op.c_str(), c.rect.left, c.rect.top, c.rect.right,
                      c.rect.bottom);
        out += buffer;
        if (c.op == "pen") {
            std::snprintf(buffer, sizeof buffer, " style=%d width=%d colour=%06X", c.pen.style, c.pen.width,
                          unsigned(c.pen.color));
            out += buffer;
        } else if (c.op == "brush") {
            std::snprintf(buffer, sizeof buffer, " style=%d colour=%06X", c.brush.style, unsigned(c.brush.color));
            out += buffer;
        } else if (c.op == "fill") {
            std::snprintf(buffer, sizeof buffer, " colour=%06X", unsigned(c.color));
            out += buffer;
        }
        if (c.op == "font" || c.op == "text" || c.op == "drawtext") {
            std::snprintf(buffer, sizeof buffer, " font=%d/%d options=%u ", int(c.font.lfHeight), int(c.font.lfWeight),
                          c.options);
            out += buffer;
            out += c.font.lfFaceName;
            out += " [" + c.text + "]";
        }
        out += "\n";
    }
    return out;
}
