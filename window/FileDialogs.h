#pragma once

#include <QFileDialog>
#include <QItemSelection>
#include <QList>
#include <QString>
#include <QStringList>

class QDialogButtonBox;
class QFileSystemModel;
class QHideEvent;
class QLineEdit;
class QListView;
class QTreeView;

namespace folvane {

class DesignScale;

// Qt's own file dialog, whose name box the program reads itself. Its parts are found once, when
// it is made, and a Qt release without one of them fails there, with a folvane::Failure.
//
// What the name box holds is either the dialog's own text (the names of the files selected in
// the listing, or the name set for it) or what the user typed. Only what the user types selects
// in the listing, and the accept button is offered whenever there is a name or a selection: the
// dialog decides on pressing it, and says why when it refuses.
class NameBoxDialog : public QFileDialog {
    Q_OBJECT

protected:
    explicit NameBoxDialog(QWidget* parent);

    // The full paths that the typed text names, as this dialog reads it.
    virtual QStringList typedPaths() const = 0;

    struct Listed {
        QStringList files;
        QStringList folders;
    };

    bool nameBoxHoldsTypedNames() const;
    // The rows selected in the shown folder, in the order the listing shows them.
    Listed selectedInListing() const;
    // The name box's text as it is now stands for the selection.
    void noteTheDialogsOwnText();
    void openFolder(const QString& path);
    void offerAccept();
    void hideNameCompletion();

    QLineEdit* nameBox() const { return nameBox_; }
    QListView* listing() const { return listing_; }
    QTreeView* details() const { return details_; }
    QFileSystemModel* files() const { return files_; }

    void hideEvent(QHideEvent* event) override;

private:
    void selectOnlyWhatIsTyped();
    void selectWhatIsTyped();
    QItemSelection rowRanges(QList<int> rows, const QModelIndex& parent) const;
    void offerAcceptForAnyChoice();
    void hideNameCompletionOnEachFolder();

    QLineEdit* nameBox_;
    QListView* listing_;
    QTreeView* details_;
    QDialogButtonBox* buttons_;
    QFileSystemModel* files_;
    QString ownText_;
};

// The open dialog of Add files: one object, reused for every use. Each use offers PDF files or
// every file and takes several files at once, only files that exist. The dialog keeps what its
// last confirmed use left in it: its file name (the first chosen file) and the chosen file type.
//
// What Open takes: the files selected in the listing, in the listing's order, while the name box
// shows what the dialog wrote there itself; otherwise the names typed in the box (typedNames), in
// the order typed, each from the dialog's folder or after "~" from the home folder, whatever the
// listing shows. A missing name is refused in the dialog; a single folder is opened.
class AddFilesDialog : public NameBoxDialog {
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
    QStringList typedPaths() const override;

private:
    QStringList typedNamesInBox() const;
    void listEveryFileUnderAllFiles(const QString& filter);
    void fitFileDetailsToEachListing();
    void takeTypedNames();
    void choose(const QStringList& paths);
    void showFileName();

    QString fileName_;
    QString confirmedFilter_;
    QStringList chosen_;
};

// The save dialog of the export. It takes one name: the file selected in the listing while the
// name box shows what the dialog wrote there itself, otherwise the whole typed text, from the
// dialog's folder or after "~" from the home folder, with ".csv" added to a name without a dot
// under "CSV File". A folder is opened; a name the export cannot be written to is refused here,
// and an existing file is replaced only when the user agrees.
class ExportDialog : public NameBoxDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent);

    // Shows the dialog modally. The path to write, or an empty text when the user cancelled.
    QString chooseFile();

    void accept() override;

protected:
    QStringList typedPaths() const override;

private:
    QString typedPath() const;
    QString withTypeExtension(const QString& path) const;
    bool replaceAgreed(const QString& path);

    QString chosen_;
};

} // namespace folvane
