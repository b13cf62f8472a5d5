// A header click on "Pages" over a long list, with a handler that parses both numbers on every
// comparison, against sorting the same numbers parsed once.
#include "DataGridView.h"
#include "DesignScale.h"

#include <QApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kFileNameColumn = 0;
constexpr int kPagesColumn = 1;

struct LongList {
    QStringList names;
    QStringList pages;
};

const LongList& longList()
{
    static const LongList list = [] {
        LongList made;
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> pageCount(1, 5000);
        std::uniform_int_distribution<int> nameNumber(0, 9999999);
        for (int row = 0; row < kRows; ++row) {
            made.names.append(QStringLiteral("report %1.pdf").arg(nameNumber(random)));
            made.pages.append(QString::number(pageCount(random)));
        }
        return made;
    }();
    return list;
}

// Page texts are plain digits; like the main window's handler, read them without QString::toInt.
int pageNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > 100000000)
            return text.toInt();
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

void comparePagesAsNumbers(folvane::SortCompareEventArgs& e)
{
    if (e.columnIndex != kPagesColumn)
        return;
    const int first = pageNumber(e.cellValue1);
    const int second = pageNumber(e.cellValue2);
    e.sortResult = first < second ? -1 : (first > second ? 1 : 0);
    e.handled = true;
}

std::unique_ptr<folvane::DataGridView> longGrid()
{
    auto grid = std::make_unique<folvane::DataGridView>();
    folvane::addFileListColumns(*grid, folvane::DesignScale(grid->font()));
    grid->setSortCompareHandler(comparePagesAsNumbers);
    grid->resize(1044, 354);
    grid->show();
    const LongList& list = longList();
    for (int row = 0; row < kRows; ++row)
        grid->addRow({list.names[row], list.pages[row], QStringLiteral("/home/user/documents/") + list.names[row]});
    QApplication::processEvents();
    return grid;
}

// The floor: every number parsed once, then sorted.
void BM_ParseOnceAndSortBaseline(benchmark::State& state)
{
    const LongList& list = longList();
    for (auto _ : state) {
        std::vector<int> numbers;
        numbers.reserve(kRows);
        for (const QString& text : list.pages)
            numbers.push_back(text.toInt());
        std::sort(numbers.begin(), numbers.end());
        benchmark::DoNotOptimize(numbers.data());
    }
}
BENCHMARK(BM_ParseOnceAndSortBaseline)->Unit(benchmark::kMillisecond);

// What the per-comparison handler costs by itself: positions sorted with both texts parsed each time.
void BM_ParseOnEveryComparisonBaseline(benchmark::State& state)
{
    const LongList& list = longList();
    for (auto _ : state) {
        std::vector<int> order(kRows);
        for (int row = 0; row < kRows; ++row)
            order[static_cast<std::size_t>(row)] = row;
        std::stable_sort(order.begin(), order.end(),
                         [&list](int a, int b) { return pageNumber(list.pages[a]) < pageNumber(list.pages[b]); });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_ParseOnEveryComparisonBaseline)->Unit(benchmark::kMillisecond);

// The header click itself: comparisons through the handler, rows rearranged, views told once.
void BM_SortPagesByHeaderClick(benchmark::State& state)
{
    const auto grid = longGrid();
    if (state.range(0) != 0)
        grid->selectAllRows(); // every row's selection has to follow its file
    for (auto _ : state) {
        state.PauseTiming();
        grid->sortByHeaderClick(kFileNameColumn); // start from the order of the names, unrelated to pages
        state.ResumeTiming();
        grid->sortByHeaderClick(kPagesColumn);
    }
    benchmark::DoNotOptimize(grid->cellValue(0, kPagesColumn));
}
BENCHMARK(BM_SortPagesByHeaderClick)->ArgName("allSelected")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The names through the collation, for comparison with the numbers above.
void BM_SortFileNamesByHeaderClick(benchmark::State& state)
{
    const auto grid = longGrid();
    for (auto _ : state) {
        state.PauseTiming();
        grid->sortByHeaderClick(kPagesColumn);
        state.ResumeTiming();
        grid->sortByHeaderClick(kFileNameColumn);
    }
    benchmark::DoNotOptimize(grid->cellValue(0, kFileNameColumn));
}
BENCHMARK(BM_SortFileNamesByHeaderClick)->Unit(benchmark::kMillisecond);

} // namespace
