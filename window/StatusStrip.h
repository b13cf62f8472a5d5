#pragma once

#include <QLabel>
#include <QLayout>
#include <QList>
#include <QWidget>

namespace folvane {

// The status strip's items side by side like the cells of one table row: each exactly as wide as
// its text needs, with no gap or frame between them, and one spring that takes the width left
// over. Short of room the spring shrinks to nothing first; after that whole items go, from the
// right end on, so that no item is ever shown with its text cut.
class StatusStripLayout : public QLayout {
public:
    explicit StatusStripLayout(QWidget* parent);
    ~StatusStripLayout() override;
    StatusStripLayout(const StatusStripLayout&) = delete;
    StatusStripLayout& operator=(const StatusStripLayout&) = delete;

    void addSpring(QWidget* spring);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    int ownWidth(const QLayoutItem* item) const;

    QList<QLayoutItem*> items_;
    QLayoutItem* spring_ = nullptr;
};

// The row of items that fills a status bar, laid out as above. Every item is a label named
// after its field; the names are what the window and its tests find them by.
class StatusStripItems : public QWidget {
public:
    explicit StatusStripItems(QWidget* parent);

    QLabel* addLabel(const QString& name, const QString& text);
    // A thin groove between two groups: an etched edge on its left and on its right side.
    QLabel* addDivider(const QString& name);
    QLabel* addSpring(const QString& name);

private:
    StatusStripLayout* layout_;
};

} // namespace folvane
