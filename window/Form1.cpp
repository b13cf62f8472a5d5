/*
 * Builds the program's main window and carries out its commands on the file grid.
 * InitializeComponent creates the menu bar, toolbar, grid, context menu, status strip and the
 * reusable add-files dialog in that order. The context menu comes after the grid because it
 * attaches shortcuts and an event filter to it. Menu items, toolbar buttons, the context menu, the
 * Delete key and a double-click lead through small handlers to a few commands, run through
 * FailureGuard. The commands that change rows end with MetricsUpdate, which recomputes the status
 * strip's figures from the page column's texts.
 */
#include "Form1.h"

#include "AboutForm.h"
#include "CsvText.h"
#include "DataGridView.h"
#include "DesktopLaunch.h"
#include "Failure.h"
#include "FailureGuard.h"
#include "FileDialogs.h"
#include "IconOnlyButtonStyle.h"
#include "ListFigures.h"
#include "MenuKeys.h"
#include "PageCounter.h"
#include "Pictures.h"
#include "RepaintThrottle.h"
#include "StatusStrip.h"
#include "WindowPlacement.h"
#include "system/ExportTarget.h"
#include "system/NativePath.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace folvane {
namespace {

// Rows are added as file name, page count, full path (see addFiles), so column 1 holds the page
// text and column 2 the path.
constexpr int kPagesColumn = 1;
constexpr int kPathColumn = 2;

// The picture of each command, shared by its menu item and its toolbar button.
struct CommandPicture {
    const char* fileName;
    const char* menuItem;
    const char* toolbarButton;
};

// Form1_Load finds each action by these object names, so they must match the names given to
// createItem in createMenuBar and createToolBar.
constexpr CommandPicture kCommandPictures[] = {
    {"add-files.png", "addFilesToolStripMenuItem", "toolStripButton1"},
    {"remove-files.png", "removeFilesToolStripMenuItem", "toolStripButton2"},
    {"clear-all.png", "clearToolStripMenuItem", "toolStripButton4"},
    {"select-all.png", "selectAllToolStripMenuItem", "toolStripButton8"},
    {"go-to-file.png", "goToFileLocationToolStripMenuItem", "toolStripButton5"},
    {"open-pdf.png", "openSelectedPDFToolStripMenuItem", "toolStripButton6"},
    {"export.png", "exportToolStripMenuItem", "toolStripButton3"},
};

// Page texts are plain digits nearly always; the quick path keeps a sort of many rows fast.
std::int64_t pageNumber(const QString& text)
{
    std::int64_t value = 0;
    for (const QChar c : text) {
        // A non-digit, or a value large enough that value*10+9 could pass INT64_MAX, hands the
        // whole text to parsePageText, and a text it cannot read sorts as 0. For "37" the loop
        // gives 3, then 37.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > (INT64_MAX - 9) / 10)
            return parsePageText(text.toStdString()).value_or(0);
        value = value * 10 + (c.unicode() - '0');
    }
    // An empty cell sorts as 0, like an unreadable one.
    return text.isEmpty() ? 0 : value;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent), scale_(font())
{
    InitializeComponent();
}

Form1::~Form1() = default;

void Form1::InitializeComponent()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Folvane"));
    createMenuBar();
    createToolBar();
    createFileList();
    // Must follow createFileList: it adds shortcuts to the grid and installs filters on the grid's
    // parts.
    createContextMenu();
    createStatusStrip();
    createOpenFileDialog();
    // Toolbar and menu bar visibility toggles are not part of this window.
    setContextMenuPolicy(Qt::NoContextMenu);
    // statusStrip1 exists only once createStatusStrip has run, so its height is fixed after all
    // parts are made.
    statusStrip1->setFixedHeight(scale_.y(22));
    resize(scale_.size(1050, 447));
    dataGridView1->setFocus();
}

