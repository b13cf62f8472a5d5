#pragma once

#include <QFileDialog>

namespace folvane {

// The open dialog of Add files: only files that exist can be chosen, however many are typed.
class AddFilesDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override;
};

// The save dialog of the export: ".csv" is added to a bare name only under "CSV File", and a
// name the export cannot be written to is refused here, before the question about replacing.
class ExportDialog : public QFileDialog {
public:
    explicit ExportDialog(QWidget* parent);
    void accept() override;
};

} // namespace folvane
