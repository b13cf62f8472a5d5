#include "FileDialogs.h"

#include "DesignScale.h"
#include "ExportTarget.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

namespace folvane {
namespace {

const QString kPdfFilter = QStringLiteral("PDF Files (*.PDF)");
const QString kAllFilesFilter = QStringLiteral("All files (*.*)");

const QString kCsvFileType = QStringLiteral("CSV File");
const QString kCsvFilter = kCsvFileType + QStringLiteral(" (*.csv)");
const QString kAnyFileFilter = QStringLiteral("*.* (*)");

QLineEdit* nameBoxOf(const QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The completion list of the name box is a window of its own; it must not outlive the dialog
// on screen.
void hideNameCompletion(const QFileDialog& dialog)
{
    const QLineEdit* nameBox = nameBoxOf(dialog);
    if (QCompleter* completer = nameBox ? nameBox->completer() : nullptr)
        completer->popup()->hide();
}

// The names typed as "one" "two" ...; a single name without quotes the dialog checks itself.
QStringList quotedNames(const QString& typed)
{
    const QStringList parts = typed.split(QLatin1Char('"'));
    QStringList names;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        names << parts[i];
    return names;
}

bool isHomeRelative(const QString& name)
{
    return name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
}

// A typed name as the dialog takes it: from its folder, or from the home folder after "~".
bool typedFileExists(const QDir& folder, const QString& name)
{
    if (QFileInfo::exists(folder.absoluteFilePath(name)))
        return true;
    return isHomeRelative(name) && QFileInfo::exists(QDir::homePath() + name.mid(1));
}

} // namespace

AddFilesDialog::AddFilesDialog(QWidget* parent, const DesignScale& scale)
    : QFileDialog(parent), confirmedFilter_(kPdfFilter)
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
    if (exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = selectedFiles();
    confirmedFilter_ = selectedNameFilter();
    fileName_ = chosen.value(0);
    return chosen;
}

void AddFilesDialog::accept()
{
    // Only names the user typed are read from the box. What the dialog wrote there itself, the
    // names of the selected files (cut at the box's length, and a name may hold a quote), stands
    // for the selection, which the dialog takes as it is.
    if (nameBox()->isModified() && !typedNamesExist())
        return;
    QFileDialog::accept();
}

void AddFilesDialog::hideEvent(QHideEvent* event)
{
    hideNameCompletion(*this);
    QFileDialog::hideEvent(event);
}

// Of several typed names the dialog would quietly keep only those it finds.
bool AddFilesDialog::typedNamesExist()
{
    const QDir folder = directory();
    for (const QString& name : quotedNames(nameBox()->text())) {
        if (!typedFileExists(folder, name)) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(QFileInfo(name).fileName()));
            return false;
        }
    }
    return true;
}

// The file is selected in the list as well, so that Open takes it whole, whatever its name holds.
void AddFilesDialog::showFileName()
{
    selectFile(fileName_);
    if (!QFileInfo(fileName_).isAbsolute() || !QFileInfo::exists(fileName_))
        return;
    const auto* list = findChild<QListView*>(QStringLiteral("listView"));
    auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    if (const QModelIndex file = model ? model->index(fileName_) : QModelIndex(); file.isValid())
        list->selectionModel()->select(file, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QLineEdit* AddFilesDialog::nameBox() const
{
    return nameBoxOf(*this);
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
// show. A platform dialog has no such view and keeps its own layout, and its own size.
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
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilters({kCsvFilter, kAnyFileFilter});
}

void ExportDialog::accept()
{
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
