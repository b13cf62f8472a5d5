#include "Form1Fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace folvane {
namespace {

using testing::ReportRecorder;
using testing::whenModalOpens;
using testing::writePdf;

// The open dialog driven as a user drives it: clicks and keys go to its window, so the focus
// moves with them and the dialog writes its name box as it does for a user.
class AddFilesDialogTest : public testing::Form1Fixture {
protected:
    // Runs `act` on the dialog of Add Files once it lists the temporary folder with at least
    // `files` names; a dialog still open afterwards is cancelled.
    void inDialog(int files, std::function<void(QFileDialog*)> act) { inDialog(folder.path(), files, act); }

    void inDialog(const QString& shown, int files, std::function<void(QFileDialog*)> act)
    {
        // A popup still open would keep the dialog from becoming the active window.
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        bool opened = false;
        whenModalOpens([&](QWidget* modal) {
            opened = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog) {
                // Another folder clears the list's selection: a dialog showing this one is left so.
                if (QDir(dialog->directory()) != QDir(shown))
                    dialog->setDirectory(shown);
                if (listsAtLeast(dialog, files))
                    act(dialog);
                else
                    ADD_FAILURE() << "the dialog did not list " << files << " names in " << shown.toStdString();
            }
            if (auto* open = qobject_cast<QDialog*>(modal); open && open->isVisible())
                open->reject();
        });
        item("toolStripButton1")->trigger();
        testing::stopPendingModalPolls();
        EXPECT_TRUE(opened);
    }

    // The files as the dialog shows them, in its plain list or in its detail view.
    static QAbstractItemView* shownFiles(QFileDialog* dialog)
    {
        auto* list = dialog->findChild<QAbstractItemView*>("listView");
        return list->isVisible() ? list : dialog->findChild<QAbstractItemView*>("treeView");
    }

    static QLineEdit* nameBoxOf(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

    static void clickName(QFileDialog* dialog, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QAbstractItemView* view = shownFiles(dialog);
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                           Qt::DisplayRole, name, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        view->scrollTo(found.first());
        const QPoint at = view->viewport()->mapTo(dialog, view->visualRect(found.first()).center());
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, modifiers, at);
    }

