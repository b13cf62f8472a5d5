// A stand-in for the desktop's file manager on the session bus, for the window tests.
// Argument: "answer" replies at once, "refuse" replies with an error, "late" replies after a
// second and a half. It prints "ready" once it owns its name, "asked <uri>" for each call and
// "answered <milliseconds since the epoch>" as it replies.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <iostream>
#include <utility>

class StubFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit StubFileManager(QString mode) : mode_(std::move(mode)) {}

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        say("asked " + uris.join(QLatin1Char(' ')));
        if (mode_ == QLatin1String("refuse")) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("the stub refuses"));
        } else if (mode_ == QLatin1String("late")) {
            setDelayedReply(true);
            const QDBusMessage call = message();
            QTimer::singleShot(1500, [call] {
                QDBusConnection::sessionBus().send(call.createReply());
                sayAnswered();
            });
            return;
        }
        sayAnswered();
    }

private:
    static void say(const QString& line) { std::cout << line.toStdString() << std::endl; }
    static void sayAnswered() { say(QStringLiteral("answered %1").arg(QDateTime::currentMSecsSinceEpoch())); }

    QString mode_;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    StubFileManager manager(application.arguments().value(1));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    std::cout << "ready" << std::endl;
    return application.exec();
}

#include "StubFileManager.moc"
