/*
 * Drives the main window's add-files and export dialogs the way a user would, by typing names,
 * pressing Return or clicking Save, choosing a file type, or clicking a listing entry, and then
 * checks what happened. The fixture's inDialog triggers a toolbar item and hands the file dialog
 * that opens to a callback. Inside that callback, confirmName types a name and captures the text
 * of whatever message box the name raised. Each test checks which message came up, whether the
 * dialog stayed open, and what ended up on disk: content, inode, link count, owner and file type.
 * Some cases need root, and AsOrdinaryUser scopes drop to an ordinary user's rights. Each
 * whenModalOpens handler is registered before the step that opens the modal, because that step
 * returns only once the modal has closed.
 */
#include "AsOrdinaryUser.h"
#include "Form1Fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

namespace folvane {
namespace {

using testing::AsOrdinaryUser;
using testing::kNobody;
using testing::ReportRecorder;
using testing::whenModalOpens;
using testing::writePdf;

// A file that cannot be opened reads as "<missing>" rather than as empty text, so a comparison
// with expected content fails visibly.
QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// ASSERT_TRUE in a void helper returns only from this helper; the calling test carries on, and the
// failure is recorded.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// lstat reports a symbolic link itself, not its target. The zero-initialised result is what comes
// back when the call fails, with the failure recorded by EXPECT_EQ.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Fixture helpers built on Form1Fixture's temporary folder and window items. inDialog and
// confirmName nest: the first runs the file dialog, and the second answers it from inside the
// first's callback.
class ExportAndDialogTest : public testing::Form1Fixture {
protected:
    // Runs `act` on the dialog that the item opens, showing the temporary folder; a dialog that
    // is still open afterwards is cancelled.
    void inDialog(const char* itemName, std::function<void(QFileDialog*)> act)
    {
        // Set only by the modal handler, so a toolbar item that opens no dialog fails the test
        // instead of passing silently.
        bool shown = false;
        whenModalOpens([&](QWidget* modal) {
            shown = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Relative names typed later resolve against the temporary folder.
            dialog->setDirectory(folder.path());
            act(dialog);
            // Rejecting a dialog the callback left open lets trigger() return.
            if (dialog->isVisible())
                dialog->reject();
        });
        item(itemName)->trigger();
        // Ends the wait for a modal once the item has run, so this handler cannot catch a modal
        // opened by a later step.
        testing::stopPendingModalPolls();
        EXPECT_TRUE(shown);
    }

    // The two ways of accepting the typed name: Return in the name box, or a click on the Save
    // button.
    enum class Confirm { ByReturn, BySave };