QMenu* Form1::createMenu(const char* name, const QString& text)
{
    QMenu* menu = menuStrip1->addMenu(text);
    // The menu and its menu-bar action both carry the name, so findChild finds it whichever of the
    // two types is asked for.
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QAction* Form1::createItem(QWidget* surface, const char* name, const QString& text, void (Form1::*handler)())
{
    // The window owns the action, so it can also be added to other surfaces, as createContextMenu
    // does with the grid; each trigger runs the handler inside FailureGuard::guarded.
    auto* item = new QAction(text, this);
    item->setObjectName(QLatin1String(name));
    connect(item, &QAction::triggered, this, FailureGuard::guarded([this, handler] { (this->*handler)(); }));
    surface->addAction(item);
    return item;
}

void Form1::createSeparator(QWidget* surface, const char* name)
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setObjectName(QLatin1String(name));
    surface->addAction(separator);
}

void Form1::createMenuBar()
{
    menuStrip1 = new MenuStrip(this);
    menuStrip1->setObjectName(QStringLiteral("menuStrip1"));
    setMenuBar(menuStrip1);

    QMenu* file = createMenu("fileToolStripMenuItem", QStringLiteral("&File"));
    createItem(file, "addFilesToolStripMenuItem", QStringLiteral("&Add files"), &Form1::addFilesToolStripMenuItem_Click);
    createItem(file, "removeFilesToolStripMenuItem", QStringLiteral("&Remove files"),
               &Form1::removeFilesToolStripMenuItem_Click);
    createSeparator(file, "toolStripMenuItem1");
    createItem(file, "exitToolStripMenuItem", QStringLiteral("&Exit"), &Form1::exitToolStripMenuItem_Click);

    QMenu* edit = createMenu("editToolStripMenuItem", QStringLiteral("&Edit"));
    createItem(edit, "clearToolStripMenuItem", QStringLiteral("&Clear All"), &Form1::clearToolStripMenuItem_Click);
    createSeparator(edit, "toolStripMenuItem3");
    createItem(edit, "selectAllToolStripMenuItem", QStringLiteral("Select &All"), &Form1::selectAllToolStripMenuItem_Click);

    QMenu* tools = createMenu("toolsToolStripMenuItem", QStringLiteral("&Tools"));
    createItem(tools, "goToFileLocationToolStripMenuItem", QStringLiteral("&Go to File Location"),
               &Form1::goToFileLocationToolStripMenuItem_Click);
    createItem(tools, "openSelectedPDFToolStripMenuItem", QStringLiteral("&Open Selected PDF"),
               &Form1::openSelectedPDFToolStripMenuItem_Click);
    createSeparator(tools, "toolStripMenuItem5");
    createItem(tools, "exportToolStripMenuItem", QStringLiteral("&Export"), &Form1::exportToolStripMenuItem_Click);

    QMenu* help = createMenu("helpToolStripMenuItem", QStringLiteral("&Help"));
    createItem(help, "aboutToolStripMenuItem", QStringLiteral("&About"), &Form1::aboutToolStripMenuItem_Click);

    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("menuBarKey"));
    // F10 is bound on the whole window; menuStrip1 as the connection's context drops the lambda if
    // the menu bar is destroyed first.
    connect(menuKey, &QShortcut::activated, menuStrip1, [this] { toggleMenuBarKeyboardMode(menuStrip1); });
}

void Form1::createToolBar()
{
    toolStrip1 = new QToolBar(QStringLiteral("toolStrip1"), this);
    toolStrip1->setObjectName(QStringLiteral("toolStrip1"));
    toolStrip1->setMovable(false);
    toolStrip1->setFloatable(false);
    toolStrip1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Icons stay 16 by 16 while the buttons' minimum size below is scaled.
    toolStrip1->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, toolStrip1);

    createItem(toolStrip1, "toolStripButton1", QStringLiteral("Add Files"), &Form1::toolStripButton1_Click);
    createItem(toolStrip1, "toolStripButton2", QStringLiteral("Remove Files"), &Form1::toolStripButton2_Click);
    createSeparator(toolStrip1, "toolStripSeparator2");
    createItem(toolStrip1, "toolStripButton4", QStringLiteral("Clear All"), &Form1::toolStripButton4_Click);
    createItem(toolStrip1, "toolStripButton8", QStringLiteral("Select All"), &Form1::toolStripButton8_Click);
    createSeparator(toolStrip1, "toolStripSeparator1");
    createItem(toolStrip1, "toolStripButton5", QStringLiteral("Go to File Location"), &Form1::toolStripButton5_Click);
    createItem(toolStrip1, "toolStripButton6", QStringLiteral("Open Selected PDF"), &Form1::toolStripButton6_Click);
    createSeparator(toolStrip1, "toolStripSeparator3");
    createItem(toolStrip1, "toolStripButton3", QStringLiteral("Export"), &Form1::toolStripButton3_Click);

    // The grid is the window's only focus stop; a button without a picture stays a blank button
    // of its size, never showing its text.
    auto* iconOnlyStyle = new IconOnlyButtonStyle(toolStrip1);
    const QSize buttonSize = scale_.size(23, 22);
    // This runs after every toolbar item is created, so each button gets the style; a button added
    // later would not.
    for (QToolButton* button : toolStrip1->findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(buttonSize);
        button->setStyle(iconOnlyStyle);
    }
}

