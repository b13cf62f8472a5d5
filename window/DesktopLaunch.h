#pragma once

#include <QString>

namespace folvane {

// The author's web page, opened by the status strip's credit and the About box's link.
inline const QString kAuthorWebPage = QStringLiteral("https://www.example.com/folvane");

// Each launch hands the path or address to the desktop's opener as one argument, never through a
// shell, and returns without waiting for it. It throws folvane::Failure with launchFailureMessage
// when it cannot be started; when the opener or the file manager fails later, that failure goes to
// the failure report then. showInFileManager opens the folder only when no file manager took it.
void showInFileManager(const QString& path);
void openWithDefaultApplication(const QString& path);
void openAuthorWebPage();

// True only for an existing path that is not a folder; false for an empty path, a folder, a path
// ending in a separator, and a path that cannot be examined. Never fails.
bool fileExists(const QString& path);

// "An error occurred trying to start process '{0}' with working directory '{1}'. {2}"
QString launchFailureMessage(const QString& target, const QString& reason);

} // namespace folvane
