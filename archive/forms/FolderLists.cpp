// Drive and folder lists.
#include "archive/forms/FolderLists.h"

#include <QDir>
#include <QFileInfo>

#include "platform/StartFolders.h"

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::enter);
    // The current folder, unless it is the program's own (a start from VorlaneAtelier): then
    // the configured game's folder, else the home folder.
    setDirectory(platform::dialogStartFolder(std::filesystem::current_path(), platform::configuredGameFolder()));
}

void DirectoryListBox::setDirectory(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists()) return;
    directory_ = QDir::toNativeSeparators(dir.absolutePath());
    fill(dir);
    emit directoryChanged(directory_);
}

void DirectoryListBox::fill(const QDir& dir)
{
    const QString current = currentItem() ? currentItem()->text() : QString();
    clear();
    if (!dir.isRoot()) addItem("..");
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) addItem(s);
    // The row the user was on stays current when its folder is still there.
    const auto same = findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !same.isEmpty()) setCurrentItem(same.first());
}

void DirectoryListBox::refresh()
{
    QDir dir(directory_);
    if (directory_.isEmpty() || !dir.exists()) return;
    fill(dir);
}

void DirectoryListBox::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    refresh();
}

void DirectoryListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    refresh();
}

void DirectoryListBox::enter(QListWidgetItem* item)
{
    if (!item) return;
    QDir dir(directory_);
    setDirectory(item->text() == ".." ? QFileInfo(dir.absolutePath()).path() : dir.filePath(item->text()));
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    for (const QFileInfo& d : QDir::drives()) addItem(QDir::toNativeSeparators(d.absolutePath()));
}

void DriveComboBox::bind(DirectoryListBox* list)
{
    connect(this, &QComboBox::textActivated, list, &DirectoryListBox::setDirectory);
}
