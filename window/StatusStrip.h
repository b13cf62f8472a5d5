#pragma once

#include "ListFigures.h"

#include <QLabel>
#include <QLayout>
#include <QList>
#include <QStatusBar>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace folvane {

// The status strip's items side by side like the cells of one table row: each exactly as wide as
// its text needs, with no gap or frame between them, and one spring that takes the width left
// over. Short of room the spring shrinks to nothing first; after that whole groups of items go,
// from the right end on, so that no text is ever cut and no caption is left without its figure.
class StatusStripLayout : public QLayout {
public:
    explicit StatusStripLayout(QWidget* parent);
    ~StatusStripLayout() override;
    StatusStripLayout(const StatusStripLayout&) = delete;
    StatusStripLayout& operator=(const StatusStripLayout&) = delete;

    // The items added from here on, up to the next call, are shown together or not at all.
    void beginGroup();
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
    qsizetype groupEnd(qsizetype first) const;

    QList<QLayoutItem*> items_;
    QList<int> groups_; // the group of each item, in step with items_
    int currentGroup_ = 0;
    QLayoutItem* spring_ = nullptr;
};

// The row of items that fills a status bar, laid out as above. Every item is a label named
// after its field; the names are what the window and its tests find them by.
class StatusStripItems : public QWidget {
public:
    explicit StatusStripItems(QWidget* parent);

    // The items added from here on form one group, which goes and comes back as a whole.
    void beginGroup();
    QLabel* addLabel(const QString& name, const QString& text);
    // A thin groove between two groups: an etched edge on its left and on its right side.
    QLabel* addDivider(const QString& name);
    QLabel* addSpring(const QString& name);

private:
    StatusStripLayout* layout_;
};

// The main window's status strip: the status text, the list's figures each beside its caption,
// and at the right end the copyright notice and the author credit.
class StatusStrip : public QStatusBar {
    Q_OBJECT
public:
    // The list's figures; an empty list shows 0 throughout. The smallest and the largest are left
    // blank when no row has a page text.
    struct Figures {
        std::int64_t files = 0;
        std::int64_t total = 0;
        std::optional<PageRange> range = PageRange{};
        std::int64_t average = 0;
    };

    explicit StatusStrip(QWidget* parent);

    void showFigures(const Figures& figures);
    // While files are being added, in place of every figure.
    void showFiguresUpdating();
    // After `done` of `total` files of an add.
    void showProgress(double done, double total);
    void showReady();

    // The status text while a run has done `done` of `total` files, e.g. "Analysing files...29%".
    static QString progressText(double done, double total);

Q_SIGNALS:
    void authorCreditClicked();

private:
    void createItems();
    void setFigureTexts(const QString& total, const QString& average, const QString& files,
                        const QString& smallest, const QString& largest);

    StatusStripItems* row_ = nullptr;
    QLabel* toolStripStatusLabel9 = nullptr;  // status text
    QLabel* toolStripStatusLabel11 = nullptr; // number of files
    QLabel* toolStripStatusLabel2 = nullptr;  // total pages
    QLabel* toolStripStatusLabel25 = nullptr; // smallest count
    QLabel* toolStripStatusLabel26 = nullptr; // largest count
    QLabel* toolStripStatusLabel4 = nullptr;  // average pages
};

} // namespace folvane
