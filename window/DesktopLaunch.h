#pragma once

#include <QString>

namespace folvane {

// The author's web page, opened by the status strip's credit and the About box's link.
inline const QString kAuthorWebPage = QStringLiteral("https://www.example.com/folvane");

// Each launch hands the path or address over as one argument, never through a shell, and throws
// folvane::Failure with launchFailureMessage when it cannot be started.
void showInFileManager(const QString& path);
void openWithDefaultApplication(const QString& path);
void openAuthorWebPage();

// "An error occurred trying to start process '{0}' with working directory '{1}'. {2}"
QString launchFailureMessage(const QString& target, const QString& reason);

} // namespace folvane
