#include "FileDialogs.h"

#include "DesignScale.h"
#include "Failure.h"
#include "TypedNames.h"
#include "system/ExportTarget.h"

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

[[noreturn]] void failWithoutQtsPart(const QString& part)
{
    throw Failure(QStringLiteral("The file dialog cannot be shown: Qt's dialog has no part '%1'.").arg(part).toStdString());
}

// The program reaches into Qt's dialog by the names of its parts; a Qt release that names them
// otherwise stops here, when the dialog is made, not later on a missing part.
template <typename Part>
Part* partOf(const QFileDialog& dialog, const QString& name)
{
    auto* part = dialog.findChild<Part*>(name);
    if (!part)
        failWithoutQtsPart(name);
    return part;
}

bool isHomeRelative(const QString& name)
{
    return name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
}

// A typed name from the dialog's folder, or from the home folder after "~" unless the folder
// holds that very name. A name that ends in "/" names a folder and keeps its "/".
QString resolvedName(const QDir& folder, const QString& name)
{
    const QString inFolder = QDir::cleanPath(folder.absoluteFilePath(name));
    QString path = isHomeRelative(name) && !QFileInfo::exists(inFolder) ? QDir::cleanPath(QDir::homePath() + name.mid(1))
                                                                         : inFolder;
    if (name.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString notFoundMessage(const QString& name)
{
    const QString shown = QFileInfo(name).fileName();
    return QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
        .arg(shown.isEmpty() ? name : shown);
}

} // namespace

// --- NameBoxDialog -------------------------------------------------------------------------

NameBoxDialog::NameBoxDialog(QWidget* parent)
    : QFileDialog(parent)
{
    // The name box, the listing, the file types that match in any letter case and "*.*" listing
    // every file are those of Qt's own dialog. A platform theme (GTK's, on a GNOME desktop) would
    // put its own dialog in its place, one without them.
    setOption(QFileDialog::DontUseNativeDialog);
    nameBox_ = partOf<QLineEdit>(*this, QStringLiteral("fileNameEdit"));
    listing_ = partOf<QListView>(*this, QStringLiteral("listView")); // the detail view shares its model and selection
    details_ = partOf<QTreeView>(*this, QStringLiteral("treeView"));
    buttons_ = partOf<QDialogButtonBox>(*this, QStringLiteral("buttonBox"));
    files_ = qobject_cast<QFileSystemModel*>(listing_->model());
    if (!files_)
        failWithoutQtsPart(QStringLiteral("QFileSystemModel"));
    selectOnlyWhatIsTyped();
    connect(listing_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!nameBox_->hasFocus())
            noteTheDialogsOwnText();
    });
    offerAcceptForAnyChoice();
    hideNameCompletionOnEachFolder();
}

// Qt's dialog answers every change of its name box's text by its own reading of it: it selects
// in its listing what the text names, also when the text is its own echo of a selection (read
// back, a name that holds a quote selects some other file or the folder itself), and greys its
// accept button out or offers it. Both answers are taken from it: only what the user types
// selects, as this dialog reads it, and offerAccept keeps the button.
void NameBoxDialog::selectOnlyWhatIsTyped()
{
    if (!disconnect(nameBox_, &QLineEdit::textChanged, this, nullptr))
        throw Failure("The file dialog cannot be shown: Qt's dialog does not answer its name box as expected.");
    connect(nameBox_, &QLineEdit::textEdited, this, &NameBoxDialog::selectWhatIsTyped);
}

void NameBoxDialog::selectWhatIsTyped()
{
    const QModelIndex shown = listing_->rootIndex();
    QList<int> rows;
    for (const QString& path : typedPaths()) {
        const QModelIndex row = files_->index(path);
        if (row.isValid() && row.parent() == shown)
            rows << row.row();
    }
    listing_->selectionModel()->select(rowRanges(std::move(rows), shown),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// One range for each run of neighbouring rows: Qt's selection slows down with every range it
// holds, and thousands of names typed or left from a select-all would each be one.
QItemSelection NameBoxDialog::rowRanges(QList<int> rows, const QModelIndex& parent) const
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QItemSelection ranges;
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        ranges.append(QItemSelectionRange(files_->index(rows[first], 0, parent), files_->index(rows[last], 0, parent)));
        first = last + 1;
    }
    return ranges;
}

// What the dialog writes into the name box itself (the names of the selected files, or the
// remembered file) stands for the selection; anything else there was typed.
void NameBoxDialog::noteTheDialogsOwnText()
{
    ownText_ = nameBox_->text();
}

bool NameBoxDialog::nameBoxHoldsTypedNames() const
{
    return nameBox_->isModified() || nameBox_->text() != ownText_;
}

// Qt's dialog greys its accept button out for a name its listing does not show (a hidden file,
// one the file type leaves out, one that is no regular file, a missing one) and by its own
// reading of the name box. The button stays offered whenever there is a name or a selection.
void NameBoxDialog::offerAcceptForAnyChoice()
{
    connect(nameBox_, &QLineEdit::textChanged, this, &NameBoxDialog::offerAccept);
    connect(listing_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &NameBoxDialog::offerAccept);
    connect(listing_->selectionModel(), &QItemSelectionModel::currentChanged, this, &NameBoxDialog::offerAccept);
}

void NameBoxDialog::offerAccept()
{
    const auto which = acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    if (QPushButton* button = buttons_->button(which))
        button->setEnabled(!nameBox_->text().isEmpty() || listing_->selectionModel()->hasSelection());
}

NameBoxDialog::Listed NameBoxDialog::selectedInListing() const
{
    QModelIndexList rows = listing_->selectionModel()->selectedRows();
    rows.removeIf([shown = listing_->rootIndex()](const QModelIndex& row) { return row.parent() != shown; });
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    Listed listed;
    for (const QModelIndex& row : std::as_const(rows))
        (files_->isDir(row) ? listed.folders : listed.files) << files_->filePath(row);
    return listed;
}

