#include "Form1Fixture.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace folvane {
namespace {

using testing::whenModalOpens;
using testing::writePdf;

// The open dialog driven as a user drives it: clicks and keys go to its window, so the focus
// moves with them and the dialog writes its name box as it does for a user.
class AddFilesDialogTest : public testing::Form1Fixture {
protected:
    // Runs `act` on the dialog of Add Files once it lists the temporary folder with at least
    // `files` names; a dialog still open afterwards is cancelled.
    void inDialog(int files, std::function<void(QFileDialog*)> act)
    {
        // A popup still open would keep the dialog from becoming the active window.
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        bool shown = false;
        whenModalOpens([&](QWidget* modal) {
            shown = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog) {
                // Another folder clears the list's selection: a dialog showing this one is left so.
                if (QDir(dialog->directory()) != QDir(folder.path()))
                    dialog->setDirectory(folder.path());
                const QAbstractItemView* view = shownFiles(dialog);
                if (QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= files; }, 60000))
                    act(dialog);
                else
                    ADD_FAILURE() << "the dialog did not list the folder";
            }
            if (auto* open = qobject_cast<QDialog*>(modal); open && open->isVisible())
                open->reject();
        });
        item("toolStripButton1")->trigger();
        testing::stopPendingModalPolls();
        EXPECT_TRUE(shown);
    }

    // The files as the dialog shows them, in its plain list or in its detail view.
    static QAbstractItemView* shownFiles(QFileDialog* dialog)
    {
        auto* list = dialog->findChild<QAbstractItemView*>("listView");
        return list->isVisible() ? list : dialog->findChild<QAbstractItemView*>("treeView");
    }

    static QLineEdit* nameBoxOf(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

    static void clickName(QFileDialog* dialog, const QString& name)
    {
        QAbstractItemView* view = shownFiles(dialog);
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                           Qt::DisplayRole, name, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        view->scrollTo(found.first());
        const QPoint at = view->viewport()->mapTo(dialog, view->visualRect(found.first()).center());
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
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
        QString said;
        whenModalOpens([&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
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
    // The dialog may offer no Open for a name it cannot find; when it takes the click, it names it.
    if (!said.isEmpty()) {
        EXPECT_EQ(said, notFound("nothere.pdf"));
    }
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
        // Until the dialog has seen the home folder's files it may offer no Open at all; when
        // it takes the click, it names the missing file.
        if (c.added.isEmpty() && !said.isEmpty())
            EXPECT_EQ(said, notFound("none.pdf"));
        else
            EXPECT_EQ(said, QString());
    }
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
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000))
            << "the completion list shows";
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    };
    inDialog(0, [&](QFileDialog* dialog) { typeAndEnter(dialog, inner + "/deep.pdf"); });
    EXPECT_EQ(column(0), QStringList({"deep.pdf"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    whenModalOpens([&](QWidget* modal) { typeAndEnter(qobject_cast<QFileDialog*>(modal), inner + "/ol"); });
    item("toolStripButton3")->trigger();
    testing::stopPendingModalPolls();
    EXPECT_TRUE(QFile::exists(inner + "/ol.csv"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_TRUE(shown == window.get() || !shown->isVisible()) << shown->metaObject()->className();
}

} // namespace
} // namespace folvane
