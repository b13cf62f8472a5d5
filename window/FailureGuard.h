#pragma once

#include "FailureReport.h"

#include <QString>

#include <exception>
#include <functional>

namespace folvane {

// Every event handler runs through here: a failure that escapes it ends that handler, keeps
// what it already changed and is shown in the failure report.
class FailureGuard {
public:
    static void run(const std::function<void()>& handler);

    template <typename Handler>
    static auto guarded(Handler handler)
    {
        return [handler]() { run(handler); };
    }

    // Ends the program as "&Quit" does: every window closes, every running loop ends, and the
    // process ends with exit code 0. The session's end goes the same way.
    static void quitProgram();

    // True once the program is ending: callers that run nested loops stop there, and a window
    // not yet shown stays hidden.
    static bool quitRequested();

    // The seam through which tests see and answer reports without a person.
    using Reporter = std::function<ReportAnswer(const FailureReportContent&)>;
    static void setReporter(Reporter reporter);

private:
    // Shows (or, while a report is open, drops) the report for the failure being handled.
    static void reportCurrentFailure();
};

// The report's main text for a failure message: trailing full stops replaced by one.
QString failureReportText(const QString& message, const QString& kind);

} // namespace folvane
