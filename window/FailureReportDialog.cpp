#include "FailureReportDialog.h"
#include "WindowPlacement.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace folvane {
namespace {

constexpr int kLineLengthInCharacters = 80;
constexpr QSize kDetailsMinimum{560, 220};

// A plain-text label whose lines break between words and, where one word is longer than a line
// (a path in a deep folder), anywhere inside it; QLabel itself never breaks a word.
class WrapAnywhereLabel : public QLabel {
public:
    WrapAnywhereLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QTextDocument document;
        layOut(document, width);
        return static_cast<int>(std::ceil(document.size().height()));
    }

    QSize sizeHint() const override
    {
        QTextDocument document;
        layOut(document, -1);
        const int longestLine = static_cast<int>(std::ceil(document.idealWidth()));
        const int lineLimit = std::min(fontMetrics().averageCharWidth() * kLineLengthInCharacters, maximumWidth());
        const int width = std::min(longestLine, lineLimit);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QTextDocument document;
        layOut(document, contentsRect().width());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        QPainter painter(this);
        painter.translate(contentsRect().topLeft());
        document.documentLayout()->draw(&painter, context);
    }

private:
    // A width of -1 lays every line out unbroken.
    void layOut(QTextDocument& document, int width) const
    {
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        document.setPlainText(text());
        document.setTextWidth(width);
    }
};

} // namespace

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

    text_ = new WrapAnywhereLabel(content.text, this);
    text_->setObjectName(QStringLiteral("reportText"));

    // Every button presses on Enter while it has the focus; elsewhere Enter means Continue.
    auto* detailsButton = new QPushButton(QStringLiteral("&Details"), this);
    detailsButton->setObjectName(QStringLiteral("detailsButton"));
    continueButton_ = new QPushButton(QStringLiteral("&Continue"), this);
    continueButton_->setObjectName(QStringLiteral("continueButton"));
    continueButton_->setDefault(true);
    auto* quitButton = new QPushButton(QStringLiteral("&Quit"), this);
    quitButton->setObjectName(QStringLiteral("quitButton"));

    detailsBox_ = new QPlainTextEdit(content.details, this);
    detailsBox_->setObjectName(QStringLiteral("detailsText"));
    detailsBox_->setReadOnly(true);
    detailsBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detailsBox_->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detailsButton);
    buttons->addStretch();
    buttons->addWidget(continueButton_);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(detailsBox_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(detailsButton, &QPushButton::clicked, this, &FailureReportDialog::toggleDetails);
    // Escape and the close button reject, which is "Continue".
    connect(continueButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(quitButton, &QPushButton::clicked, this, [this] {
        answer_ = ReportAnswer::Quit;
        accept();
    });
}

void FailureReportDialog::toggleDetails()
{
    detailsBox_->setVisible(!detailsBox_->isVisible());
    if (detailsBox_->isVisible())
        detailsBox_->setMinimumSize(std::min(kDetailsMinimum.width(), widthLimit_), kDetailsMinimum.height());
}

// The report is never wider than the screen: the text takes the lines it needs instead.
void FailureReportDialog::fitWidthTo(int availableWidth)
{
    const QMargins margins = layout()->contentsMargins();
    widthLimit_ = std::max(0, availableWidth - margins.left() - margins.right());
    text_->setMaximumWidth(QWIDGETSIZE_MAX);
    layout()->activate();
    const int excess = sizeHint().width() - availableWidth;
    if (excess > 0)
        text_->setMaximumWidth(std::max(1, text_->sizeHint().width() - excess));
    adjustSize();
}

// Centred in the working area as every window opens, its frame counted, and with its frame no
// wider than the area.
void FailureReportDialog::placeIn(const WorkingArea& area)
{
    // A window manager frames a window of fixed size without handles to resize it by: the size
    // is fixed before the frame is asked for.
    layout()->activate();
    const QMargins frame = expectedFrameMargins(*this);
    const qreal roomInside = (area.devicePixels().width() - frame.left() - frame.right()) / area.ratio;
    fitWidthTo(static_cast<int>(roomInside));
    setGeometry(centredInWorkingArea(size(), frame, area));
}

ReportAnswer FailureReportDialog::ask()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        placeIn(workingAreaOf(*screen));
    answer_ = ReportAnswer::Continue;
    continueButton_->setFocus();
    exec();
    return answer_;
}

} // namespace folvane
