// The portrait form's window and handlers.
#include "atelier/art/forms/PortraitArtForm.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>

#include "atelier/art/core/Portraits.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// Paths keep the platform's file-name encoding from the dialog to the file call.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(platform::toFileName(s)); }

} // namespace

// Builds the whole window in code. Button1 and Button2 fill the two read-only path boxes through
// loadImage(), and Button3 reads those boxes, the race and the name to make the import. Each
// widget gets a parent here, so Qt deletes it with the form.
TFormPortraitArt::TFormPortraitArt(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormPortraitArt");
    setWindowTitle("Portrait Art");
    Label1 = new QLabel("Race :", this);
    ComboBox1 = new QComboBox(this);
    for (const std::string& race : art::portraitRaces()) ComboBox1->addItem(QString::fromStdString(race));
    ComboBox1->setCurrentIndex(0);
    // The filter's parent is the combo box, so it lives as long as the box it watches and needs no
    // delete.
    ComboBox1->installEventFilter(new NoTypingFilter(ComboBox1));
    Label2 = new QLabel("Name : (usually name+number, no file extension)", this);
    Edit1 = new QLineEdit("coolz1", this);

    GroupBox1 = new QGroupBox("  Files ", this);
    Label3 = new QLabel("Big Portrait (128x128)", GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setReadOnly(true);
    Button1 = new QPushButton("Load Image", GroupBox1);
    Label4 = new QLabel("Small Portrait (64x64)", GroupBox1);
    Edit3 = new QLineEdit(GroupBox1);
    Edit3->setReadOnly(true);
    Button2 = new QPushButton("Load Image", GroupBox1);
    auto* files = new QGridLayout(GroupBox1);
    files->addWidget(Label3, 0, 0, 1, 2);
    files->addWidget(Edit2, 1, 0);
    files->addWidget(Button1, 1, 1);
    files->addWidget(Label4, 2, 0, 1, 2);
    files->addWidget(Edit3, 3, 0);
    files->addWidget(Button2, 3, 1);

    Button3 = new QPushButton("Import", this);
    Button4 = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);

    // A layout built on the form becomes the form's own; addLayout() below then takes over the
    // parentless button row.
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(ComboBox1);
    main->addWidget(Label2);
    main->addWidget(Edit1);
    main->addWidget(GroupBox1);
    main->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormPortraitArt::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPortraitArt::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPortraitArt::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormPortraitArt::Button4Click);
}

// Shared by both load buttons, which differ only in the target box and the side length. The box
// changes only after the picture has passed, so a cancelled or refused choice leaves the earlier
// path standing.
void TFormPortraitArt::loadImage(QLineEdit* box, int size)
{
    platform::FileDialogOptions o;
    o.filter = "Image File (bmp, png, gif) (*.bmp *.png *.gif)";
    o.initialDir =
        platform::dialogStartFolder(platform::toFileName(lastFolder_), atelier::gameFolder(), {"Samples\\portrait"});
    const auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    // Remembered before the picture is checked, so the next dialog gets this folder as its hint
    // even when the file is refused.
    lastFolder_ = QFileInfo(*chosen).absolutePath();
    // The picture is measured from its header before it is decoded: one of another size is
    // refused at once, however large it is.
    try {
        // Image1 holds just the latest picture loaded, big or small. The import does not use it:
        // Button3Click() hands over the paths from the boxes.
        Image1 = art::loadPortraitPicture(toPath(*chosen), size);
    } catch (const art::WrongPortraitSize&) {
        // Both %1 marks take the same number: size 64 gives "64 x 64".
        platform::showWarning(this, "Invalid size", QString("The Image size must be %1 x %1.").arg(size));
        return;
    } catch (const std::exception& e) {
        platform::showError(this, "Portrait Art", platform::errorMessage(e));
        return;
    }
    box->setText(*chosen);
}

void TFormPortraitArt::Button1Click()
{
    loadImage(Edit2, art::kBigPortraitSize);
}

void TFormPortraitArt::Button2Click()
{
    loadImage(Edit3, art::kSmallPortraitSize);
}

void TFormPortraitArt::Button3Click()
{
    // The boxes are read-only and filled by loadImage(), so a path in one means that its picture
    // had the right size when it was chosen. The name is not tested here.
    if (Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        platform::showWarning(this, "Empty Field", "One of the fields is empty.");
        return;
    }
    art::PortraitImport portrait;
    portrait.raceCode = art::portraitRaceCode(platform::toCp1252(ComboBox1->currentText()));
    portrait.smallPicture = toPath(Edit3->text());
    portrait.bigPicture = toPath(Edit2->text());
    try {
        // The name goes into the portrait list in the game's code page: a name it cannot hold is
        // refused before a picture is written.
        portrait.name = platform::toGameText(Edit1->text());
        art::ImportPortrait(portrait);
    } catch (const std::exception& e) {
        // A failed name conversion or import ends here with the window still open, so the entries
        // stay for another try.
        platform::showError(this, "Portrait Art", platform::errorMessage(e));
        return;
    }
    platform::showInfo(this, "Portrait Imported", "Portrait has been imported, it will be available for the selected race.");
    close();
}

void TFormPortraitArt::Button4Click()
{
    close();
}
