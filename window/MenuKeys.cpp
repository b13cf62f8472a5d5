#include "MenuKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace folvane {
namespace {

bool hasAccessKey(const QAction* item, QChar key)
{
    const QKeySequence accessKey = QKeySequence::mnemonic(item->text());
    return !accessKey.isEmpty() && accessKey[0].key() == Qt::Key(key.toUpper().unicode());
}

} // namespace

QAction* nextItemSharingAccessKey(const QList<QAction*>& items, const QAction* highlighted, QChar key)
{
    QList<QAction*> sharing;
    for (QAction* item : items)
        if (item->isVisible() && !item->isSeparator() && hasAccessKey(item, key))
            sharing.append(item);
    if (sharing.size() < 2)
        return nullptr;
    // Counted from the highlighted item's place in the whole menu, which may be no sharer.
    const qsizetype from = items.indexOf(highlighted);
    for (QAction* item : sharing)
        if (items.indexOf(item) > from)
            return item;
    return sharing.constFirst();
}

void MenuStrip::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    // Styles draw a title highlighted only when it is both current and pressed; hovering makes
    // it current too, and is left as it is.
    if (hasFocus() && (option->state & QStyle::State_Selected))
        option->state |= QStyle::State_Sunken;
}

// The highlight depends on the focus too, which may come after the title became current (the
// window is activated later than the key that entered keyboard mode) or leave without any other
// change: the bar is drawn again either way.
void MenuStrip::focusInEvent(QFocusEvent* event)
{
    QMenuBar::focusInEvent(event);
    update();
}

void MenuStrip::focusOutEvent(QFocusEvent* event)
{
    QMenuBar::focusOutEvent(event);
    update();
}

void ContextMenuStrip::keyPressEvent(QKeyEvent* event)
{
    // Qt's own rule goes back to the first sharer unless a sharer is highlighted.
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (plainKey && event->text().size() == 1) {
        if (QAction* next = nextItemSharingAccessKey(actions(), activeAction(), event->text().at(0))) {
            setActiveAction(next);
            event->accept();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

bool isContextMenuKeyPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

void toggleMenuBarKeyboardMode(QMenuBar* menuBar)
{
    // Qt keeps the mode to itself and gives it only to a lone Alt, which the menu bar notices
    // through its window: play that Alt to the window.
    QWidget* window = menuBar->window();
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &altUp);
}

} // namespace folvane
