#pragma once

#include "DesignScale.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QToolBar;

namespace folvane {

class AddFilesDialog;
class DataGridView;
class StatusStrip;
struct SortCompareEventArgs;

// The main window: the file list, its commands on the menu bar, toolbar and context menu, and
// the status strip with the list's figures.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The commands' operations; the handlers of every surface call these.
    void OpenFiles();
    void DeleteRow();
    void ClearAll();
    void GoToPath();
    void OpenSelectedFile();
    void ExportToCSV();
    void MetricsUpdate();
    std::int64_t SumPages() const;
    double PagesAverage() const;

    // What OpenFiles does with the dialog's choice: count each file, append its row, show progress.
    void addFiles(const QStringList& paths);

    static std::int64_t getNumberOfPdfPages(const QString& path);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitializeComponent();
    void createMenuBar();
    void createToolBar();
    void createFileList();
    void createContextMenu();
    void createStatusStrip();
    void createOpenFileDialog();

    QMenu* createMenu(const char* name, const QString& text);
    QAction* createItem(QWidget* surface, const char* name, const QString& text, void (Form1::*handler)());
    void createSeparator(QWidget* surface, const char* name);

    std::vector<std::string> pageTexts() const;
    QString firstSelectedPath() const;
    QMenu* createPopupMenu() override { return nullptr; }

    // Event handlers, one per item and event.
    void Form1_Load();
    void addFilesToolStripMenuItem_Click();
    void toolStripButton1_Click();
    void addFilesToolStripMenuItem1_Click();
    void removeFilesToolStripMenuItem_Click();
    void toolStripButton2_Click();
    void removeFilesToolStripMenuItem1_Click();
    void clearToolStripMenuItem_Click();
    void toolStripButton4_Click();
    void clearAllToolStripMenuItem_Click();
    void selectAllToolStripMenuItem_Click();
    void toolStripButton8_Click();
    void selectAllToolStripMenuItem1_Click();
    void goToFileLocationToolStripMenuItem_Click();
    void toolStripButton5_Click();
    void goToFileLocationToolStripMenuItem1_Click();
    void openSelectedPDFToolStripMenuItem_Click();
    void toolStripButton6_Click();
    void openSelectedPDFToolStripMenuItem1_Click();
    void exportToolStripMenuItem_Click();
    void toolStripButton3_Click();
    void aboutToolStripMenuItem_Click();
    void exitToolStripMenuItem_Click();
    void dataGridView1_CellMouseDoubleClick();
    void toolStripStatusLabel31_Click();
    void deleteKey_Pressed();
    void dataGridView1_SortCompare(SortCompareEventArgs& e);

    QMenuBar* menuStrip1 = nullptr;
    QToolBar* toolStrip1 = nullptr;
    StatusStrip* statusStrip1 = nullptr;
    QGroupBox* groupBox1 = nullptr;
    DataGridView* dataGridView1 = nullptr;
    QMenu* contextMenuStrip1 = nullptr;
    AddFilesDialog* openFileDialog1 = nullptr;

    // The window is laid out once, for the font it has when it is made.
    const DesignScale scale_;
    bool loadRaised_ = false;
    bool closing_ = false;
};

} // namespace folvane
