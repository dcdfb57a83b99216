// The list windows: the official script list of the game's archive (TForm4, modal), the
// Select Module window and the module script list.
#pragma once

#include <string>

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "archive/core/DatLib.h"

class TForm1;

// Rows compared as text ignoring letter case when a column header is clicked.
class CaseInsensitiveItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

class TForm3;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QTreeWidget* ListView1;   // "ID", "Filename", "Path", "Size (unpacked)"
    QPushButton* Button1;     // OK
    QPushButton* Button2;     // Cancel
    QPushButton* Button3;     // "Build .SCR list"
    QPushButton* Button4;     // "Change DAT file", hidden

    // Fills the list from the archive directory, with a progress window of its own or, when
    // given, the one that is showing (the splash at start).
    void BuildList(const vordat::datfileheader& directory, TForm3* shownProgress = nullptr);
    // The chosen row's entry name: path, "\", ID and file name; empty when no row is chosen.
    std::string selectedEntryName() const;

    const vordat::datfileheader* Directory = nullptr;

public slots:
    void Button3Click();
};

class TSelectModule : public QWidget {
    Q_OBJECT
public:
    explicit TSelectModule(TForm1& main, QWidget* parent = nullptr);

    QTreeWidget* ListView1;   // "Module name", "Number of scripts found"
    QPushButton* Button1;     // Select
    QPushButton* Button2;     // Cancel

    void fill();

public slots:
    void Button1Click();

private:
    TForm1& main_;
};

class TModuleScriptList : public QWidget {
    Q_OBJECT
public:
    explicit TModuleScriptList(TForm1& main, QWidget* parent = nullptr);

    QTreeWidget* ListView1;   // "Script ID", "Filename", "Description"
    QPushButton* Button1;     // "Load Script"
    QPushButton* Button2;     // Cancel

public slots:
    void Button1Click();

private:
    TForm1& main_;
};