    // Chooses "All files (*.*)" with the keyboard, as a user would, and waits for the listing.
    static void showAllFiles(QFileDialog* dialog, int files)
    {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        types->setFocus();
        for (int step = 0; step < types->count() && types->currentText() != "All files (*.*)"; ++step)
            QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentText(), "All files (*.*)");
        ASSERT_TRUE(listsAtLeast(dialog, files));
    }

    // The dialog lists a folder in the background: true once it lists `files` names or more.
    static bool listsAtLeast(QFileDialog* dialog, int files)
    {
        const QAbstractItemView* view = shownFiles(dialog);
        return QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= files; }, 60000);
    }

    // The name box's completion list, a window of its own, comes up a little after the key that
    // calls for it: true once it shows.
    static bool completionListShows()
    {
        return QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 60000);
    }

    // The given names in the order the dialog lists them at this moment: it sorts a folder a
    // little after it has listed it.
    static QStringList inListedOrder(QFileDialog* dialog, QStringList names)
    {
        const QAbstractItemView* view = shownFiles(dialog);
        const auto rowOf = [view](const QString& name) {
            const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                               Qt::DisplayRole, name, 1, Qt::MatchExactly);
            return found.isEmpty() ? -1 : found.first().row();
        };
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return rowOf(a) < rowOf(b); });
        return names;
    }

    // Replaces the name box's text by typing, key by key.
    static void typeName(QFileDialog* dialog, const QString& typed)
    {
        QLineEdit* nameBox = nameBoxOf(dialog);
        nameBox->setFocus();
        nameBox->selectAll();
        for (const QChar key : typed)
            QTest::keyClick(dialog->windowHandle(), key.toLatin1());
    }

    // Presses Open; returns what the message that came up said, if one did, and dismisses it.
    static QString clickOpen(QFileDialog* dialog)
    {
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        return saidWhile([&] { QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton); });
    }

    static QString pressEnter(QFileDialog* dialog)
    {
        return saidWhile([&] { QTest::keyClick(dialog->windowHandle(), Qt::Key_Return); });
    }

    static QString saidWhile(const std::function<void()>& act)
    {
        QString said;
        whenModalOpens([&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        act();
        testing::stopPendingModalPolls();
        return said;
    }

    static QString notFound(const QString& name)
    {
        return name + "\nFile not found.\nPlease verify the correct file name was given.";
    }
};

// The dialog writes a clicked name into its name box, and after a confirmed use the first chosen
// file: neither is read back as names typed between quotes.
TEST_F(AddFilesDialogTest, AClickedNameWithAQuoteIsAddedAndRememberedWithoutHarm)
{
    const QString quoted = "quo\"te,comma.pdf";
    writePdf(folder, quoted, 2);
    writePdf(folder, "plain.pdf", 3);
    QString said;
    inDialog(2, [&](QFileDialog* dialog) {
        clickName(dialog, quoted);
        ASSERT_EQ(nameBoxOf(dialog)->text(), quoted);
        said = clickOpen(dialog);
    });
    EXPECT_EQ(said, QString());
    EXPECT_EQ(column(0), QStringList({quoted}));

    // Open straight away takes the remembered file; a click takes another one.
    inDialog(2, [&](QFileDialog* dialog) {
        ASSERT_EQ(nameBoxOf(dialog)->text(), quoted);
        said = clickOpen(dialog);
    });
    EXPECT_EQ(said, QString());
    inDialog(2, [&](QFileDialog* dialog) {
        clickName(dialog, "plain.pdf");
        said = clickOpen(dialog);
    });
    EXPECT_EQ(said, QString());
    EXPECT_EQ(column(0), QStringList({quoted, quoted, "plain.pdf"}));
    EXPECT_EQ(column(1), QStringList({"2", "2", "3"}));
}

TEST_F(AddFilesDialogTest, SelectingThousandsOfLongNamesAddsThemAllThoughTheNameBoxCannotHoldThem)
{
    constexpr int kFiles = 5000;
    QStringList names;
    for (int file = 0; file < kFiles; ++file) {
        names << QStringLiteral("quarterly-statement-of-accounts-for-the-region-%1.pdf").arg(file, 4, 10, QLatin1Char('0'));
        writePdf(folder, names.last(), 1);
    }
    QString said;
    qsizetype shownLength = 0;
    inDialog(kFiles, [&](QFileDialog* dialog) {
        clickName(dialog, names.first());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        shownLength = nameBoxOf(dialog)->text().size();
        said = clickOpen(dialog);
    });
    EXPECT_EQ(shownLength, nameBoxOf(window->findChild<QFileDialog*>("openFileDialog1"))->maxLength());
    EXPECT_EQ(said, QString());
    QStringList added = column(0);
    added.sort();
    EXPECT_EQ(added, names);
}

// The name box echoes a selection as "one" "two" ...; read back, a quote in a name would name
// other files or the folder itself. A selection is taken from the listing, files only, in the
// order the listing shows them, however it was clicked.
TEST_F(AddFilesDialogTest, ClickedFilesAreAddedInTheListedOrderWhateverTheirNamesHold)
{
    struct Case {
        const char* quote;
        QStringList selected; // files, and folders ending in "/"
        QStringList others;   // beside them, not selected
    };
    const Case cases[] = {
        {"at the start of a name", {"\"lead.pdf", "plain.pdf"}, {"other.pdf"}},
        {"in the middle", {"quo\"te.pdf", "r\u00e9sum\u00e9.pdf"}, {"quo.pdf"}},
        {"at the end", {"tail.pdf\"", "-dash.pdf"}, {"tail.pdf"}}, // listed under "All files"
        {"two in one name", {"\"both\".pdf", "-dash.pdf"}, {".pdf"}},
        {"two in one name, its tail another file", {"a\"b\"c.pdf", "d.pdf"}, {"c.pdf"}},
        {"none, a folder selected beside the files", {"one.pdf", "inner/", "two.pdf"}, {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quote);
        window->ClearAll();
        const QString sub = QString::number(++round);
        QDir(folder.path()).mkdir(sub);
        const QString shown = folder.filePath(sub);
        QStringList shownNames, files;
        for (const QString& name : c.selected + c.others) {
            if (name.endsWith('/')) {
                QDir(shown).mkdir(name);
            } else {
                writePdf(folder, sub + "/" + name, 1);
                if (c.selected.contains(name))
                    files << name;
            }
            if (!name.startsWith('.'))
                shownNames << name.chopped(name.endsWith('/') ? 1 : 0);
        }
        QStringList expected;
        QString said;
        bool stayedOpen = true;
        inDialog(shown, 0, [&](QFileDialog* dialog) {
            showAllFiles(dialog, static_cast<int>(shownNames.size()));
            // Clicked against the listed order: the last listed first.
            QStringList clicks;
            for (const QString& name : c.selected)
                clicks << name.chopped(name.endsWith('/') ? 1 : 0);
            clicks = inListedOrder(dialog, clicks);
            std::reverse(clicks.begin(), clicks.end());
            clickName(dialog, clicks.takeFirst());
            for (const QString& name : clicks)
                clickName(dialog, name, Qt::ControlModifier);
            expected = inListedOrder(dialog, files);
            said = clickOpen(dialog);
            stayedOpen = dialog->isVisible();
        });
        EXPECT_EQ(said, QString());
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(column(0), expected);
        for (const QString& path : column(2))
            EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(shown).absoluteFilePath());
    }
}

// The name box holds 32,767 characters of the echo "name" "name" ..., each name of n characters
// taking n + 3: the lengths below cut it at each kind of place. Every listed file is added.
TEST_F(AddFilesDialogTest, SelectingAllAddsEveryListedFileWhereverTheNameBoxCutsItsEcho)
{
    struct Case {
        const char* cut;
        int nameLength;
        QString endOfBox;
    };
    const Case cases[] = {
        {"on an opening quote", 124, " \""},
        {"on a closing quote", 125, "f\""},
        {"on the space between", 148, "\" "},
        {"inside a name", 130, "xx"},
    };
    constexpr int kFiles = 260;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        window->ClearAll();
        const QString sub = QString::number(c.nameLength);
        QDir(folder.path()).mkdir(sub);
        const QString shown = folder.filePath(sub);
        QStringList names;
        for (int file = 0; file < kFiles; ++file) {
            names << QStringLiteral("%1-").arg(file, 4, 10, QLatin1Char('0')).leftJustified(c.nameLength - 4, 'x') + ".pdf";
            writePdf(folder, sub + "/" + names.last(), 1);
        }
        QString said, endOfBox;
        QStringList expected;
        inDialog(shown, kFiles, [&](QFileDialog* dialog) {
            clickName(dialog, names.first());
            QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            expected = inListedOrder(dialog, names);
            const QLineEdit* box = nameBoxOf(dialog);
            if (box->text().size() == box->maxLength())
                endOfBox = box->text().right(2);
            said = clickOpen(dialog);
        });
        EXPECT_EQ(endOfBox, c.endOfBox) << "where the name box's echo was cut";
        EXPECT_EQ(said, QString());
        EXPECT_EQ(column(0), expected);
    }
}

