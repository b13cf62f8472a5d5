#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace folvane {

// The small fixed-size box that names the product, links to the author's page and shows
// "about.png" from the data folder.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* owner = nullptr);

    // Shows the box modally over its owner, or over the active window when it has none. The
    // picture is loaded first: when that fails the box is never shown and the failure leaves
    // here for the caller's guard.
    int showDialog();

    void AboutForm_Load();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeComponent();
    void button1_Click();
    void linkLabel1_LinkClicked();

    QPushButton* button1 = nullptr;
    QLabel* pictureBox1 = nullptr;
    QLabel* label1 = nullptr;
    QLabel* linkLabel1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
    QLabel* label4 = nullptr;
};

} // namespace folvane
