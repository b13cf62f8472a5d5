#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QHideEvent;
class QLineEdit;

namespace folvane {

class DesignScale;

// The open dialog of Add files: one object, reused for every use. Each use offers PDF files or
// every file and takes several files at once, only files that exist. The dialog keeps what its
// last confirmed use left in it: its file name (the first chosen file) and the chosen file type.
//
// What Open takes: the files selected in the listing, in the listing's order, while the name box
// shows what the dialog wrote there itself; otherwise the names in the box, in the order typed,
// each from the dialog's folder or after "~" from the home folder, whatever the listing shows.
// A missing name is refused in the dialog; a single folder is opened.
class AddFilesDialog : public QFileDialog {
    Q_OBJECT

public:
    AddFilesDialog(QWidget* parent, const DesignScale& scale);

    // The name the name box shows when the dialog opens; a full path opens its folder.
    void setFileName(const QString& name);

    // Shows the dialog modally. The chosen full paths in the dialog's order, or none when the
    // user cancelled; a cancelled use changes nothing the next use starts from.
    QStringList chooseFiles();

    void accept() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Listed {
        QStringList files;
        QStringList folders;
    };

    void listEveryFileUnderAllFiles(const QString& filter);
    void fitFileDetailsToEachListing();
    void selectOnlyWhatIsTyped();
    void offerOpenForAnyChoice();
    void offerOpen();
    void noteTheDialogsOwnText();
    bool nameBoxHoldsTypedNames() const;
    Listed selectedInListing() const;
    void takeTypedNames();
    void openFolder(const QString& path);
    void choose(const QStringList& paths);
    void showFileName();
    QLineEdit* nameBox() const;
    QAbstractItemView* listing() const;

    QString fileName_;
    QString confirmedFilter_;
    QString ownText_;
    QStringList chosen_;
};

// The save dialog of the export: ".csv" is added to a bare name only under "CSV File", and a
// name the export cannot be written to is refused here, before the question about replacing.
class ExportDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent);
    void accept() override;

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace folvane