void Form1::createFileList()
{
    groupBox1 = new QGroupBox(QStringLiteral("File list"), this);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    dataGridView1 = new DataGridView(groupBox1);
    dataGridView1->setObjectName(QStringLiteral("dataGridView1"));
    dataGridView1->setUniformRowHeight(scale_.y(25));
    addFileListColumns(*dataGridView1, scale_);
    // The grid calls this for each comparison of a sort; only the page column is handled there.
    dataGridView1->setSortCompareHandler([this](SortCompareEventArgs& e) { dataGridView1_SortCompare(e); });
    connect(dataGridView1, &DataGridView::cellMouseDoubleClick, this,
            FailureGuard::guarded([this] { dataGridView1_CellMouseDoubleClick(); }));
    // Qt::WidgetShortcut makes Delete act only while the grid itself has the focus.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, dataGridView1, nullptr, nullptr, Qt::WidgetShortcut);
    deleteKey->setObjectName(QStringLiteral("deleteKey"));
    connect(deleteKey, &QShortcut::activated, this, FailureGuard::guarded([this] { deleteKey_Pressed(); }));

    auto* layout = new QVBoxLayout(groupBox1);
    layout->setContentsMargins(scale_.margins(3, 3));
    layout->addWidget(dataGridView1);

    // The list keeps a few pixels off the window's edges and the strips.
    auto* fileListArea = new QWidget(this);
    fileListArea->setObjectName(QStringLiteral("fileListArea"));
    auto* area = new QVBoxLayout(fileListArea);
    area->setContentsMargins(scale_.margins(6, 3));
    area->addWidget(groupBox1);
    setCentralWidget(fileListArea);
}

void Form1::createContextMenu()
{
    contextMenuStrip1 = new ContextMenuStrip(this);
    contextMenuStrip1->setObjectName(QStringLiteral("contextMenuStrip1"));
    createItem(contextMenuStrip1, "addFilesToolStripMenuItem1", QStringLiteral("&Add files"),
               &Form1::addFilesToolStripMenuItem1_Click);
    QAction* remove = createItem(contextMenuStrip1, "removeFilesToolStripMenuItem1", QStringLiteral("&Remove files"),
                                 &Form1::removeFilesToolStripMenuItem1_Click);
    createSeparator(contextMenuStrip1, "toolStripMenuItem2");
    QAction* goTo = createItem(contextMenuStrip1, "goToFileLocationToolStripMenuItem1", QStringLiteral("&Go to File Location"),
                               &Form1::goToFileLocationToolStripMenuItem1_Click);
    createItem(contextMenuStrip1, "openSelectedPDFToolStripMenuItem1", QStringLiteral("&Open Selected PDF"),
               &Form1::openSelectedPDFToolStripMenuItem1_Click);
    createSeparator(contextMenuStrip1, "toolStripMenuItem6");
    createItem(contextMenuStrip1, "clearAllToolStripMenuItem", QStringLiteral("&Clear All"),
               &Form1::clearAllToolStripMenuItem_Click);
    QAction* selectAll = createItem(contextMenuStrip1, "selectAllToolStripMenuItem1", QStringLiteral("Select &All"),
                                    &Form1::selectAllToolStripMenuItem1_Click);

    // The context menu's keys work while the grid has the focus, ahead of the grid's own keys.
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {remove, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {goTo, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {selectAll, QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const auto& [item, keys] : shortcuts) {
        // A widget shortcut fires only through a widget the action has been added to, so each item
        // is also added to the grid; in the context menu the same item shows its keys.
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WidgetShortcut);
        dataGridView1->addAction(item);
    }

    // A right-click anywhere in the grid, its header included, the menu key or Shift+F10 opens this menu.
    for (QObject* part : std::initializer_list<QObject*>{dataGridView1, dataGridView1->viewport(),
                                                         dataGridView1->horizontalHeader()})
        part->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The key press becomes a keyboard context-menu event sent to the grid; this filter sees that
    // event as well, so it ends in the branch below and opens the menu at the grid's centre.
    // Returning true keeps the key from the grid.
    if (watched == dataGridView1 && isContextMenuKeyPress(event)) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), dataGridView1->mapToGlobal(QPoint()));
        QCoreApplication::sendEvent(dataGridView1, &request);
        return true;
    }
    if (event->type() != QEvent::ContextMenu)
        return QMainWindow::eventFilter(watched, event);
    const auto* request = static_cast<QContextMenuEvent*>(event);
    // A mouse request opens the menu at the pointer; a keyboard request opens it at the grid's
    // centre.
    const QPoint at = request->reason() == QContextMenuEvent::Mouse
                          ? request->globalPos()
                          : dataGridView1->mapToGlobal(dataGridView1->rect().center());
    contextMenuStrip1->popup(at);
    // Consumed, so neither the grid, its viewport nor its header handles the request itself.
    return true;
}

