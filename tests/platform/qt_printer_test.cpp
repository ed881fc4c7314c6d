// The PDF printer writes its file through the program's safe writer: the old file stays whole
// until the new one is complete and takes its place by one rename; a file that cannot be created
// or renamed is told as such (not as a missing printer) and leaves the old file and no part file.
#include "platform/qt_printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/files/file_util.h"
#include "tests/support/test_support.h"

namespace {

// One page with one line of text; the result of EndDoc (false at the first failing step).
bool PrintOnePage(QtPdfPrinterProvider& pdf, std::string* failure = nullptr) {
    std::unique_ptr<IPrinterDC> dc = pdf.CreateDC(DevModeRec{});
    if (!dc) return false;
    bool ok = dc->StartDoc("test") && dc->StartPage();
    if (ok) {
        dc->DC().TextOut(10, 10, "PAGE");
        ok = dc->EndPage() && dc->EndDoc();
    }
    if (!ok && failure && dc->FailureText()) *failure = dc->FailureText();
    if (!ok) dc->AbortDoc();
    return ok;
}

class QtPdfPrinterTest : public ::testing::Test {
protected:
    void TearDown() override { TestFileFaults().Reset(); }
    TempDir dir_;
};

TEST_F(QtPdfPrinterTest, AnOldFileIsReplacedByOneRenameAndKeptWhenTheRenameFails) {
    const fs::path out = dir_ / "x.pdf", part = dir_ / ".x.pdf.part";
    std::ofstream(out, std::ios::binary) << "OLD";
    QtPdfPrinterProvider pdf(QString::fromStdString(out.string()));
    TestFileFaults().failRename = 0;
    std::string failure;
    EXPECT_FALSE(PrintOnePage(pdf, &failure));
    EXPECT_EQ(failure, "ファイルの書き込みに失敗しました。");
    EXPECT_EQ(ReadBytes(out), "OLD") << "the old file stays whole";
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
    ASSERT_TRUE(PrintOnePage(pdf));
    EXPECT_EQ(ReadBytes(out).rfind("%PDF", 0), 0u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
}

TEST_F(QtPdfPrinterTest, APartFilePlantedAsALinkIsNeverFollowed) {
    const fs::path out = dir_ / "x.pdf", part = dir_ / ".x.pdf.part", victim = dir_ / "victim";
    std::ofstream(victim, std::ios::binary) << "keep me";
    fs::create_symlink(victim, part);
    QtPdfPrinterProvider pdf(QString::fromStdString(out.string()));
    ASSERT_TRUE(PrintOnePage(pdf));
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_EQ(ReadBytes(out).rfind("%PDF", 0), 0u);
}

TEST_F(QtPdfPrinterTest, AFolderThatCannotBeWrittenIsToldAsSuchAndMeasuringWritesNothing) {
    QtPdfPrinterProvider pdf(QString::fromStdString((dir_ / "missing" / "x.pdf").string()));
    // A context that only measures (the template fitting does) writes no file at all.
    {
        std::unique_ptr<IPrinterDC> dc = pdf.CreateDC(DevModeRec{});
        ASSERT_TRUE(dc);
        EXPECT_GT(dc->DC().GetDeviceCaps(LOGPIXELSY), 0);
    }
    std::string failure;
    EXPECT_FALSE(PrintOnePage(pdf, &failure));
    EXPECT_EQ(failure, "ファイルの作成に失敗しました。");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