void NameBoxDialog::openFolder(const QString& path)
{
    setDirectory(path);
    nameBox_->clear();
}

// The completion list of the name box is a window of its own: it must not stay over the dialog
// once the dialog has moved on (to another folder, or past an Enter that left it open), nor
// outlive it on screen.
void NameBoxDialog::hideNameCompletion()
{
    if (QCompleter* completer = nameBox_->completer())
        completer->popup()->hide();
}

void NameBoxDialog::hideNameCompletionOnEachFolder()
{
    connect(files_, &QFileSystemModel::rootPathChanged, this, &NameBoxDialog::hideNameCompletion);
}

void NameBoxDialog::hideEvent(QHideEvent* event)
{
    hideNameCompletion();
    QFileDialog::hideEvent(event);
}

// --- AddFilesDialog ------------------------------------------------------------------------

AddFilesDialog::AddFilesDialog(QWidget* parent, const DesignScale& scale)
    : NameBoxDialog(parent), confirmedFilter_(kPdfFilter)
{
    setNameFilters({kPdfFilter, kAllFilesFilter});
    resize(scale.size(800, 500).boundedTo(screen()->availableGeometry().size()));
    fitFileDetailsToEachListing();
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
    offerAccept();
    chosen_.clear();
    if (exec() != QDialog::Accepted)
        return {};
    confirmedFilter_ = selectedNameFilter();
    fileName_ = chosen_.value(0);
    return chosen_;
}

void AddFilesDialog::accept()
{
    hideNameCompletion();
    if (!nameBoxHoldsTypedNames()) {
        const Listed listed = selectedInListing();
        if (!listed.files.isEmpty())
            return choose(listed.files);
        if (!listed.folders.isEmpty())
            return openFolder(listed.folders.constFirst());
    }
    takeTypedNames();
}

QStringList AddFilesDialog::typedNamesInBox() const
{
    const QDir folder = directory();
    return typedNames(nameBox()->text(),
                      [&folder](const QString& name) { return QFileInfo::exists(resolvedName(folder, name)); });
}

QStringList AddFilesDialog::typedPaths() const
{
    const QDir folder = directory();
    QStringList paths;
    for (const QString& name : typedNamesInBox())
        paths << resolvedName(folder, name);
    return paths;
}

// Typed names are taken in the order typed; what exists but cannot be counted is left to the
// counting, which says why.
void AddFilesDialog::takeTypedNames()
{
    const QDir folder = directory();
    QStringList paths;
    for (const QString& name : typedNamesInBox()) {
        paths << resolvedName(folder, name);
        if (!QFileInfo::exists(paths.constLast())) {
            QMessageBox::warning(this, windowTitle(), notFoundMessage(name));
            return;
        }
    }
    if (paths.size() == 1 && QFileInfo(paths.constFirst()).isDir())
        return openFolder(paths.constFirst());
    if (!paths.isEmpty())
        choose(paths);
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
        if (const QModelIndex file = files()->index(fileName_); file.isValid())
            listing()->selectionModel()->select(file, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    noteTheDialogsOwnText();
}

void AddFilesDialog::listEveryFileUnderAllFiles(const QString& filter)
{
    // "*.*" stands for every file, also one without an extension.
    if (filter == kAllFilesFilter)
        files()->setNameFilters({QStringLiteral("*")});
}

// Qt's own dialog starts its detail columns too narrow for a size, a file type or a date, and
// remembers their widths from one use to the next; each folder it lists widens them to what they
// show.
void AddFilesDialog::fitFileDetailsToEachListing()
{
    QTreeView* view = details();
    connect(files(), &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
}

// --- ExportDialog --------------------------------------------------------------------------

ExportDialog::ExportDialog(QWidget* parent)
    : NameBoxDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilters({kCsvFilter, kAnyFileFilter});
    setWindowTitle(QStringLiteral("Export CSV"));
}

QString ExportDialog::chooseFile()
{
    chosen_.clear();
    if (exec() != QDialog::Accepted)
        return {};
    return chosen_;
}

void ExportDialog::accept()
{
    hideNameCompletion();
    QString path;
    if (!nameBoxHoldsTypedNames()) {
        const Listed listed = selectedInListing();
        path = (listed.files + listed.folders).value(0);
    }
    if (path.isEmpty())
        path = typedPath();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isDir())
        return openFolder(path);
    if (const QString refusal = exportRefusal(path); !refusal.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refusal);
        return;
    }
    if (QFileInfo::exists(path) && !replaceAgreed(path))
        return;
    chosen_ = path;
    QDialog::accept();
}

QStringList ExportDialog::typedPaths() const
{
    const QString path = typedPath();
    return path.isEmpty() ? QStringList() : QStringList{path};
}

// The whole text is the one name, whatever it holds.
QString ExportDialog::typedPath() const
{
    const QString typed = nameBox()->text();
    if (typed.isEmpty())
        return {};
    const QString path = resolvedName(directory(), typed);
    return QFileInfo(path).isDir() ? path : withTypeExtension(path);
}

QString ExportDialog::withTypeExtension(const QString& path) const
{
    // With the pattern hidden the dialog names the chosen type by its bare label.
    const bool csv = selectedNameFilter().startsWith(kCsvFileType);
    const QString name = QFileInfo(path).fileName(); // none after a closing "/", which names a folder
    return csv && !name.isEmpty() && !name.contains(QLatin1Char('.')) ? path + QStringLiteral(".csv") : path;
}

// Qt's own question, asked about the file that will be written.
bool ExportDialog::replaceAgreed(const QString& path)
{
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace folvane