void Form1::createStatusStrip()
{
    statusStrip1 = new StatusStrip(this);
    statusStrip1->setObjectName(QStringLiteral("statusStrip1"));
    setStatusBar(statusStrip1);
    connect(statusStrip1, &StatusStrip::authorCreditClicked, this,
            FailureGuard::guarded([this] { toolStripStatusLabel31_Click(); }));
}

void Form1::createOpenFileDialog()
{
    openFileDialog1 = new AddFilesDialog(this, scale_);
    openFileDialog1->setObjectName(QStringLiteral("openFileDialog1"));
    // The name box shows this text on the first use, until a confirmed use leaves its first chosen
    // file there.
    openFileDialog1->setFileName(QStringLiteral("openFileDialog1"));
    placeOnOwnerWhenShown(*openFileDialog1);
}

// --- Showing and closing -------------------------------------------------------------------

void Form1::setVisible(bool visible)
{
    // Only the first show positions and loads the window; loadRaised_ is set before Form1_Load
    // runs, so a failed load is not repeated on a later show. The screen under the pointer is
    // used, then the primary one; with no screen the geometry is left as it is.
    if (visible && !loadRaised_) {
        loadRaised_ = true;
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(centredInWorkingArea(size(), expectedFrameMargins(*this), workingAreaOf(*screen)));
        FailureGuard::run([this] { Form1_Load(); });
        // When a failure during the load asked the program to quit, the window is never shown.
        if (FailureGuard::quitRequested())
            return;
    }
    QMainWindow::setVisible(visible);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // addFiles reads closing_ after each processEvents, so a window closed while files are being
    // added stops the loop at the next file.
    closing_ = true;
    event->accept();
}

void Form1::Form1_Load()
{
    setWindowIcon(loadDataIcon(QStringLiteral("appimage.ico")));
    for (const CommandPicture& command : kCommandPictures) {
        // Menu items get the pictures as they are; toolbar buttons get them with magenta made
        // transparent.
        const QList<QImage> drawings = loadCommandPicture(QString::fromLatin1(command.fileName));
        findChild<QAction*>(QLatin1String(command.menuItem))->setIcon(iconOf(drawings));
        findChild<QAction*>(QLatin1String(command.toolbarButton))->setIcon(iconWithMagentaTransparent(drawings));
    }
}

// --- Adding files --------------------------------------------------------------------------

std::int64_t Form1::getNumberOfPdfPages(const QString& path)
{
    return countPdfPages(nativePath(path));
}

void Form1::OpenFiles()
{
    // MetricsUpdate also runs when the dialog is cancelled or addFiles returns early, so the
    // status strip always ends on the figures of the rows present.
    const QStringList paths = openFileDialog1->chooseFiles();
    if (!paths.isEmpty()) {
        try {
            addFiles(paths);
        } catch (...) {
            // The report must not leave "Updating..." and a stale progress on screen.
            MetricsUpdate();
            throw;
        }
    }
    MetricsUpdate();
}

