// The New Art form's handlers.
#include "atelier/art/forms/NewArtForm.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/StartFolders.h"

namespace {
// Does not own the form; the constructor sets it and the destructor resets it, provided no newer
// instance has taken its place.
TFormArtPalettes* currentInstance = nullptr;
} // namespace

TFormArtPalettes* TFormArtPalettes::current()
{
    return currentInstance;
}

TFormArtPalettes::~TFormArtPalettes()
{
    if (currentInstance == this) currentInstance = nullptr;
}

TFormArtPalettes::TFormArtPalettes(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    currentInstance = this;
    setWindowTitle("New Art");
    Label1 = new QLabel("Get frame(s) and first palette from gif :", this);
    Edit1 = new QLineEdit(this);
    // Read-only, so the path comes from the file dialog rather than from typing.
    Edit1->setReadOnly(true);
    Button1 = new QPushButton("...", this);
    Label2 = new QLabel("Get extra palettes from gif or .pal : (optional)", this);
    ListBox1 = new QListWidget(this);
    Button2 = new QPushButton("...", this);
    Button3 = new QPushButton("Create Art", this);
    Button4 = new QPushButton("Cancel", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(Button1, 1, 1, Qt::AlignTop);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(ListBox1, 3, 0);
    grid->addWidget(Button2, 3, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(420, 240);

    connect(Button1, &QPushButton::clicked, this, &TFormArtPalettes::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormArtPalettes::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormArtPalettes::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormArtPalettes::Button4Click);
}

void TFormArtPalettes::clearFields()
{
    Edit1->clear();
    ListBox1->clear();
}

void TFormArtPalettes::Button1Click()
{
    platform::FileDialogOptions o;
    o.title = "Import Gif Animation";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Gif Image (*.gif)";
    // Cancelling the dialog keeps the GIF chosen earlier.
    if (const auto path = platform::dialogs().openFile(this, o)) Edit1->setText(*path);
}

void TFormArtPalettes::Button2Click()
{
    // An art holds at most four palettes: the main GIF's and three extras.
    if (ListBox1->count() >= 3) {
        platform::showInfo(this, "New Art",
                           "An art holds at most four palettes: the main gif's and three extra ones. "
                           "No further extra palette can be added.");
        return;
    }
    platform::FileDialogOptions o;
    o.title = "Import Extra Palette from Gif";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Gif Image (*.gif)";
    const auto path = platform::dialogs().openFile(this, o);
    if (!path) return;
    ListBox1->addItem(*path);
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

// Passes the main path and the extras, in list order, to the art editor. Nothing is checked here:
// the main path may be empty and the extras may be none. The form does not close itself either, so
// both are left to CreateArtFromGifs().
void TFormArtPalettes::Button3Click()
{
    QStringList extras;
    for (int i = 0; i < ListBox1->count(); ++i) extras << ListBox1->item(i)->text();
    // Until setEditor() has supplied an editor, the button does nothing.
    if (editor_) editor_->CreateArtFromGifs(Edit1->text(), extras);
}

void TFormArtPalettes::Button4Click()
{
    // Closing only hides the form, since delete-on-close is not set in the constructor. Both
    // fields keep their contents until clearFields() empties them.
    close();
}
