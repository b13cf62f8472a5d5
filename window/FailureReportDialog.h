/*
 * The modal failure report: ask fits it to the primary screen's working area, centres it, runs it
 * and returns the answer chosen.
 */
#pragma once

#include "FailureReport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace folvane {

struct WorkingArea;

// The modal report for a failure that escaped an event handler.
class FailureReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit FailureReportDialog(const FailureReportContent& content, QWidget* parent = nullptr);

    ReportAnswer ask();

private:
    void toggleDetails();
    void fitWidthTo(int availableWidth);
    void placeIn(const WorkingArea& area);

    QLabel* text_ = nullptr;
    QPlainTextEdit* detailsBox_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    // The widest the details box's minimum may be, which is the screen's room less the side
    // margins; fitWidthTo sets it, and it is unbounded until then.
    int widthLimit_ = QWIDGETSIZE_MAX;
    // Only the Quit button sets Quit, and ask resets this to Continue first.
    ReportAnswer answer_ = ReportAnswer::Continue;
};

} // namespace folvane
