#include "FileDialogs.h"

#include "DesignScale.h"
#include "ExportTarget.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace folvane {
namespace {

const QString kPdfFilter = QStringLiteral("PDF Files (*.PDF)");
const QString kAllFilesFilter = QStringLiteral("All files (*.*)");

const QString kCsvFileType = QStringLiteral("CSV File");
const QString kCsvFilter = kCsvFileType + QStringLiteral(" (*.csv)");
const QString kAnyFileFilter = QStringLiteral("*.* (*)");

// The name box, the listing, the file types that match in any letter case and "*.*" listing
// every file are those of Qt's own dialog. A platform theme (GTK's, on a GNOME desktop) would
// put its own dialog in its place, one without them.
void useQtsOwnDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

QLineEdit* nameBoxOf(const QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The completion list of the name box is a window of its own: it must not stay over the dialog
// once the dialog has moved on (to another folder, or past an Enter that left it open), nor
// outlive it on screen.
void hideNameCompletion(const QFileDialog& dialog)
{
    const QLineEdit* nameBox = nameBoxOf(dialog);
    if (QCompleter* completer = nameBox ? nameBox->completer() : nullptr)
        completer->popup()->hide();
}

void hideNameCompletionOnEachFolder(QFileDialog& dialog)
{
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, [&dialog] { hideNameCompletion(dialog); });
}

// Several names are typed as "one" "two" ...; without a quote the whole text is one name.
QStringList typedNames(const QString& typed)
{
    if (!typed.contains(QLatin1Char('"')))
        return typed.isEmpty() ? QStringList() : QStringList{typed};
    const QStringList parts = typed.split(QLatin1Char('"'));
    QStringList names;
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        if (!parts[i].isEmpty())
            names << parts[i];
    }
    return names;
}

bool isHomeRelative(const QString& name)
{
    return name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
}

// A typed name from the dialog's folder, or from the home folder after "~" unless the folder
// holds that very name.
QString resolvedName(const QDir& folder, const QString& name)
{
    const QString inFolder = QDir::cleanPath(folder.absoluteFilePath(name));
    if (isHomeRelative(name) && !QFileInfo::exists(inFolder))
        return QDir::cleanPath(QDir::homePath() + name.mid(1));
    return inFolder;
}

} // namespace

AddFilesDialog::AddFilesDialog(QWidget* parent, const DesignScale& scale)
    : QFileDialog(parent), confirmedFilter_(kPdfFilter)
{
    useQtsOwnDialog(*this);
    setNameFilters({kPdfFilter, kAllFilesFilter});
    resize(scale.size(800, 500).boundedTo(screen()->availableGeometry().size()));
    fitFileDetailsToEachListing();
    selectOnlyWhatIsTyped();
    noteTheDialogsOwnText();
    offerOpenForAnyChoice();
    hideNameCompletionOnEachFolder(*this);
    connect(this, &QFileDialog::filterSelected, this, &AddFilesDialog::listEveryFileUnderAllFiles);
}

void AddFilesDialog::setFileName(const QString& name)
{
    fileName_ = name;
}

QStringList AddFilesDialog::chooseFiles()
{
    setNameFilters({kPdfFilter, kAllFilesFilter});
    selectNameFilter(confirmedFilter_);
    listEveryFileUnderAllFiles(confirmedFilter_);
    setFileMode(QFileDialog::ExistingFiles);
    setWindowTitle(QStringLiteral("Add Files"));
    showFileName();
    offerOpen();
    chosen_.clear();
    if (exec() != QDialog::Accepted)
        return {};
    confirmedFilter_ = selectedNameFilter();
    fileName_ = chosen_.value(0);
    return chosen_;
}

void AddFilesDialog::accept()
{
    hideNameCompletion(*this);
    if (!nameBoxHoldsTypedNames()) {
        const Listed listed = selectedInListing();
        if (!listed.files.isEmpty())
            return choose(listed.files);
        if (!listed.folders.isEmpty())
            return openFolder(listed.folders.constFirst());
    }
    takeTypedNames();
}

void AddFilesDialog::hideEvent(QHideEvent* event)
{
    hideNameCompletion(*this);
    QFileDialog::hideEvent(event);
}

// Qt's dialog selects in its listing what its name box names, also when the text is its own
// echo of a selection; read back, a name that holds a quote selects some other file or the
// folder itself. Only what the user types selects.
void AddFilesDialog::selectOnlyWhatIsTyped()
{
    QLineEdit* box = nameBox();
    if (disconnect(box, SIGNAL(textChanged(QString)), this, SLOT(_q_autoCompleteFileName(QString)))) {
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            QMetaObject::invokeMethod(this, "_q_autoCompleteFileName", Q_ARG(QString, text));
        });
    }
}

// What the dialog writes into the name box itself (the names of the selected files, or the
// remembered file) stands for the selection; anything else there was typed.
void AddFilesDialog::noteTheDialogsOwnText()
{
    connect(listing()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!nameBox()->hasFocus())
            ownText_ = nameBox()->text();
    });
}

