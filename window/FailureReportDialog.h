#pragma once

#include "FailureGuard.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace folvane {

// The modal report for a failure that escaped an event handler.
class FailureReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit FailureReportDialog(const FailureReportContent& content, QWidget* parent = nullptr);

    ReportAnswer ask();

private:
    void toggleDetails();

    QPlainTextEdit* detailsBox_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    ReportAnswer answer_ = ReportAnswer::Continue;
};

} // namespace folvane
