// What the four art-set editors (armor, weapon, item, schematic) and their slot lists have in
// common: a view box per view of the object (its picture, the chosen BMP and ART files and the
// alternative of a game art), the editor window with its "Atelier" menu and, for armor and
// weapons, the skin, and the slot list that saves and deletes through the art-set core.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include "atelier/art/core/ArtSet.h"
#include "atelier/art/core/ArtSetLists.h"
#include "atelier/art/core/GraphicScheme.h"

class ArtSetSlotList;

// One view of an art set ("  Ground   ", "  Inventory   ", "  PaperDoll   ", "  Art   ").
class ArtSetViewBox : public QGroupBox {
    Q_OBJECT
public:
    // `withGameArt`: the view offers "Use Game Art" and the list of game arts.
    ArtSetViewBox(const QString& caption, art::ArtView view, bool withGameArt, QWidget* parent);

    const art::ArtView view;
    QLabel* Image1 = nullptr;       // the view's picture
    QLabel* Label1 = nullptr;       // "Atelier Preview (BMP)"
    QLabel* Label2 = nullptr;       // "In-Game Art (ART)"
    QLineEdit* Edit1 = nullptr;     // the BMP preview's path (read-only)
    QLineEdit* Edit2 = nullptr;     // the ART file's path (read-only)
    QPushButton* Button1 = nullptr;  // "Load BMP"
    QPushButton* Button2 = nullptr;  // "Load ART"
    QCheckBox* CheckBox1 = nullptr;  // "Use Game Art" (none in the schematic editor)
    QComboBox* ComboBox1 = nullptr;  // the game arts (none in the schematic editor)

    // The file the picture shows; empty when it shows none.
    const std::filesystem::path& shownPicture() const { return shown_; }
    // The view as the art-set core takes it.
    art::ArtSetView request() const;
    // Fills the game-art list and selects its first line without showing a picture.
    void setGameArts(const std::vector<std::string>& names);

public slots:
    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void ComboBox1Change();

private:
    bool showPicture(const std::filesystem::path& file);
    void setPicture(const QImage& picture, const std::filesystem::path& file);
    void clearPicture();
    std::filesystem::path shown_;
    // The chosen files as chosen: the path boxes only show them.
    std::filesystem::path picture_;
    std::filesystem::path artFile_;
};

// An art-set editor window.
class ArtSetEditor : public QMainWindow {
    Q_OBJECT
public:
    ~ArtSetEditor() override;
    // The editor of a kind made last; nullptr when none lives.
    static ArtSetEditor* forKind(art::ArtSetKind kind);

    art::ArtSetKind kind() const { return kind_; }

    // Menu "Atelier".
    QMenu* Atelier1 = nullptr;
    QAction* EditSets1 = nullptr;  // opens the slot list
    QAction* Quit1 = nullptr;
    // Armor and weapons: "  Base Type / Skin  " with the list "Skin :".
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    // The views, in the order ground, inventory, paper doll (schematics: the drawing).
    std::vector<ArtSetViewBox*> views;

    // The current skin: the values of the skin scheme selected last.
    art::ArtSkin Skin;

    // Saves the set the editor shows into the slot (the name serves armor and weapon sets),
    // shows the outcome and puts the slot list's line right.
    art::ArtSetResult SaveArtSet(std::int32_t slot, const std::string& name);
    // The slot list of this editor (the program's single one, or one of the editor's own).
    ArtSetSlotList* slotList();

public slots:
    void FormActivate();
    void EditSets1Click();
    void Quit1Click();
    void ComboBox4Change();  // skin

protected:
    ArtSetEditor(art::ArtSetKind kind, const QString& caption, const QString& editSetsText, QWidget* parent);
    // Lays out the views (created by the derived form) below the skin group.
    void placeViews();
    virtual ArtSetSlotList* makeSlotList() = 0;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadLists();

    const art::ArtSetKind kind_;
    bool firstActivation_ = true;
    std::unique_ptr<ArtSetSlotList> ownSlotList_;
};

// A slot list: one line per slot of the kind, "Save", "Delete" and "Exit"; stays on top.
class ArtSetSlotList : public QWidget {
    Q_OBJECT
public:
    ~ArtSetSlotList() override;
    // The slot list of a kind made last; nullptr when none lives.
    static ArtSetSlotList* forKind(art::ArtSetKind kind);

    art::ArtSetKind kind() const { return kind_; }

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* Label1 = nullptr;      // "Set Name :" ("Edit your schematics art :" for schematics)
    QLineEdit* Edit1 = nullptr;    // the set name (none for schematics)
    QPushButton* Button1 = nullptr;  // "Save"
    QPushButton* Button2 = nullptr;  // "Delete"
    QPushButton* Button3 = nullptr;  // "Exit"

    // Clears and fills the list, selects its first line.
    void fill(const art::SlotListContent& content);
    std::string selectedLine() const;
    void setSelectedLine(const std::string& line);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    ArtSetSlotList(art::ArtSetKind kind, const QString& caption, const QString& groupCaption, QWidget* parent);

private:
    const art::ArtSetKind kind_;
};

// Shows an outcome of the art-set core in a message box.
void showArtSetResult(QWidget* parent, const art::ArtSetResult& result);