bool AddFilesDialog::nameBoxHoldsTypedNames() const
{
    return nameBox()->isModified() || nameBox()->text() != ownText_;
}

// Qt's dialog greys Open out for a name its listing does not show: a hidden file, one the file
// type leaves out, one that is no regular file, a missing one. Open stays offered whenever there
// is a name or a selection; pressing it takes the names or says which one is missing.
void AddFilesDialog::offerOpenForAnyChoice()
{
    connect(nameBox(), &QLineEdit::textChanged, this, &AddFilesDialog::offerOpen);
    connect(listing()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AddFilesDialog::offerOpen);
    connect(listing()->selectionModel(), &QItemSelectionModel::currentChanged, this, &AddFilesDialog::offerOpen);
}

void AddFilesDialog::offerOpen()
{
    if (QPushButton* open = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open))
        open->setEnabled(!nameBox()->text().isEmpty() || listing()->selectionModel()->hasSelection());
}

// The rows selected in the shown folder, in the order the listing shows them.
AddFilesDialog::Listed AddFilesDialog::selectedInListing() const
{
    const QAbstractItemView* view = listing();
    QModelIndexList rows = view->selectionModel()->selectedRows();
    rows.removeIf([root = view->rootIndex()](const QModelIndex& row) { return row.parent() != root; });
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const QAbstractProxyModel* proxy = proxyModel();
    const auto* model = qobject_cast<const QFileSystemModel*>(proxy ? proxy->sourceModel() : view->model());
    Listed listed;
    for (const QModelIndex& row : std::as_const(rows)) {
        const QModelIndex file = proxy ? proxy->mapToSource(row) : row;
        (model->isDir(file) ? listed.folders : listed.files) << model->filePath(file);
    }
    return listed;
}

// Typed names are taken in the order typed; what exists but cannot be counted is left to the
// counting, which says why.
void AddFilesDialog::takeTypedNames()
{
    const QDir folder = directory();
    QStringList paths;
    for (const QString& name : typedNames(nameBox()->text())) {
        paths << resolvedName(folder, name);
        if (!QFileInfo::exists(paths.constLast())) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(QFileInfo(name).fileName()));
            return;
        }
    }
    if (paths.size() == 1 && QFileInfo(paths.constFirst()).isDir())
        return openFolder(paths.constFirst());
    if (!paths.isEmpty())
        choose(paths);
}

void AddFilesDialog::openFolder(const QString& path)
{
    setDirectory(path);
    nameBox()->clear();
}

void AddFilesDialog::choose(const QStringList& paths)
{
    chosen_ = paths;
    QDialog::accept();
}

// The file is selected in the list as well, so that Open takes it whole, whatever its name holds.
void AddFilesDialog::showFileName()
{
    selectFile(fileName_);
    if (QFileInfo(fileName_).isAbsolute() && QFileInfo::exists(fileName_)) {
        auto* model = qobject_cast<QFileSystemModel*>(listing()->model());
        if (const QModelIndex file = model ? model->index(fileName_) : QModelIndex(); file.isValid())
            listing()->selectionModel()->select(file, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ownText_ = nameBox()->text();
}

QLineEdit* AddFilesDialog::nameBox() const
{
    return nameBoxOf(*this);
}

// The plain list; the detail view shares its model and selection.
QAbstractItemView* AddFilesDialog::listing() const
{
    return findChild<QListView*>(QStringLiteral("listView"));
}

void AddFilesDialog::listEveryFileUnderAllFiles(const QString& filter)
{
    // "*.*" stands for every file, also one without an extension.
    if (filter != kAllFilesFilter)
        return;
    for (QFileSystemModel* model : findChildren<QFileSystemModel*>())
        model->setNameFilters({QStringLiteral("*")});
}

// Qt's own dialog starts its detail columns too narrow for a size, a file type or a date, and
// remembers their widths from one use to the next; each folder it lists widens them to what they
// show.
void AddFilesDialog::fitFileDetailsToEachListing()
{
    auto* model = findChild<QFileSystemModel*>();
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!model || !view)
        return;
    connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
}

ExportDialog::ExportDialog(QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Export CSV"))
{
    useQtsOwnDialog(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilters({kCsvFilter, kAnyFileFilter});
    hideNameCompletionOnEachFolder(*this);
}

void ExportDialog::accept()
{
    hideNameCompletion(*this);
    // With the pattern hidden the dialog names the chosen type by its bare label.
    const bool csv = selectedNameFilter().startsWith(kCsvFileType);
    setDefaultSuffix(csv ? QStringLiteral("csv") : QString());
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
        if (const QString refusal = exportRefusal(chosen.constFirst()); !refusal.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), refusal);
            return;
        }
    }
    QFileDialog::accept();
}

void ExportDialog::hideEvent(QHideEvent* event)
{
    hideNameCompletion(*this);
    QFileDialog::hideEvent(event);
}

} // namespace folvane