// Typed names are taken as typed, in the order typed, whatever the file type, the listing or a
// selection made before shows; adding stops at the first that cannot be counted, and says why.
// A missing name is refused in the dialog; a single folder is opened.
TEST_F(AddFilesDialogTest, TypedNamesAreTakenInTheTypedOrderWhateverTheListingShows)
{
    writePdf(folder, "zero.pdf", 1);
    writePdf(folder, "two.pdf", 2);
    writePdf(folder, "plain.pdf", 3);
    writePdf(folder, ".hidden.pdf", 4);
    writePdf(folder, "notes.txt", 5);
    QDir(folder.path()).mkdir("inner");
    writePdf(folder, "inner/deep.pdf", 6);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.pdf")).constData(), 0644), 0);
    const QString here = QFileInfo(folder.path()).absoluteFilePath();
    const auto notRegular = [&](const QString& name) { return "The path '" + here + "/" + name + "' is not a regular file."; };
    struct Case {
        QString typed;
        QStringList added;
        QString report;  // the end of the failure report, if one comes
        QString said;    // the dialog's message, if one comes
        QString showing; // the folder the dialog shows when it stays open
    };
    const Case cases[] = {
        {R"("zero.pdf" "notes.txt")", {"zero.pdf", "notes.txt"}, {}, {}, {}},
        {"notes.txt", {"notes.txt"}, {}, {}, {}},
        {R"(".hidden.pdf" "two.pdf")", {".hidden.pdf", "two.pdf"}, {}, {}, {}},
        {R"("plain.pdf" "zero.pdf")", {"plain.pdf", "zero.pdf"}, {}, {}, {}},
        {R"("plain.pdf" "pipe.pdf" "two.pdf")", {"plain.pdf"}, notRegular("pipe.pdf"), {}, {}},
        {R"("zero.pdf" "inner" "two.pdf")", {"zero.pdf"}, notRegular("inner"), {}, {}},
        {R"("zero.pdf" "inner/deep.pdf")", {"zero.pdf", "deep.pdf"}, {}, {}, {}},
        {R"("zero.pdf" "nothere.pdf")", {}, {}, notFound("nothere.pdf"), here},
        {"nothere.pdf", {}, {}, notFound("nothere.pdf"), here},
        {"notes.txt/", {}, {}, notFound("notes.txt/"), here},
        {"inner", {}, {}, {}, here + "/inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->ClearAll();
        const ReportRecorder reports;
        QString said, showing;
        inDialog(4, [&](QFileDialog* dialog) {
            // The typed names replace what was selected before.
            clickName(dialog, "two.pdf");
            typeName(dialog, c.typed);
            said = clickOpen(dialog);
            if (dialog->isVisible()) {
                showing = QFileInfo(dialog->directory().path()).absoluteFilePath();
                EXPECT_EQ(nameBoxOf(dialog)->text(), c.said.isEmpty() ? QString() : c.typed);
            }
        });
        EXPECT_EQ(column(0), c.added);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(showing, c.showing);
        ASSERT_EQ(reports.reports.size(), c.report.isEmpty() ? 0u : 1u);
        if (!c.report.isEmpty()) {
            EXPECT_TRUE(reports.reports.front().text.endsWith(c.report)) << reports.reports.front().text.toStdString();
        }
    }
}

// A typed name stands for the file it names, whatever quotes it holds: the whole text when it
// names a file, otherwise the names of the list the dialog writes, text outside quotes a name as
// well. A name that does not exist is refused, never taken for another file; while it is typed,
// the listing selects the files it names and no other.
TEST_F(AddFilesDialogTest, TypedNamesHoldingQuotesAreTheFilesTheyName)
{
    for (const char* name : {"quo\"te.pdf", "te.pdf", "one.pdf", "two.pdf", "o.pdf"})
        writePdf(folder, name, 1);
    const QString here = QFileInfo(folder.path()).absoluteFilePath();
    struct Case {
        QString typed;
        QStringList added;
        QString said;
        QStringList selected; // in the listing's order
    };
    const Case cases[] = {
        {R"(quo"te.pdf)", {R"(quo"te.pdf)"}, {}, {R"(quo"te.pdf)"}},
        {here + R"(/quo"te.pdf)", {R"(quo"te.pdf)"}, {}, {R"(quo"te.pdf)"}},
        {R"("one.pdf" two.pdf)", {"one.pdf", "two.pdf"}, {}, {"one.pdf", "two.pdf"}},
        {R"(two.pdf "one.pdf")", {"two.pdf", "one.pdf"}, {}, {"one.pdf", "two.pdf"}},
        {R"("quo"te.pdf" "te.pdf")", {R"(quo"te.pdf)", "te.pdf"}, {}, {R"(quo"te.pdf)", "te.pdf"}},
        {R"(qu"o.pdf)", {}, notFound(R"(qu"o.pdf)"), {}},
        {R"("one.pdf" "two.p)", {}, notFound(R"("two.p)"), {"one.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->ClearAll();
        QString said;
        QStringList selected;
        inDialog(5, [&](QFileDialog* dialog) {
            typeName(dialog, c.typed);
            QModelIndexList rows = shownFiles(dialog)->selectionModel()->selectedRows();
            std::sort(rows.begin(), rows.end());
            for (const QModelIndex& row : std::as_const(rows))
                selected << row.data().toString();
            said = clickOpen(dialog);
        });
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(column(0), c.added);
        for (const QString& path : column(2))
            EXPECT_EQ(QFileInfo(path).absolutePath(), here);
    }
}

// The name box's echo of a selection of names with quotes, edited by hand, is read as the list
// it is: the names left in it are added.
TEST_F(AddFilesDialogTest, AnEditedEchoAddsTheNamesLeftInIt)
{
    const QStringList names = {"\"start.pdf", "com,ma.pdf", "plain.pdf"};
    for (const QString& name : names)
        writePdf(folder, name, 1);
    struct Case {
        const char* erased;
        int keys;
    };
    const Case cases[] = {{"the last name", 12}, {"the last name but its opening quote", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erased);
        window->ClearAll();
        QString said;
        inDialog(3, [&](QFileDialog* dialog) {
            clickName(dialog, names[0]);
            clickName(dialog, names[1], Qt::ControlModifier);
            clickName(dialog, names[2], Qt::ControlModifier);
            ASSERT_EQ(nameBoxOf(dialog)->text(), R"(""start.pdf" "com,ma.pdf" "plain.pdf")");
            nameBoxOf(dialog)->setFocus();
            QTest::keyClick(dialog->windowHandle(), Qt::Key_End);
            for (int key = 0; key < c.keys; ++key)
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Backspace);
            said = clickOpen(dialog);
        });
        EXPECT_EQ(said, QString());
        EXPECT_EQ(column(0), names.first(2));
    }
}

