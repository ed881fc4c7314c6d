#pragma once
// A printer for the print tests: pages of a paper at a fixed resolution with fixed unprintable
// margins, every page's drawing recorded; installed as the application's printer for the life of
// the object.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "models/print/printer.h"
#include "tests/support/test_support.h"

namespace print_test {

struct PrinterLog {
    std::vector<DevModeRec> modes;                                // one per device context made
    std::vector<std::vector<RecordingDrawContext::Call>> pages;   // the drawing of each page ended
    std::vector<std::string> documents;                            // names of the documents begun
    int ended = 0;
    int aborted = 0;
};

class RecordingPrinterDC : public IPrinterDC {
public:
    RecordingPrinterDC(const DeviceCaps& caps, PrinterLog& log) : dc_(caps), log_(log) {}
    IDrawContext& DC() override { return dc_; }
    bool StartDoc(const std::string& name) override {
        log_.documents.push_back(name);
        return true;
    }
    bool StartPage() override {
        dc_.calls.clear();
        return true;
    }
    bool EndPage() override {
        log_.pages.push_back(dc_.calls);
        dc_.calls.clear();
        return true;
    }
    bool EndDoc() override {
        ++log_.ended;
        return true;
    }
    void AbortDoc() override {
        ++log_.aborted;
        log_.pages.clear();
    }
    RecordingDrawContext& Recording() { return dc_; }

private:
    RecordingDrawContext dc_;
    PrinterLog& log_;
};

class RecordingPrinter : public IPrinterProvider {
public:
    explicit RecordingPrinter(int dpi = 300, int offsetMm = 5) : dpi_(dpi), offsetMm_(offsetMm) {
        before_ = SetPrinterProvider(this);
    }
    ~RecordingPrinter() override { SetPrinterProvider(before_); }
    bool HasPrinter() override { return true; }
    std::string PrinterName() override { return "recording"; }
    std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec& mode) override {
        log.modes.push_back(mode);
        return std::make_unique<RecordingPrinterDC>(Caps(mode), log);
    }
    DeviceCaps Caps(const DevModeRec& mode) const {
        int widthMm = 0, lengthMm = 0;
        DevModePaperMm(mode, widthMm, lengthMm);
        DeviceCaps caps;
        caps.logPixelsX = caps.logPixelsY = dpi_;
        caps.physicalWidth = int(widthMm * dpi_ / 25.4);
        caps.physicalHeight = int(lengthMm * dpi_ / 25.4);
        caps.physicalOffsetX = caps.physicalOffsetY = int(offsetMm_ * dpi_ / 25.4);
        caps.horzRes = caps.physicalWidth - 2 * caps.physicalOffsetX;
        caps.vertRes = caps.physicalHeight - 2 * caps.physicalOffsetY;
        caps.horzSizeMm = widthMm - 2 * offsetMm_;
        caps.vertSizeMm = lengthMm - 2 * offsetMm_;
        return caps;
    }

    PrinterLog log;

private:
    int dpi_;
    int offsetMm_;
    IPrinterProvider* before_ = nullptr;
};

// A job host that asks to stop once it has been pumped a number of times.
class StoppingHost : public IPrintJobHost {
public:
    explicit StoppingHost(int pumpsBeforeStop) : left_(pumpsBeforeStop) {}
    void BeginJob() override { ++begun; }
    void EndJob() override { ++ended; }
    void Pump() override {
        if (left_ > 0) --left_;
    }
    bool StopRequested() override { return left_ == 0; }
    int begun = 0, ended = 0;

private:
    int left_;
};

// The texts drawn on a page (Shift-JIS), in order.
inline std::vector<std::string> PageTexts(const std::vector<RecordingDrawContext::Call>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls)
        if (call.op == "text") texts.push_back(call.text);
    return texts;
}

// One drawing call as a line: the operation, its rectangle, and the pen, brush, colour, font and
// text it drew with (the text in UTF-8).
inline std::string CallLine(const RecordingDrawContext::Call& call) {
    char line[256];
    std::snprintf(line, sizeof line, "%s %d,%d,%d,%d pen %d/%d/%06X brush %d/%06X colour %06X",
                  call.op.c_str(), call.rect.left, call.rect.top, call.rect.right, call.rect.bottom, call.pen.style,
                  call.pen.width, unsigned(call.pen.color), call.brush.style, unsigned(call.brush.color),
                  unsigned(call.color));
    std::string text = line;
    if (call.op == "arc" || call.op == "text")
        text += " second " + std::to_string(call.second.left) + "," + std::to_string(call.second.top) + "," +
                std::to_string(call.second.right) + "," + std::to_string(call.second.bottom);
    if (call.op == "text" || call.op == "drawtext") text += " options " + std::to_string(call.options);
    if (call.op == "font" || call.op == "text" || call.op == "drawtext") {
        const char* face = call.font.lfFaceName;
        text += " font " + Utf8(std::string(face, strnlen(face, sizeof call.font.lfFaceName))) + " " +
                std::to_string(call.font.lfHeight) + "/" + std::to_string(call.font.lfWeight);
    }
    if (!call.text.empty()) text += " \"" + Utf8(call.text) + "\"";
    return text + "\n";
}

// Every drawing call of a page, one a line.
inline std::string PageCalls(const std::vector<RecordingDrawContext::Call>& calls) {
    std::string text;
    for (const auto& call : calls) text += CallLine(call);
    return text;
}

}  // namespace print_test
