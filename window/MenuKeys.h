#pragma once

#include <QList>
#include <QMenu>
#include <QMenuBar>

class QAction;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QStyleOptionMenuItem;

namespace folvane {

// Where an access key shared by two or more items moves the highlight: to the next of those
// items after `highlighted`, in menu order, wrapping round (the first of them when nothing is
// highlighted). nullptr when fewer than two items have this access key: then the key chooses
// its one item, or does nothing.
QAction* nextItemSharingAccessKey(const QList<QAction*>& items, const QAction* highlighted, QChar key);

// The window's menu bar. In keyboard mode (F10 or a lone Alt) it holds the keyboard focus, and
// its current title is drawn highlighted, as an open menu's title is: the mode can be seen.
class MenuStrip : public QMenuBar {
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A context menu whose shared access keys step through their items rather than choose one.
class ContextMenuStrip : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shift+F10 asks for the focused control's context menu, as the menu key does; on X11 only the
// menu key reaches a widget as a context-menu request, so this is looked for among key presses.
bool isContextMenuKeyPress(const QEvent* event);

// What F10 does: toggles the menu bar's keyboard mode (first menu highlighted, arrows and access
// keys without Alt), exactly as a lone press and release of Alt does.
void toggleMenuBarKeyboardMode(QMenuBar* menuBar);

} // namespace folvane
