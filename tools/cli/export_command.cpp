#include "tools/cli/export_command.h"

#include <cstdio>

#include "tools/cli/cli_common.h"
#include "tools/cli/print_command.h"
#include "tools/cli/school_folder.h"
#include "tools/cli/view_command.h"
#include "models/display/display_views.h"
#include "models/print/layout_fields.h"
#include "models/print/timetable_text.h"

int RunExportCommand(int argc, char** argv) {
    if (cli::AsksForHelp(argc, argv)) return cli::ViewCommandHelp("export");
    cli::ViewArguments args;
    if (!cli::ParseViewArguments(argc, argv, "export", "--out", true, args)) {
        std::fputs(kViewCommandsUsage, stderr);
        return cli::kExitUsage;
    }
    if (!cli::OutputOutsideDataFolder(args) || !cli::LoadView(args)) return cli::kExitFailed;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    std::vector<LayoutFieldIssue> refused;
    const std::string file = LoadDisplayLayout(args.screen, layout, format, nullptr, &refused);
    // A value of the view's file out of its range is told, and nothing is written.
    if (!refused.empty()) {
        (void)CheckPrintLayout(layout, format, args.week, false, refused, file + ".DAT");
        return cli::kExitFailed;
    }
    const fs::path out = args.output;
    int result;
    if (args.format == "text") {
        // Filing writes nothing while writing is off; the export of a file asked for by name is
        // no write into the data folder.
        const int update = g_settings.g_updateSetting;
        g_settings.g_updateSetting = 0;
        // The tables' page maxima rest on the format alone; a grid's need the printer's measures,
        // which a filing without a printer does not have, so only the one-grid rule holds there.
        PageBounds maxima;
        const bool table = LayoutFamilyOf(args.screen) != FAMILY_GRID;
        if (table) {
            DisplayLayoutRec measured = layout;
            ComputePageMaxima(args.screen, args.week, measured, format, PrinterMetrics{}, false, maxima);
        }
        result = FileTimetable(layout, format, args.screen, args.week,
                               args.filingKind == "comma" ? FILING_COMMAS : FILING_BLANKS, out,
                               table ? &maxima : nullptr);
        g_settings.g_updateSetting = update;
    } else {
        result = ExportTimetableFile(layout, format, args.screen, args.week,
                                     args.format == "xml" ? TIMETABLE_EXPORT_XML : TIMETABLE_EXPORT_CSV, out,
                                     cli::ProgramFolder());
    }
    if (result != FILING_DONE) return cli::kExitFailed;
    std::printf("%s\n", args.output.c_str());
    return cli::kExitOk;
}