    // Types `typed` into the dialog's name box and presses Return, or clicks Save, as a user
    // would. Returns what the message box that came up said, if one did; the question before
    // replacing a file is answered by `replace`, any other message is dismissed.
    static QString confirmName(QFileDialog* dialog, const QString& typed, bool replace = false,
                               Confirm confirm = Confirm::ByReturn)
    {
        QString said;
        whenModalOpens([&said, replace](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            // Any box with a Yes button gets Yes when replace is set; every other box, or every
            // box when replace is false, is closed with Escape.
            if (replace && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Back in the dialog after a message, typing where the user types.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        edit->setFocus();
        // Selecting everything first makes the typed text replace whatever the name box already
        // holds.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        if (confirm == Confirm::BySave)
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save), Qt::LeftButton);
        else
            QTest::keyClick(edit, Qt::Key_Return);
        // If no message box came up, said stays empty. That is why callers compare with QString()
        // to mean "no message".
        testing::stopPendingModalPolls();
        return said;
    }

    // Exports over an existing file, agreeing to replace it.
    void exportReplacing(const QString& name)
    {
        // toolStripButton3 opens the export dialog. Passing true answers the replace question with
        // Yes, and the question's text must be the one shown.
        inDialog("toolStripButton3", [&](QFileDialog* dialog) {
            EXPECT_TRUE(confirmName(dialog, name, true).contains("already exists"));
        });
    }

    // Exactly one single-page a.pdf is in the grid; exportedText depends on this.
    void addOneFile()
    {
        writePdf(folder, "a.pdf", 1);
        addThroughDialog({"a.pdf"});
        ASSERT_EQ(grid()->rowCount(), 1);
    }

    // Messages show absolute paths, so expected texts are built from this.
    QString fullPath(const QString& name) const { return QFileInfo(folder.filePath(name)).absoluteFilePath(); }
    QString exportedText() const
    {
        // Every field is quoted and every row ends in CRLF. For a folder /tmp/x the second row is
        // "a.pdf","1","/tmp/x/a.pdf".
        return "\"FileName\",\"Pages\",\"Path\"\r\n\"a.pdf\",\"1\",\"" + fullPath("a.pdf") + "\"\r\n";
    }
};

// toolStripButton1 opens the add-files dialog, where several quoted names are typed at once.
TEST_F(ExportAndDialogTest, AddFilesRefusesSeveralNamesWhenOneIsMissingAndStaysOpen)
{
    writePdf(folder, "f02.pdf", 2);
    writePdf(folder, "f03.pdf", 3);
    QString said;
    bool stayedOpen = false;
    inDialog("toolStripButton1", [&](QFileDialog* dialog) {
        // One missing name among three must raise a message naming it, and the dialog must stay
        // open without adding anything.
        said = confirmName(dialog, R"("f02.pdf" "nothere.pdf" "f03.pdf")");
        stayedOpen = dialog->isVisible();
        // The user corrects the names and the dialog takes them.
        EXPECT_EQ(confirmName(dialog, R"("f02.pdf" "f03.pdf")"), QString());
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(said.contains("nothere.pdf")) << said.toStdString();
    // Only the corrected names are added, in the order typed.
    EXPECT_EQ(column(0), QStringList({"f02.pdf", "f03.pdf"}));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(ExportAndDialogTest, TheExportDialogRefusesWhatCannotBeWrittenSaysWhyAndStaysOpen)
{
    ReportRecorder recorder;
    addOneFile();
    // Mode 0444 makes locked.csv read-only; its content "old" is checked at the end to prove it
    // was left alone.
    writeFile(folder.filePath("locked.csv"), "old");
    ::chmod(QFile::encodeName(folder.filePath("locked.csv")).constData(), 0444);
    ::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0644);
    // The null-device case runs only as root, since mknod of a character device needs that
    // privilege.
    const bool root = ::geteuid() == 0;
    if (root) // a node of the system's null device, where a root user could replace the real one
        ::mknod(QFile::encodeName(folder.filePath("null")).constData(), S_IFCHR | 0666, makedev(1, 3));
    QDir(folder.path()).mkdir("inner");

    struct Refusal {
        QString typed;
        QString said;
    };
    // Each name typed with "*.*" chosen, and the exact message it must raise.
    std::vector<Refusal> refusals = {
        {"missing/list.csv", "Could not find a part of the path '" + fullPath("missing/list.csv") + "'."},
        {"locked.csv", "The file '" + fullPath("locked.csv") + "' is read-only."},
        {"pipe", "The path '" + fullPath("pipe") + "' is not a regular file."},
        {"missing/", "Could not find a part of the path '" + fullPath("missing") + "/'."},
    };
    if (root)
        refusals.push_back({"null", "The path '" + fullPath("null") + "' is not a regular file."});

    inDialog("toolStripButton3", [&](QFileDialog* dialog) {
        // A closing "/" names a folder, whose name takes no ".csv".
        EXPECT_EQ(confirmName(dialog, "missing/"), "Could not find a part of the path '" + fullPath("missing") + "/'.");
        // Names taken as typed: "*.*" chosen in the file-type box with the keyboard.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        // Down from the first entry must land on "*.*". With that type no ".csv" is appended, so
        // "pipe" and "null" are taken as typed.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentText(), "*.*");
        // Every refusal leaves the dialog open for the next try.
        for (const Refusal& refusal : refusals) {
            EXPECT_EQ(confirmName(dialog, refusal.typed), refusal.said);
            EXPECT_TRUE(dialog->isVisible()) << refusal.typed.toStdString();
        }
        // A folder name opens that folder; then a good name is taken.
        EXPECT_EQ(confirmName(dialog, "inner"), QString());
        // Typing a folder's name opens that folder and empties the name box, instead of exporting
        // to it.
        EXPECT_EQ(QDir(dialog->directory()), QDir(folder.filePath("inner")));
        EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), QString());
        // Saved in "inner", because the dialog now shows that folder.
        EXPECT_EQ(confirmName(dialog, "fine.csv"), QString());
        EXPECT_FALSE(dialog->isVisible());
    });

    // No refusal got as far as a recorded report.
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(contentOf(folder.filePath("locked.csv")), "old");
    // The FIFO and, as root, the device node are still of their own kind: nothing replaced them
    // with a regular file.
    EXPECT_TRUE(S_ISFIFO(statusOf(folder.filePath("pipe")).st_mode));
    if (root) {
        EXPECT_TRUE(S_ISCHR(statusOf(folder.filePath("null")).st_mode));
    }
    // Refusing "missing/list.csv" did not create the missing folder.
    EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
    EXPECT_EQ(contentOf(folder.filePath("inner/fine.csv")), exportedText());
}

// The save dialog takes the whole typed text as the one name, whatever quotes it holds, from the
// folder it shows or as a full path: that file alone is asked about and written, by Return or by
// Save.
TEST_F(ExportAndDialogTest, ATypedNameHoldingQuotesIsTheOneFileAskedAboutAndWritten)
{
    ReportRecorder recorder;
    addOneFile();
    QDir(folder.path()).mkdir("exp");
    const QString exp = fullPath("exp");
    writeFile(exp + "/list.csv", "old list");
    writeFile(exp + "/my\"list.csv", "old mine");
    struct Case {
        QString typed;
        QString written;
        QString asked; // the question before replacing, if one comes
        // With "CSV File" chosen, ".csv" is appended to a name lacking it. "report\"" uses "*.*"
        // and is written without one.
        const char* type = "CSV File";
    };
    // Quotes in the typed text never split it into several names: each row's name maps to exactly
    // one file.
    const Case cases[] = {
        {exp + "/q\"uote", "q\"uote.csv", {}},
        {exp + "/my \"Q3\" report", "my \"Q3\" report.csv", {}},
        {"my\"list.csv", "my\"list.csv", "my\"list.csv already exists.\nDo you want to replace it?"},
        {"new\"list", "new\"list.csv", {}},
        {"report\"", "report\"", {}, "*.*"},
    };
    for (const Case& c : cases) {
        for (const Confirm confirm : {Confirm::ByReturn, Confirm::BySave}) {
            SCOPED_TRACE(c.typed.toStdString() + (confirm == Confirm::BySave ? ", Save" : ", Return"));
            // Removing the target first means its content can only come from this run. Cases with
            // a question get an "old" file, so the replace question appears.
            QFile::remove(exp + "/" + c.written);
            if (!c.asked.isEmpty())
                writeFile(exp + "/" + c.written, "old");
            QString said;
            bool closed = false;
            inDialog("toolStripButton3", [&](QFileDialog* dialog) {
                dialog->setDirectory(exp);
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                types->setFocus();
                // Steps down until the wanted type or the last entry; the ASSERT then catches a
                // type that is not offered.
                while (types->currentIndex() + 1 < types->count() && types->currentText() != c.type)
                    QTest::keyClick(types, Qt::Key_Down);
                ASSERT_EQ(types->currentText(), c.type);
                said = confirmName(dialog, c.typed, true, confirm);
                closed = !dialog->isVisible();
            });
            EXPECT_EQ(said, c.asked);
            EXPECT_TRUE(closed);
            EXPECT_EQ(contentOf(exp + "/" + c.written), exportedText());
        }
    }
    // The streamed message is evaluated only when the check fails, that is, when reports holds an
    // entry.
    EXPECT_TRUE(recorder.reports.empty()) << recorder.reports[0].text.toStdString();
    EXPECT_EQ(contentOf(exp + "/list.csv"), "old list");
    // Exactly one file per case, plus the untouched list.csv; "my\"list.csv" now holds the export,
    // not "old mine".
    EXPECT_EQ(QDir(exp).entryList(QDir::Files, QDir::Name),
              QStringList({"list.csv", "my \"Q3\" report.csv", "my\"list.csv", "new\"list.csv", "q\"uote.csv", "report\""}));
    // Nothing was written beside a.pdf in the parent folder, although the dialog started there.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"a.pdf", "exp"}));
}

// A file clicked in the listing is the name while the name box shows it as the dialog wrote it.
TEST_F(ExportAndDialogTest, AClickedFileIsTheOneAskedAboutAndReplaced)
{
    ReportRecorder recorder;
    addOneFile();
    writeFile(folder.filePath("list.csv"), "old list");
    writeFile(folder.filePath("my\"list.csv"), "old mine");
    QString said;
    inDialog("toolStripButton3", [&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        // The listing fills in asynchronously. Waiting up to 60 seconds for at least two rows
        // ensures the entry exists before searching for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 60000));
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                           Qt::DisplayRole, "my\"list.csv", 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Clicked as a user clicks, so that the focus moves to the listing.
        const QPoint at = view->viewport()->mapTo(dialog, view->visualRect(found.first()).center());
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        // The click put the listed name, quote included, into the name box.
        ASSERT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "my\"list.csv");
        whenModalOpens([&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        // Save with the clicked name must ask about that file, and the handler answers Yes.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save), Qt::LeftButton);
        testing::stopPendingModalPolls();
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(said, "my\"list.csv already exists.\nDo you want to replace it?");
    EXPECT_EQ(contentOf(folder.filePath("my\"list.csv")), exportedText());
    // The similarly named list.csv is untouched.
    EXPECT_EQ(contentOf(folder.filePath("list.csv")), "old list");
    EXPECT_TRUE(recorder.reports.empty());
}

// A folder where the user may not create files: a new file there is refused in the dialog, and
// the user's own file there is written in place.
TEST_F(ExportAndDialogTest, InAFolderClosedToNewFilesOnlyAnExistingFileIsWrittenInPlace)
{
    ReportRecorder recorder;
    addOneFile();
    const QString shut = folder.filePath("shut");
    QDir(folder.path()).mkdir("shut");
    // The old text is longer than the export, so a correct in-place write must also cut the file
    // to the new length.
    writeFile(folder.filePath("shut/own.csv"), "old text that is longer than the export, so it must be cut");
    const QByteArray shutName = QFile::encodeName(shut);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    if (::geteuid() == 0) {
        // As root, own.csv is given to kNobody, so it no longer belongs to root.
        ASSERT_EQ(::chown(QFile::encodeName(folder.filePath("shut/own.csv")).constData(), kNobody, kNobody), 0);
    }
    ::chmod(shutName.constData(), 0555);
    // The inode number proves later that own.csv was written in place, not replaced.
    const ino_t ownFile = statusOf(folder.filePath("shut/own.csv")).st_ino;

    QString refused;
    {
        // The ordinary rights last only for this scope, so the chmod after it runs with the
        // original rights.
        const AsOrdinaryUser user;
        ASSERT_TRUE(user.ordinary()) << "cannot take the rights of an ordinary user";
        inDialog("toolStripButton3", [&](QFileDialog* dialog) {
            refused = confirmName(dialog, "shut/new.csv");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(confirmName(dialog, "shut/own.csv", true).contains("already exists"));
        });
    }
    ::chmod(shutName.constData(), 0755);

    // The new file is refused with an access message while the dialog stays open.
    EXPECT_EQ(refused, "Access to the path '" + fullPath("shut/new.csv") + "' is denied.");
    EXPECT_FALSE(QFile::exists(folder.filePath("shut/new.csv")));
    EXPECT_TRUE(recorder.reports.empty()) << recorder.reports[0].text.toStdString();
    EXPECT_EQ(contentOf(folder.filePath("shut/own.csv")), exportedText());
    // Same inode: the export overwrote own.csv itself, since no new file could be made in the
    // folder.
    EXPECT_EQ(statusOf(folder.filePath("shut/own.csv")).st_ino, ownFile);
}

TEST_F(ExportAndDialogTest, ReplacingAFileKeepsItsOtherNames)
{
    ReportRecorder recorder;
    addOneFile();
    writeFile(folder.filePath("linked.csv"), "old");
    // A second hard link to the same file, under another name.
    ASSERT_EQ(::link(QFile::encodeName(folder.filePath("linked.csv")).constData(),
                     QFile::encodeName(folder.filePath("other name.csv")).constData()),
              0);
    exportReplacing("linked.csv");
    EXPECT_EQ(contentOf(folder.filePath("linked.csv")), exportedText());
    EXPECT_EQ(contentOf(folder.filePath("other name.csv")), exportedText());
    // Both names still share one file, so the export went into the existing inode.
    EXPECT_EQ(statusOf(folder.filePath("linked.csv")).st_nlink, 2u);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ExportAndDialogTest, ReplacingAnotherUsersFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    ReportRecorder recorder;
    addOneFile();
    // Root gives the new file the old owner and group.
    writeFile(folder.filePath("theirs.csv"), "old");
    // kNobody owns theirs.csv before root replaces it.
    ASSERT_EQ(::chown(QFile::encodeName(folder.filePath("theirs.csv")).constData(), kNobody, kNobody), 0);
    exportReplacing("theirs.csv");
    const struct stat theirs = statusOf(folder.filePath("theirs.csv"));
    // Owner and group stay kNobody after the replacement.
    EXPECT_EQ(theirs.st_uid, kNobody);
    EXPECT_EQ(theirs.st_gid, kNobody);
    EXPECT_EQ(contentOf(folder.filePath("theirs.csv")), exportedText());

    // An ordinary user who may write root's file but not give a file to root: written in place.
    QDir(folder.path()).mkdir("shared");
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder.filePath("shared")).constData(), 0777);
    // The folder and file are open to everyone but owned by root, so an ordinary user may write
    // the file but cannot give a new file to root.
    writeFile(folder.filePath("shared/common.csv"), "old");
    ::chmod(QFile::encodeName(folder.filePath("shared/common.csv")).constData(), 0666);
    const struct stat before = statusOf(folder.filePath("shared/common.csv"));
    {
        const AsOrdinaryUser user;
        ASSERT_TRUE(user.ordinary()) << "cannot take the rights of an ordinary user";
        exportReplacing("shared/common.csv");
    }
    const struct stat after = statusOf(folder.filePath("shared/common.csv"));
    // Same inode and still owned by root, so the file was written in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(contentOf(folder.filePath("shared/common.csv")), exportedText());
    // No extra file is left in the shared folder.
    EXPECT_EQ(QDir(folder.filePath("shared")).entryList(QDir::Files), QStringList({"common.csv"}));
    EXPECT_TRUE(recorder.reports.empty());
}

// A name that is a symbolic link is written through to where the link points: that is the folder
// that must exist, and the refusal names the name the user chose.
TEST_F(ExportAndDialogTest, ALinkIsCheckedAndWrittenWhereItPoints)
{
    ReportRecorder recorder;
    addOneFile();
    writeFile(folder.filePath("real.csv"), "old");
    const auto link = [&](const char* target, const char* name) {
        ASSERT_EQ(::symlink(target, QFile::encodeName(folder.filePath(name)).constData()), 0) << name;
    };
    // A link into a folder that does not exist.
    link("nowhere/x.csv", "dangling.csv");
    // A link to a link, whose end is also in the missing folder.
    link("dangling.csv", "chain.csv");
    link("real.csv", "good.csv");
    // The target made.csv does not exist yet, but its folder does.
    link("made.csv", "fresh.csv");

    inDialog("toolStripButton3", [&](QFileDialog* dialog) {
        for (const QString name : {"dangling.csv", "chain.csv"}) {
            // The refusal names the link the user typed, not its target.
            EXPECT_EQ(confirmName(dialog, name), "Could not find a part of the path '" + fullPath(name) + "'.");
            EXPECT_TRUE(dialog->isVisible()) << name.toStdString();
        }
        // good.csv points at the existing real.csv, so the replace question comes.
        EXPECT_TRUE(confirmName(dialog, "good.csv", true).contains("already exists"));
        EXPECT_FALSE(dialog->isVisible());
    });
    // No question for fresh.csv: its target does not exist, so made.csv is created.
    inDialog("toolStripButton3", [&](QFileDialog* dialog) { EXPECT_EQ(confirmName(dialog, "fresh.csv"), QString()); });

    EXPECT_TRUE(recorder.reports.empty()) << recorder.reports[0].text.toStdString();
    // Following the dangling links created no folder.
    EXPECT_FALSE(QFile::exists(folder.filePath("nowhere")));
    EXPECT_EQ(contentOf(folder.filePath("real.csv")), exportedText());
    EXPECT_EQ(contentOf(folder.filePath("made.csv")), exportedText());
    // Every link is still a link; the writes went to the targets.
    for (const char* name : {"dangling.csv", "good.csv", "fresh.csv"})
        EXPECT_TRUE(S_ISLNK(statusOf(folder.filePath(name)).st_mode)) << name;
}

} // namespace
} // namespace folvane
