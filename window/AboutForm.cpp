/*
 * Builds the About box: a fixed-size tool dialog whose controls sit at design coordinates scaled
 * to its font, with a bold title, text labels, a picture, an OK button and a link label usable
 * from the keyboard. showDialog takes the active window as owner when none was given, loads the
 * picture and then runs the modal loop. Button and link clicks reach their handlers through
 * FailureGuard::run. Each time the native window id changes, the box asks to stay off the taskbar,
 * and Escape is swallowed so that only OK or the caption's button close it.
 */
#include "AboutForm.h"

#include "DesignScale.h"
#include "DesktopLaunch.h"
#include "FailureGuard.h"
#include "Pictures.h"
#include "WindowPlacement.h"
#include "system/TaskbarHint.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
        // The address is HTML-escaped, so any markup characters in it show as text; the visible
        // text is then exactly the address, which the selection range in focusInEvent relies on.
        setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
        // Opening is left to whoever handles linkActivated, so the label itself never launches
        // anything.
        setOpenExternalLinks(false);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        // Only Tab and Backtab mark the link; focus gained by a mouse click leaves the text
        // unmarked.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            setSelection(0, static_cast<int>(address_.size()));
    }

    // One link only: Tab always moves on to the next control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter sends the stored address whatever QLabel has marked, and accepting it keeps the
        // key from reaching the dialog, which would otherwise press its default button.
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
    // Sized after the text is set, so the label's width fits its text.
    label->adjustSize();
    return label;
}

} // namespace

AboutForm::AboutForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    InitializeComponent();
    placeOnOwnerWhenShown(*this);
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
    // Measured again because bold text is wider than the plain text measured in autoSizedLabel.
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

    // Tab moves from OK to the link, and focus starts on OK.
    setTabOrder(button1, linkLabel1);
    button1->setFocus();

    connect(button1, &QPushButton::clicked, this, [this] { FailureGuard::run([this] { button1_Click(); }); });
    connect(linkLabel1, &QLabel::linkActivated, this,
            [this] { FailureGuard::run([this] { linkLabel1_LinkClicked(); }); });

    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    // An empty icon of its own, or the box would show its owner's.
    setWindowIcon(QIcon());
    // The size is in design units scaled like every control, so the layout keeps its proportions
    // at any font size.
    setFixedSize(scale.size(419, 191));
}

int AboutForm::showDialog()
{
    if (!parentWidget()) {
        if (QWidget* active = QApplication::activeWindow())
            setParent(active, windowFlags());
    }
    // The picture is loaded before the modal loop, so if loading throws, exec never runs.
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
