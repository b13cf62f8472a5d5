#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QHideEvent;
class QLineEdit;

namespace folvane {

class DesignScale;

// The open dialog of Add files: one object, reused for every use. Each use offers PDF files or
// every file and takes several files at once, only files that exist. The dialog keeps what its
// last confirmed use left in it: its file name (the first chosen file) and the chosen file type.
class AddFilesDialog : public QFileDialog {
public:
    AddFilesDialog(QWidget* parent, const DesignScale& scale);

    // The name the name box shows when the dialog opens; a full path opens its folder.
    void setFileName(const QString& name);

    // Shows the dialog modally. The chosen full paths in the dialog's order, or none when the
    // user cancelled; a cancelled use changes nothing the next use starts from.
    QStringList chooseFiles();

    void accept() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void listEveryFileUnderAllFiles(const QString& filter);
    void fitFileDetailsToEachListing();
    bool typedNamesExist();
    void showFileName();
    QLineEdit* nameBox() const;

    QString fileName_;
    QString confirmedFilter_;
};

// The save dialog of the export: ".csv" is added to a bare name only under "CSV File", and a
// name the export cannot be written to is refused here, before the question about replacing.
class ExportDialog : public QFileDialog {
public:
    explicit ExportDialog(QWidget* parent);
    void accept() override;

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace folvane
