// The console in English: an unattended download and an automatic run on simulated units print
// their lines in English (no Chinese text left), while what machines read stays as it is in the
// design's texts: ResDW.Txt, the result records and their CSV export (columns and values).
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "harness.h"

namespace quilor::e2e {
namespace {

// Besides the ideographs, the ranges take in CJK punctuation and full-width forms, so a line whose
// words are English but which still ends in "！" counts as untranslated.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// Returns the offending lines rather than a flag, so the results of several runs can be joined and
// compared with one empty list.
QStringList ChineseLines(const RunResult& r) {
    QStringList out;
    for (const QString& line : r.lines)
        if (line.contains(kChinese)) out << line;
    return out;
}

// A CSV export's lines without the columns that differ between any two runs (time, sequence,
// duration), in channel order.
QStringList ComparableCsv(const QString& path) {
    QFile f(path);
    // The marker is a single line, so an export that cannot be read fails the test's size check
    // instead of passing as two equal empty results.
    if (!f.open(QIODevice::ReadOnly)) return {"(no file)"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // value(0) yields an empty string when the file has no lines, where an index would be out of
    // range.
    const QStringList header = lines.value(0).trimmed().split(',');
    QStringList out{lines.value(0).trimmed()};
    for (int i = 1; i < lines.size(); ++i) {
        QStringList fields = lines[i].trimmed().split(',');
        QStringList kept;
        // Columns are dropped by header name, not position, so a reordered export still loses the
        // right ones. The header line itself stays whole in the result, so a renamed column shows
        // up as a difference.
        for (int k = 0; k < fields.size() && k < header.size(); ++k)
            if (!QStringList{"seq", "time_utc", "duration_ms"}.contains(header[k])) kept << fields[k];
        out << kept.join(',');
    }
    // The header keeps its place at the front; only the rows are sorted, as units may finish in a
    // different order in each run.
    std::sort(out.begin() + 1, out.end());
    return out;
}

struct LanguageRun {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.path() + "/" + name; }
};

TEST(ConsoleLanguage, EnglishLinesWithResDWAndRecordsAsTheDesignsTextsLeaveThem) {
    if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
    QStringList csv[2];
    int i = 0;
    for (const QString lang : {"design", "en"}) {
        SCOPED_TRACE(lang.toStdString());
        // Declared before the simulator, so the simulator is destroyed first and the folder it
        // works in is removed after it.
        LanguageRun run;
        ASSERT_TRUE(run.dir.isValid());
        SimProcess sim;
        ASSERT_TRUE(sim.start(2, run.dir.path()));
        WriteIntelHex(run.file("code.hex"), 0, Pattern(0x1800, 7));
        const QStringList language{"--lang", lang, "--station", "bench-L"};

        const RunResult save = RunProgram(run.dir.path(), QStringList{"--chip", "SH79F161", "--load", run.file("code.hex"),
                                                                      "--save-project", run.file("job.ptv")} + language);
        ASSERT_EQ(save.exitCode, 0) << save.dump();
        const RunResult download = RunProgram(run.dir.path(), QStringList{run.file("job.ptv"), "OFF"} + language);
        ASSERT_EQ(download.exitCode, 0) << download.dump();
        QFile result(run.file("ResDW.Txt"));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll().trimmed(), "Download Success");

        const RunResult automatic = RunProgram(
            run.dir.path(),
            QStringList{"--chip", "SH79F161", "--load", run.file("code.hex"), "--run", "auto"} + language);
        ASSERT_EQ(automatic.exitCode, 0) << automatic.dump();
        if (lang == "en") {
            EXPECT_EQ(ChineseLines(save) + ChineseLines(download) + ChineseLines(automatic), QStringList{})
                << download.dump() << '\n' << automatic.dump();
            EXPECT_TRUE(automatic.has("Target chip start address = 0x0000.")) << automatic.dump();
            EXPECT_TRUE(download.has("Download completed on every unit.")) << download.dump();
        } else {
            EXPECT_TRUE(automatic.has("目标芯片首地址 = 0x0000.")) << automatic.dump();
        }
        const RunResult exported =
            RunProgram(run.dir.path(), QStringList{"--export-records", run.file("out.csv")} + QStringList{"--lang", lang});
        ASSERT_EQ(exported.exitCode, 0) << exported.dump();
        // Read inside the loop, because the folder goes with this pass; index 0 is the design's
        // text, index 1 English.
        csv[i++] = ComparableCsv(run.file("out.csv"));
    }
    // More than the header and one row.
    ASSERT_GT(csv[0].size(), 2) << "the runs left records";
    // Equality alone would also hold if both runs had recorded translated text; this pins the
    // reference to the design's wording.
    EXPECT_TRUE(csv[0].join('\n').contains(QStringLiteral("操作成功！"))) << "the records keep the design's result text";
    EXPECT_EQ(csv[1], csv[0]) << "the English run's records and their export are those of the design's";
}

}  // namespace
}  // namespace quilor::e2e
