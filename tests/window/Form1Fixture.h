#pragma once

#include "DataGridView.h"
#include "Form1.h"
#include "TestSupport.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace folvane::testing {

// A shown, active main window and a temporary folder for the files it works on.
class Form1Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Form1>();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // As a click into the window after a dialog closed: the window active, the grid focused.
    void activate()
    {
        QApplication::setActiveWindow(window.get());
        grid()->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QLabel* label(const char* name) const { return window->findChild<QLabel*>(name); }
    QAction* item(const char* name) const { return window->findChild<QAction*>(name); }
    DataGridView* grid() const { return window->findChild<DataGridView*>("dataGridView1"); }
    QString status() const { return label("toolStripStatusLabel9")->text(); }

    // Files, Total, Min, Max, Average as the status strip shows them.
    QStringList figures() const
    {
        return {label("toolStripStatusLabel11")->text(), label("toolStripStatusLabel2")->text(),
                label("toolStripStatusLabel25")->text(), label("toolStripStatusLabel26")->text(),
                label("toolStripStatusLabel4")->text()};
    }

    // Chooses files in the real open dialog by typing their names, as a user would.
    void addThroughDialog(const QStringList& names, const char* via = "toolStripButton1")
    {
        whenModalOpens([this, names](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(folder.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            QStringList quoted;
            for (const QString& name : names)
                quoted << '"' + name + '"';
            edit->setText(names.size() == 1 ? names.first() : quoted.join(' '));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        item(via)->trigger();
    }

    QStringList column(int index) const
    {
        QStringList texts;
        for (int row = 0; row < grid()->rowCount(); ++row)
            texts << grid()->cellValue(row, index);
        return texts;
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Runs `act` once, at the first moment the status text reads `text`: during a run of Add
    // files that is while pending events are processed after a file.
    void whenStatusReads(const QString& text, std::function<void()> act)
    {
        auto* poll = new QTimer(window.get());
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [this, poll, text, act] {
            if (status() == text) {
                poll->stop();
                act();
            }
        });
        poll->start();
    }

    QTemporaryDir folder;
    std::unique_ptr<Form1> window;
};

} // namespace folvane::testing
