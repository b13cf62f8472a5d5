#pragma once

#include <QString>

namespace folvane {

// What the failure report shows for one failure.
struct FailureReportContent {
    QString caption;
    QString text;    // the fixed explanation, an empty line, then the failure's message
    QString details; // kind, message and the loaded modules, for "&Details"
};

enum class ReportAnswer { Continue, Quit };

} // namespace folvane
