#include "Form1Fixture.h"
#include "StatusStrip.h"

#include <QEvent>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace folvane {
namespace {

using testing::writePdf;

// What the window showed at one paint of the grid's rows or of the status text.
struct ShownState {
    int rows;
    QString status;

    bool operator==(const ShownState&) const = default;
};

void PrintTo(const ShownState& state, std::ostream* out)
{
    *out << state.rows << " rows, \"" << state.status.toStdString() << '"';
}

// Notes the shown rows and the status text at every paint of either while it lives.
class PaintWitness : public QObject {
public:
    PaintWitness(DataGridView* grid, QLabel* status)
        : grid_(grid), status_(status)
    {
        grid_->viewport()->installEventFilter(this);
        status_->installEventFilter(this);
    }

    std::vector<ShownState> states;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            states.push_back({grid_->model()->rowCount(), status_->text()});
        return false;
    }

private:
    DataGridView* grid_;
    QLabel* status_;
};

class RowsKeepPaceTest : public testing::Form1Fixture {
protected:
    // A file with two pages at its start, then 24 MiB at which the counter must stop every few
    // bytes: counting it takes a few frames, as a large file does.
    QString slowPdf(const QString& name)
    {
        const QString path = writePdf(folder, name, 2);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        EXPECT_EQ(file.write(QByteArray("/Typ").repeated(6 << 20)), qint64(24) << 20);
        return path;
    }

    // A row already in the grid, selected and current, so that the run appends behind it.
    void addFirstRow()
    {
        const QString path = writePdf(folder, "first.pdf", 1);
        grid()->addRow({"first.pdf", "1", path});
        window->MetricsUpdate();
        QApplication::processEvents();
    }

    std::vector<ShownState> paintsDuring(const QStringList& paths)
    {
        PaintWitness witness(grid(), label("toolStripStatusLabel9"));
        window->addFiles(paths);
        return witness.states;
    }
};

// The shown rows of the files done and their progress, as a repaint after the file shows them.
ShownState afterFile(int done, qsizetype total)
{
    return {1 + done, StatusStrip::progressText(done, static_cast<double>(total))};
}

void expectEveryPaintAgrees(const std::vector<ShownState>& paints, qsizetype total)
{
    for (const ShownState& paint : paints)
        EXPECT_EQ(paint, afterFile(paint.rows - 1, total)) << "the progress and the rows on screen disagree";
}

void expectAPaintShows(const std::vector<ShownState>& paints, const ShownState& state)
{
    EXPECT_NE(std::find(paints.begin(), paints.end(), state), paints.end())
        << "no repaint showed " << ::testing::PrintToString(state);
}

TEST_F(RowsKeepPaceTest, EachRepaintBetweenSlowFilesShowsTheRowsOfEveryFileCountedSoFar)
{
    addFirstRow();
    const QString slow = slowPdf("slow.pdf");
    const QStringList paths = {slow, slow, slow};
    const std::vector<ShownState> paints = paintsDuring(paths);

    for (int done = 1; done <= paths.size(); ++done)
        expectAPaintShows(paints, afterFile(done, paths.size()));
    expectEveryPaintAgrees(paints, paths.size());
}

TEST_F(RowsKeepPaceTest, RowsShownOncePerRepaintAmongSmallFilesStillKeepPace)
{
    addFirstRow();
    const QString slow = slowPdf("slow.pdf");
    QStringList paths;
    QList<int> slowFilesDone;
    for (int batch = 0; batch < 3; ++batch) {
        for (int file = 0; file < 40; ++file)
            paths << writePdf(folder, QString("f%1-%2.pdf").arg(batch).arg(file), 1);
        if (batch < 2) {
            paths << slow;
            slowFilesDone << static_cast<int>(paths.size());
        }
    }
    const std::vector<ShownState> paints = paintsDuring(paths);

    for (int done : slowFilesDone)
        expectAPaintShows(paints, afterFile(done, paths.size()));
    expectEveryPaintAgrees(paints, paths.size());
}

} // namespace
} // namespace folvane
