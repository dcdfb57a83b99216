// The drive list and folder list pair of Bundlesmith's dialogs: the folder list shows the
// current folder's parent entry and subfolders; a double click enters a folder, and every change
// of folder is signalled so the dialog can copy it into its path box. The list reads its folder
// again whenever it is shown or gets the focus, so folders made meanwhile appear.
#pragma once

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QString>

class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);
    QString directory() const { return directory_; }
    void setDirectory(const QString& folder);
    // Lists the folder's subfolders again; the folder and the path box stay as they are.
    void refresh();

signals:
    void directoryChanged(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void enter(QListWidgetItem* item);
    void fill(const QDir& dir);
    QString directory_;
};

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);
    // Changing the drive moves the folder list to the drive's root.
    void bind(DirectoryListBox* list);
};