void Form1::addFiles(const QStringList& paths)
{
    statusStrip1->showFiguresUpdating();
    // The rows are shown with the repaints that the throttle lets through: its filter, made
    // later, sees the window's update requests first.
    const DataGridView::DeferredRowDisplay rowsWithTheRepaint(*dataGridView1);
    const RepaintThrottle throttle(this);
    // Progress counts the files processed: with 4 paths, showProgress gets 2 and 4 after the
    // second file.
    const double total = static_cast<double>(paths.size());
    double done = 0;
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        const std::int64_t pages = getNumberOfPdfPages(path);
        // Cells go in the order that kPagesColumn and kPathColumn assume; the page count is stored
        // as its decimal text, which pageNumber reads back when sorting.
        dataGridView1->addRow({fileName, QString::number(pages), path});
        done += 1;
        statusStrip1->showProgress(done, total);
        // Nothing is disabled meanwhile: any command may run here, nested, before the next file.
        QCoreApplication::processEvents();
        // A close or quit request made during processEvents ends the loop, and the files not yet
        // reached are not added.
        if (closing_ || FailureGuard::quitRequested())
            return;
    }
}

// --- Removing, clearing, selecting ---------------------------------------------------------

void Form1::DeleteRow()
{
    if (!dataGridView1->selectedRows().isEmpty()) {
        // Each row is removed at its index of the moment, so every row selected at the start goes.
        std::vector<QPersistentModelIndex> selected;
        for (int row : dataGridView1->selectedRows())
            selected.emplace_back(dataGridView1->model()->index(row, 0));
        // Persistent indexes follow earlier removals: with rows 2 and 5 selected, removing 2 moves
        // the other index to 4. An index that is no longer valid is skipped.
        for (const QPersistentModelIndex& row : selected)
            if (row.isValid())
                dataGridView1->removeRowAt(row.row());
    }
    MetricsUpdate();
}

void Form1::ClearAll()
{
    dataGridView1->clearRows();
    // repaint paints the emptied grid at once rather than on a later event.
    dataGridView1->repaint();
    MetricsUpdate();
}

// --- Figures -------------------------------------------------------------------------------

std::vector<std::string> Form1::pageTexts() const
{
    // Returns the page column's texts in row order, as std::string for sumPages and pageRange.
    std::vector<std::string> texts;
    const int rows = dataGridView1->rowCount();
    texts.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        texts.push_back(dataGridView1->cellValue(row, kPagesColumn).toStdString());
    return texts;
}

std::int64_t Form1::SumPages() const
{
    return sumPages(pageTexts());
}

double Form1::PagesAverage() const
{
    // pagesAverage receives the total and the row count; MetricsUpdate calls this only with at
    // least one row.
    return static_cast<double>(pagesAverage(SumPages(), dataGridView1->rowCount()));
}

void Form1::MetricsUpdate()
{
    const int files = dataGridView1->rowCount();
    StatusStrip::Figures figures; // those of an empty list
    if (files >= 1) {
        figures.files = files;
        figures.total = SumPages();
        // The cast drops any fractional part toward zero before the average is shown.
        figures.average = static_cast<std::int64_t>(PagesAverage());
        figures.range = pageRange(pageTexts());
    }
    statusStrip1->showFigures(figures);
    statusStrip1->showReady();
}

void Form1::dataGridView1_SortCompare(SortCompareEventArgs& e)
{
    // Any other column leaves handled false, so the grid compares the text itself. Page texts
    // compare as numbers, putting "9" before "10", where text order would put "10" first.
    if (e.columnIndex != kPagesColumn)
        return;
    const std::int64_t first = pageNumber(e.cellValue1);
    const std::int64_t second = pageNumber(e.cellValue2);
    e.sortResult = first < second ? -1 : (first > second ? 1 : 0);
    e.handled = true;
}

// --- Export --------------------------------------------------------------------------------