// Names typed between quotes are checked all together, and a click in the list afterwards
// replaces what was typed.
TEST_F(AddFilesDialogTest, TypedNamesAreCheckedAndAClickReplacesThem)
{
    writePdf(folder, "a.pdf", 1);
    writePdf(folder, "b.pdf", 2);
    QString said;
    bool stayedOpen = false;
    inDialog(2, [&](QFileDialog* dialog) {
        typeName(dialog, R"("a.pdf" "nothere.pdf")");
        said = clickOpen(dialog);
        stayedOpen = dialog->isVisible();
        clickName(dialog, "b.pdf");
        EXPECT_EQ(clickOpen(dialog), QString());
    });
    EXPECT_EQ(said, notFound("nothere.pdf"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(column(0), QStringList({"b.pdf"}));
}

// "~/" names the home folder, alone or in a typed list; a typed list with a missing name there
// adds nothing and the dialog stays open.
TEST_F(AddFilesDialogTest, TypedNamesFromTheHomeFolder)
{
    const QTemporaryDir home;
    const testing::ScopedEnvironmentVariable homeFolder("HOME", QFile::encodeName(home.path()));
    writePdf(home, "mine.pdf", 4);
    writePdf(home, "ours.pdf", 5);
    writePdf(folder, "here.pdf", 1);
    struct Case {
        QString typed;
        QStringList added;
    };
    const Case cases[] = {
        {"~/mine.pdf", {"mine.pdf"}},
        {R"("~/mine.pdf" "~/ours.pdf")", {"mine.pdf", "ours.pdf"}},
        {R"("~/mine.pdf" "~/none.pdf")", {}},
    };
    const QString homePath = QFileInfo(home.path()).absoluteFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->ClearAll();
        QString said;
        bool stayedOpen = false;
        inDialog(1, [&](QFileDialog* dialog) {
            typeName(dialog, c.typed);
            said = clickOpen(dialog);
            stayedOpen = dialog->isVisible();
        });
        EXPECT_EQ(column(0), c.added);
        for (const QString& path : column(2))
            EXPECT_EQ(QFileInfo(path).absolutePath(), homePath);
        EXPECT_EQ(stayedOpen, c.added.isEmpty());
        EXPECT_EQ(said, c.added.isEmpty() ? notFound("none.pdf") : QString());
    }
}

// Enter that leaves the dialog open takes the completion list away: a typed folder opens, and
// the next click in its listing selects; a missing name is refused.
TEST_F(AddFilesDialogTest, TheCompletionListGoesWhenATypedFolderOpens)
{
    QDir(folder.path()).mkdir("inner");
    for (const char* name : {"inner/deep.pdf", "inner/deeper.pdf"})
        writePdf(folder, name, 1);
    const QString inner = QFileInfo(folder.filePath("inner")).absoluteFilePath();
    QString said;
    inDialog(1, [&](QFileDialog* dialog) {
        typeName(dialog, "inn");
        ASSERT_TRUE(completionListShows())
            << "the completion list shows";
        typeName(dialog, "inner");
        EXPECT_EQ(pressEnter(dialog), QString());
        const QAbstractItemView* view = shownFiles(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 60000));
        EXPECT_EQ(QFileInfo(dialog->directory().path()).absoluteFilePath(), inner);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        typeName(dialog, "dee");
        ASSERT_TRUE(completionListShows());
        EXPECT_EQ(pressEnter(dialog), notFound("dee"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        clickName(dialog, "deeper.pdf");
        said = clickOpen(dialog);
    });
    EXPECT_EQ(said, QString());
    EXPECT_EQ(column(0), QStringList({"deeper.pdf"}));

    // The export's dialog as well.
    bool exportOpen = false;
    QString exportShows;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder.path());
        typeName(dialog, "inn");
        ASSERT_TRUE(completionListShows());
        typeName(dialog, "inner");
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(dialog->directory().path()).absoluteFilePath() == inner; }, 60000))
            << "the typed folder opened";
        exportOpen = dialog->isVisible();
        exportShows = QFileInfo(dialog->directory().path()).absoluteFilePath();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        dialog->reject();
    });
    item("toolStripButton3")->trigger();
    testing::stopPendingModalPolls();
    EXPECT_TRUE(exportOpen);
    EXPECT_EQ(exportShows, inner);
}

// The name box's completion list is a window of its own: it goes when its dialog closes, in
// either file dialog.
TEST_F(AddFilesDialogTest, NoCompletionListIsLeftOnScreen)
{
    QDir(folder.path()).mkdir("inner");
    for (const char* name : {"inner/deep.pdf", "inner/deeper.pdf", "inner/old.csv", "inner/older.csv"})
        writePdf(folder, name, 1);
    const QString inner = QFileInfo(folder.filePath("inner")).absoluteFilePath();
    const auto typeAndEnter = [](QFileDialog* dialog, const QString& typed) {
        typeName(dialog, typed);
        ASSERT_TRUE(completionListShows())
            << "the completion list shows";
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    };
    inDialog(0, [&](QFileDialog* dialog) { typeAndEnter(dialog, inner + "/deep.pdf"); });
    EXPECT_EQ(column(0), QStringList({"deep.pdf"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        typeAndEnter(dialog, inner + "/ol");
    });
    item("toolStripButton3")->trigger();
    testing::stopPendingModalPolls();
    EXPECT_TRUE(QFile::exists(inner + "/ol.csv"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_TRUE(shown == window.get() || !shown->isVisible()) << shown->metaObject()->className();
}

} // namespace
} // namespace folvane
