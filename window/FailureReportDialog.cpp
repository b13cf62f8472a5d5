#include "FailureReportDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace folvane {

FailureReportDialog::FailureReportDialog(const FailureReportContent& content, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("failureReport"));
    setWindowTitle(content.caption);
    setModal(true);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(content.text, this);
    text->setObjectName(QStringLiteral("reportText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setMinimumWidth(420);

    detailsButton_ = new QPushButton(QStringLiteral("&Details"), this);
    detailsButton_->setObjectName(QStringLiteral("detailsButton"));
    detailsButton_->setAutoDefault(false);
    auto* continueButton = new QPushButton(QStringLiteral("&Continue"), this);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    continueButton->setDefault(true);
    auto* quitButton = new QPushButton(QStringLiteral("&Quit"), this);
    quitButton->setObjectName(QStringLiteral("quitButton"));
    quitButton->setAutoDefault(false);

    detailsBox_ = new QPlainTextEdit(content.details, this);
    detailsBox_->setObjectName(QStringLiteral("detailsText"));
    detailsBox_->setReadOnly(true);
    detailsBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detailsBox_->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detailsButton_);
    buttons->addStretch();
    buttons->addWidget(continueButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(detailsBox_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(detailsButton_, &QPushButton::clicked, this, &FailureReportDialog::toggleDetails);
    // Escape and the close button reject, which is "Continue".
    connect(continueButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(quitButton, &QPushButton::clicked, this, [this] {
        answer_ = ReportAnswer::Quit;
        accept();
    });
}

void FailureReportDialog::toggleDetails()
{
    detailsBox_->setVisible(!detailsBox_->isVisible());
    if (detailsBox_->isVisible())
        detailsBox_->setMinimumSize(560, 220);
}

ReportAnswer FailureReportDialog::ask()
{
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
    return answer_;
}

} // namespace folvane