void Form1::ExportToCSV()
{
    const int rows = dataGridView1->rowCount();
    // An empty list exports nothing and shows no dialog.
    if (rows < 1)
        return;
    std::vector<std::string> headers;
    for (int column = 0; column < dataGridView1->columnCount(); ++column)
        headers.push_back(dataGridView1->column(column)->headerText().toStdString());
    std::vector<CsvRow> cells;
    cells.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        CsvRow& line = cells.emplace_back();
        for (int column = 0; column < dataGridView1->columnCount(); ++column)
            line.emplace_back(dataGridView1->cellValue(row, column).toStdString());
    }
    // The whole CSV text is built from the grid's headers and cells before the dialog is shown.
    const QByteArray text = QByteArray::fromStdString(BuildCSVText(headers, cells));

    ExportDialog dialog(this);
    placeOnOwnerWhenShown(dialog);
    const QString path = dialog.chooseFile();
    // A cancelled dialog writes nothing; a returned path has already passed the dialog's own
    // checks and any replace question.
    if (path.isEmpty())
        return;
    writeWholeFile(path, text);
}

// --- Launches ------------------------------------------------------------------------------

QString Form1::firstSelectedPath() const
{
    // Reads the path of the first entry of selectedRows(); both callers return earlier when no
    // cell is selected.
    return dataGridView1->cellValue(dataGridView1->selectedRows().constFirst(), kPathColumn);
}

void Form1::GoToPath()
{
    if (dataGridView1->selectedCellCount() < 1)
        return;
    const QString path = firstSelectedPath();
    // Only a path that still exists is shown in the file manager; otherwise nothing happens.
    if (!fileExists(path))
        return;
    showInFileManager(path);
}

void Form1::OpenSelectedFile()
{
    if (dataGridView1->selectedCellCount() < 1)
        return;
    // Unlike GoToPath, the path is handed over without checking that the file exists.
    openWithDefaultApplication(firstSelectedPath());
}

// --- Handlers ------------------------------------------------------------------------------

void Form1::addFilesToolStripMenuItem_Click() { OpenFiles(); }
void Form1::toolStripButton1_Click() { OpenFiles(); }
void Form1::addFilesToolStripMenuItem1_Click() { OpenFiles(); }
void Form1::removeFilesToolStripMenuItem_Click() { DeleteRow(); }
void Form1::toolStripButton2_Click() { DeleteRow(); }
void Form1::removeFilesToolStripMenuItem1_Click() { DeleteRow(); }
void Form1::deleteKey_Pressed() { DeleteRow(); }
void Form1::clearToolStripMenuItem_Click() { ClearAll(); }
void Form1::toolStripButton4_Click() { ClearAll(); }
void Form1::clearAllToolStripMenuItem_Click() { ClearAll(); }
// Selecting changes no figure, so no MetricsUpdate follows.
void Form1::selectAllToolStripMenuItem_Click() { dataGridView1->selectAllRows(); }
void Form1::toolStripButton8_Click() { dataGridView1->selectAllRows(); }
void Form1::selectAllToolStripMenuItem1_Click() { dataGridView1->selectAllRows(); }
void Form1::goToFileLocationToolStripMenuItem_Click() { GoToPath(); }
void Form1::toolStripButton5_Click() { GoToPath(); }
void Form1::goToFileLocationToolStripMenuItem1_Click() { GoToPath(); }
void Form1::openSelectedPDFToolStripMenuItem_Click() { OpenSelectedFile(); }
void Form1::toolStripButton6_Click() { OpenSelectedFile(); }
void Form1::openSelectedPDFToolStripMenuItem1_Click() { OpenSelectedFile(); }
void Form1::dataGridView1_CellMouseDoubleClick() { OpenSelectedFile(); }
void Form1::exportToolStripMenuItem_Click() { ExportToCSV(); }
void Form1::toolStripButton3_Click() { ExportToCSV(); }
void Form1::toolStripStatusLabel31_Click() { openAuthorWebPage(); }

void Form1::aboutToolStripMenuItem_Click()
{
    // The about box is made for each use and discarded once showDialog returns.
    AboutForm box;
    box.showDialog();
}

void Form1::exitToolStripMenuItem_Click()
{
    // Closing every window first runs closeEvent, which sets closing_, so an addFiles loop running
    // beneath this handler stops after its processEvents; quit then ends the event loop.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

} // namespace folvane
