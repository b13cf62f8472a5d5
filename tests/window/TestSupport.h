#pragma once

#include "Failure.h"
#include "FailureGuard.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace folvane::testing {

// Sets an environment variable for as long as it lives; the value before, or its absence, comes back after.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name_, value);
    }
    ~ScopedEnvironmentVariable()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

// A small PDF-like file with the given number of page objects.
inline QString writePdf(const QTemporaryDir& folder, const QString& name, int pages)
{
    QByteArray text = "%PDF-1.4\n1 0 obj <</Type /Pages /Kids [] /Count " + QByteArray::number(pages) + ">> endobj\n";
    for (int page = 0; page < pages; ++page)
        text += QByteArray::number(page + 2) + " 0 obj <</Type /Page /Parent 1 0 R>> endobj\n";
    text += "%%EOF\n";
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// The polls still waiting for a modal window; a test that expected one which never came must
// not leave its poll to act on the next test's dialog.
inline QList<QPointer<QTimer>>& pendingModalPolls()
{
    static QList<QPointer<QTimer>> polls;
    return polls;
}

// Stops waiting for the modal windows that have not come and tells how many there were. A test
// stops the waits for windows that may or may not come; at the end of every test the waits left
// are stopped, and any there were fail the test.
inline qsizetype stopPendingModalPolls()
{
    const qsizetype waiting = pendingModalPolls().size();
    for (const QPointer<QTimer>& poll : pendingModalPolls())
        delete poll.data();
    pendingModalPolls().clear();
    return waiting;
}

// Acts on the next modal window (a dialog opened with exec) as soon as it is up: shown and
// active, with its keyboard focus where a user would find it. The modal window up when the wait
// begins is not the next one, however often the poll meets it before another opens. The window
// must come before the test ends (or the test stops waiting for it).
inline void whenModalOpens(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    pendingModalPolls().append(poll);
    poll->setInterval(10);
    const QPointer<QWidget> upBefore = QApplication::activeModalWidget();
    QObject::connect(poll, &QTimer::timeout, [poll, act, upBefore] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal != upBefore && modal->isVisible() && modal->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            pendingModalPolls().removeAll(poll);
            act(modal);
        }
    });
    poll->start();
}

// The message of the folvane::Failure that the action throws.
inline std::string failureMessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    ADD_FAILURE() << "expected a failure";
    return {};
}

// Records every failure report and answers it.
class ReportRecorder {
public:
    explicit ReportRecorder(ReportAnswer answer = ReportAnswer::Continue)
    {
        FailureGuard::setReporter([this, answer](const FailureReportContent& content) {
            reports.push_back(content);
            return answer;
        });
    }
    ~ReportRecorder() { FailureGuard::setReporter({}); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    std::vector<FailureReportContent> reports;
};

} // namespace folvane::testing
