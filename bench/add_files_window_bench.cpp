// Adding many files through the window's own road against counting them alone, and the list's
// figures and page sort over a long list, on Qt's offscreen platform.
#include "DataGridView.h"
#include "Form1.h"
#include "PageCounter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Ten thousand small files of three pages each, so one pass reads and counts thirty thousand page
// objects.
constexpr int kFiles = 10000;
constexpr int kLongList = 100000;

QTemporaryDir& fileFolder()
{
    // A function-local static, so the folder and its files last for the whole run and
    // QTemporaryDir removes them when the program exits.
    static QTemporaryDir folder;
    return folder;
}

const QStringList& smallPdfFiles()
{
    // Built on the first call only; both file benchmarks call this before their timing loop, so
    // writing the files is never timed.
    static const QStringList paths = [] {
        QStringList list;
        for (int i = 0; i < kFiles; ++i) {
            const QString path = fileFolder().filePath(QString("file%1.pdf").arg(i));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                // "/Type /Pages" is followed by "s" and is not a page; each of the three "/Type
                // /Page " objects below is one, so every file counts 3.
                QByteArray text = "%PDF-1.4\n1 0 obj <</Type /Pages /Count 3>> endobj\n";
                for (int page = 0; page < 3; ++page)
                    text += "2 0 obj <</Type /Page /Parent 1 0 R /Contents 9 0 R>> endobj\n" + QByteArray(400, 'x') + "\n";
                file.write(text + "%%EOF\n");
            }
            // The path is listed even when the file could not be opened, so the list always holds
            // kFiles entries.
            list << path;
        }
        return list;
    }();
    return paths;
}

// Best time of BM_CountFilesOnly, read by BM_AddFilesThroughTheWindow for its ratio; it stays 0 if
// the count benchmark was not run first.
double countSeconds = 0;

void BM_CountFilesOnly(benchmark::State& state)
{
    const QStringList& paths = smallPdfFiles();
    for (auto _ : state) {
        const auto start = Clock::now();
        std::int64_t total = 0;
        for (const QString& path : paths)
            total += folvane::countPdfPages(path.toStdString());
        benchmark::DoNotOptimize(total);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Zero means no time yet; after that the smallest iteration time is kept.
        countSeconds = countSeconds == 0 ? seconds : std::min(countSeconds, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["files"] = kFiles;
}

void BM_AddFilesThroughTheWindow(benchmark::State& state)
{
    const QStringList& paths = smallPdfFiles();
    folvane::Form1 window;
    window.show();
    double best = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The figures update is timed along with the adding, since both are part of what the
        // window does.
        window.addFiles(paths);
        window.MetricsUpdate();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = best == 0 ? seconds : std::min(best, seconds);
        state.SetIterationTime(seconds);
        // Called after the clock stops, so every iteration adds the files to an empty list and the
        // clearing is not timed.
        window.ClearAll();
    }
    // For example, a best of 0.9 s against 0.3 s for counting alone gives 3; with no count time
    // the ratio is 0.
    state.counters["ratio_to_count_alone"] = countSeconds > 0 ? best / countSeconds : 0;
}

folvane::DataGridView* longListGrid(folvane::Form1& window)
{
    auto* grid = window.findChild<folvane::DataGridView*>("dataGridView1");
    for (int row = 0; row < kLongList; ++row) {
        const QString name = QString("file%1.pdf").arg(row);
        // Page texts run from 0 to 999 in a scattered order: row 1 gets "919" and row 2 gets
        // "838". No file is read.
        grid->addRow({name, QString::number((row * 7919) % 1000), "/home/user/papers/" + name});
    }
    return grid;
}

void BM_MetricsUpdateOverALongList(benchmark::State& state)
{
    folvane::Form1 window;
    window.show();
    longListGrid(window);
    for (auto _ : state)
        window.MetricsUpdate();
    state.counters["rows"] = kLongList;
}

void BM_SortByPagesOverALongList(benchmark::State& state)
{
    folvane::Form1 window;
    window.show();
    folvane::DataGridView* grid = longListGrid(window);
    for (auto _ : state)
        grid->sortByHeaderClick(1); // each click reverses the previous order
    state.counters["rows"] = kLongList;
}

// Manual time with three iterations, because every iteration reads all ten thousand files.
BENCHMARK(BM_CountFilesOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFilesThroughTheWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetricsUpdateOverALongList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByPagesOverALongList)->Unit(benchmark::kMillisecond);

} // namespace
