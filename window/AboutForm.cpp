#include "AboutForm.h"

#include "DesignScale.h"
#include "DesktopLaunch.h"
#include "FailureGuard.h"
#include "Pictures.h"
#include "TaskbarHint.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace folvane {
namespace {

// A label whose whole text is one link, taking the keyboard like a link control: tabbing to it
// marks the link, and Enter opens it whatever the mouse did before.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& address, QWidget* parent)
        : QLabel(parent), address_(address)
    {
        setTextFormat(Qt::RichText);
        setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
        setOpenExternalLinks(false);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            setSelection(0, static_cast<int>(address_.size()));
    }

    // One link only: Tab always moves on to the next control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            Q_EMIT linkActivated(address_);
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    QString address_;
};

QLabel* autoSizedLabel(QWidget* parent, const QString& name, const QString& text, QPoint location)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(location);
    label->adjustSize();
    return label;
}

QScreen* screenHoldingMostOf(const QRect& area)
{
    QScreen* best = nullptr;
    qint64 bestShare = 0;
    qint64 bestDistance = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry() & area;
        const qint64 share = qint64(common.width()) * common.height();
        const qint64 distance = (screen->geometry().center() - area.center()).manhattanLength();
        if (!best || share > bestShare || (share == 0 && bestShare == 0 && distance < bestDistance)) {
            best = screen;
            bestShare = share;
            bestDistance = distance;
        }
    }
    return best;
}

// One coordinate of a box of the given extent, centred on the span and then pushed back inside
// the working area: the near edge wins over the far one when the box is larger than the area.
int centredWithin(int spanStart, int spanEnd, int extent, int areaStart, int areaEnd)
{
    int start = (spanStart + spanEnd - extent) / 2;
    if (start < areaStart)
        start = areaStart;
    else if (start + extent > areaEnd)
        start = areaEnd - extent;
    return start;
}

} // namespace

AboutForm::AboutForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    InitializeComponent();
}

void AboutForm::InitializeComponent()
{
    const DesignScale scale(font());

    button1 = new QPushButton(QStringLiteral("OK"), this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->setGeometry(QRect(scale.point(176, 156), scale.size(75, 23)));

    pictureBox1 = new QLabel(this);
    pictureBox1->setObjectName(QStringLiteral("pictureBox1"));
    pictureBox1->setGeometry(QRect(scale.point(12, 12), scale.size(96, 106)));
    pictureBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pictureBox1->setFocusPolicy(Qt::NoFocus);

    label1 = autoSizedLabel(this, QStringLiteral("label1"), QStringLiteral("Folvane v2.2"), scale.point(148, 24));
    QFont boldFont = label1->font();
    boldFont.setBold(true);
    label1->setFont(boldFont);
    label1->adjustSize();

    linkLabel1 = new LinkLabel(kAuthorWebPage, this);
    linkLabel1->setObjectName(QStringLiteral("linkLabel1"));
    linkLabel1->move(scale.point(148, 128));
    linkLabel1->adjustSize();

    label2 = autoSizedLabel(this, QStringLiteral("label2"), QStringLiteral("Copyright \u00A9 2026 Folvane authors"),
                            scale.point(148, 77));
    label3 = autoSizedLabel(this, QStringLiteral("label3"),
                            QStringLiteral("A simple app for counting pages in PDF files."), scale.point(148, 52));
    label4 = autoSizedLabel(this, QStringLiteral("label4"), QStringLiteral("All rights reserved."),
                            scale.point(148, 103));

    setTabOrder(button1, linkLabel1);
    button1->setFocus();

    connect(button1, &QPushButton::clicked, this, [this] { FailureGuard::run([this] { button1_Click(); }); });
    connect(linkLabel1, &QLabel::linkActivated, this,
            [this] { FailureGuard::run([this] { linkLabel1_LinkClicked(); }); });

    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    // An empty icon of its own, or the box would show its owner's.
    setWindowIcon(QIcon());
    setFixedSize(scale.size(419, 191));
}

int AboutForm::showDialog()
{
    if (!parentWidget()) {
        if (QWidget* active = QApplication::activeWindow())
            setParent(active, windowFlags());
    }
    AboutForm_Load();
    return exec();
}

bool AboutForm::event(QEvent* event)
{
    // A new native window is not mapped yet: the moment to ask for no taskbar button.
    if (event->type() == QEvent::WinIdChange)
        keepOffTaskbar(*this);
    return QDialog::event(event);
}

void AboutForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        placeOverOwner();
    QDialog::showEvent(event);
}

void AboutForm::placeOverOwner()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect ownerFrame = owner->frameGeometry();
    QScreen* screen = screenHoldingMostOf(ownerFrame);
    if (!screen)
        return;
    // Our own frame does not exist before the first show; the owner's is the best guess of it.
    const QRect ownerClient = owner->geometry();
    const QSize outer = size() + (ownerFrame.size() - ownerClient.size());
    const QRect work = screen->availableGeometry();
    move(centredWithin(ownerFrame.left(), ownerFrame.left() + ownerFrame.width(), outer.width(), work.left(),
                       work.left() + work.width()),
         centredWithin(ownerFrame.top(), ownerFrame.top() + ownerFrame.height(), outer.height(), work.top(),
                       work.top() + work.height()));
}

void AboutForm::AboutForm_Load()
{
    pictureBox1->setPixmap(QPixmap::fromImage(loadDataPicture(QStringLiteral("about.png"))));
}

void AboutForm::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape leaves the box open, only OK and the caption's button close it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutForm::button1_Click()
{
    close();
}

void AboutForm::linkLabel1_LinkClicked()
{
    openAuthorWebPage();
}

} // namespace folvane
