#include "FileDialogs.h"

#include "ExportTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace folvane {
namespace {

const QString kCsvFileType = QStringLiteral("CSV File");
const QString kCsvFilter = kCsvFileType + QStringLiteral(" (*.csv)");
const QString kAnyFileFilter = QStringLiteral("*.* (*)");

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

void AddFilesDialog::accept()
{
    // Of several typed names the dialog would quietly keep only those it finds.
    const QLineEdit* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QDir folder = directory();
    for (const QString& name : quotedNames(nameBox ? nameBox->text() : QString())) {
        if (!typedFileExists(folder, name)) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(QFileInfo(name).fileName()));
            return;
        }
    }
    QFileDialog::accept();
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

} // namespace folvane
