#include "FailureGuard.h"

#include "Failure.h"
#include "FailureReportDialog.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <QWidget>

#include <cxxabi.h>
#include <link.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace folvane {
namespace {

FailureGuard::Reporter& testReporter()
{
    static FailureGuard::Reporter reporter;
    return reporter;
}

bool reportOpen = false;
bool quitChosen = false;

const QString kExplanation = QStringLiteral(
    "Unhandled exception has occurred in your application. If you click Continue, the application "
    "will ignore this error and attempt to continue. If you click Quit, the application will close "
    "immediately.");

QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

struct FailureFacts {
    QString kind;
    QString message;
};

FailureFacts factsOfCurrentFailure()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return {demangled(typeid(failure).name()), QString::fromUtf8(failure.what())};
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? demangled(type->name()) : QStringLiteral("unknown exception"), QString()};
    }
}

// The executable and the shared libraries in the order the loader took them in; mapped data
// files (fonts, caches, locales) are no modules, and the loader's own list never holds them.
QString loadedModules()
{
    QStringList modules;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* list) {
            const QString name = QFile::decodeName(module->dlpi_name);
            // The executable has no name here; the kernel's virtual object has no file.
            if (name.isEmpty())
                static_cast<QStringList*>(list)->append(QCoreApplication::applicationFilePath());
            else if (name.startsWith(QLatin1Char('/')))
                static_cast<QStringList*>(list)->append(name);
            return 0;
        },
        &modules);
    return modules.join(QLatin1Char('\n'));
}

// Handlers running now, a handler run inside another's nested loop counted on top of it.
int handlersRunning = 0;

const char* const kOpenedInHandler = "folvaneOpenedInHandler";

// The owner of the modal dialog that closed last, while the handler that opened the dialog goes
// on and no window has been activated since. A window system may hand the activation back to
// the owner only later (X11 does, through the window manager); until then the owner is the
// window in the foreground.
struct ClosedDialog {
    QPointer<QWidget> owner;
    int openedInHandler = 0;
};

ClosedDialog& closedDialog()
{
    static ClosedDialog closed;
    return closed;
}

bool isOwnedModalWindow(const QObject* watched)
{
    if (!watched->isWidgetType())
        return false;
    const auto* window = static_cast<const QWidget*>(watched);
    return window->isWindow() && window->isModal() && window->parentWidget();
}

class ForegroundWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            closedDialog().owner = nullptr;
            break;
        case QEvent::Show:
            if (!event->spontaneous() && isOwnedModalWindow(watched))
                watched->setProperty(kOpenedInHandler, handlersRunning);
            break;
        case QEvent::Hide:
            if (!event->spontaneous() && isOwnedModalWindow(watched)) {
                const auto* dialog = static_cast<const QWidget*>(watched);
                if (const int handler = dialog->property(kOpenedInHandler).toInt(); handler > 0)
                    closedDialog() = {dialog->parentWidget()->window(), handler};
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Once the handler that opened the dialog has ended, the owner's turn in the foreground is over.
void forgetClosedDialogOf(int handler)
{
    if (closedDialog().openedInHandler >= handler)
        closedDialog().owner = nullptr;
}

void watchForeground()
{
    qApp->installEventFilter(new ForegroundWatch(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(watchForeground)

// The title of the program's window in the foreground.
QString reportCaption()
{
    const QWidget* foreground = QApplication::activeWindow();
    if (!foreground && closedDialog().owner && closedDialog().owner->isVisible())
        foreground = closedDialog().owner;
    if (foreground && !foreground->windowTitle().isEmpty())
        return foreground->windowTitle();
    return QStringLiteral("Application Error");
}

FailureReportContent contentFor(const FailureFacts& facts)
{
    FailureReportContent content;
    content.caption = reportCaption();
    content.text = kExplanation + QStringLiteral("\n\n") + failureReportText(facts.message, facts.kind);
    content.details = QStringLiteral("Exception: %1\nMessage: %2\n\n************** Loaded modules **************\n%3")
                          .arg(facts.kind, facts.message, loadedModules());
    return content;
}

bool desktopIsInteractive()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Open for as long as it is shown, and no longer on any way out: a report that fails itself
// (out of memory) must not leave every later failure dropped.
ReportAnswer showReport(const FailureReportContent& content)
{
    reportOpen = true;
    const auto closed = qScopeGuard([] { reportOpen = false; });
    if (testReporter())
        return testReporter()(content);
    if (desktopIsInteractive()) {
        FailureReportDialog dialog(content);
        return dialog.ask();
    }
    return ReportAnswer::Continue;
}

} // namespace

QString failureReportText(const QString& message, const QString& kind)
{
    if (message.isEmpty())
        return kind + QLatin1Char('.');
    qsizetype end = message.size();
    while (end > 0 && message.at(end - 1) == QLatin1Char('.'))
        --end;
    return message.left(end) + QLatin1Char('.');
}

void FailureGuard::run(const std::function<void()>& handler)
{
    const int depth = ++handlersRunning;
    const auto ended = qScopeGuard([depth] {
        forgetClosedDialogOf(depth);
        --handlersRunning;
    });
    try {
        handler();
    } catch (...) {
        reportCurrentFailure();
    }
}

void FailureGuard::reportCurrentFailure()
{
    if (reportOpen)
        return;
    const FailureReportContent content = contentFor(factsOfCurrentFailure());
    if (showReport(content) == ReportAnswer::Quit)
        quitProgram();
}

void FailureGuard::quitProgram()
{
    quitChosen = true;
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
    // Also ends a loop that has not started yet (a failure while the window first loads).
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool FailureGuard::quitRequested()
{
    return quitChosen;
}

void FailureGuard::setReporter(Reporter reporter)
{
    testReporter() = std::move(reporter);
}

} // namespace folvane
