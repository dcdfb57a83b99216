// The GIF maker's window and handlers; the frames are gathered by the core's GifMaker.
#include "atelier/art/forms/GifMakerForm.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>

#include "atelier/art/core/GifMaker.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/StartFolders.h"

namespace {
// Converts through UTF-16, so a path with characters outside the local 8-bit code page reaches the
// file system unchanged.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }
} // namespace

GifMakerList::GifMakerList(TFormGifMaker* form, QWidget* parent) : QListWidget(parent), form_(form)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy action keeps the view from removing the dragged entry itself; the form moves it.
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// The press point is handed to the form before the base class handles the press, so the origin is
// already recorded when the base class starts a drag.
void GifMakerList::mousePressEvent(QMouseEvent* event)
{
    form_->ListBox1MouseDown(event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

void GifMakerList::dragEnterEvent(QDragEnterEvent* event)
{
    if (form_->ListBox1DragOver(event->source())) {
        // A modifier key such as Shift can make Qt propose a move. Forcing the copy action here,
        // as in the other drag handlers, keeps the view from deleting the dragged entry
        // afterwards.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GifMakerList::dragMoveEvent(QDragMoveEvent* event)
{
    if (form_->ListBox1DragOver(event->source())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base handler is deliberately not called: it would insert an item of its own from the drag
// data, while the form already moves the existing one.
void GifMakerList::dropEvent(QDropEvent* event)
{
    if (!form_->ListBox1DragOver(event->source())) {
        event->ignore();
        return;
    }
    form_->ListBox1DragDrop(event->position().toPoint());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

namespace {
TFormGifMaker* currentInstance = nullptr;
} // namespace

TFormGifMaker* TFormGifMaker::current()
{
    return currentInstance;
}

TFormGifMaker::~TFormGifMaker()
{
    // Only the instance made last clears the pointer. If A is made and then B, destroying A leaves
    // current() on B.
    if (currentInstance == this) currentInstance = nullptr;
}

TFormGifMaker::TFormGifMaker(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    currentInstance = this;
    setWindowTitle("Gif Maker");
    Label1 = new QLabel("Gif images list (you can load multiple files at once)", this);
    ListBox1 = new GifMakerList(this, this);
    Button1 = new QPushButton("Add Images", this);
    Button2 = new QPushButton("Remove Selected", this);
    Button3 = new QPushButton("Clear All", this);
    Button4 = new QPushButton("Save Gif", this);

    auto* buttons = new QHBoxLayout;
    for (auto* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(420, 320);

    connect(Button1, &QPushButton::clicked, this, &TFormGifMaker::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormGifMaker::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormGifMaker::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormGifMaker::Button4Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormGifMaker::ListBox1Click);
}

QStringList TFormGifMaker::entries() const
{
    QStringList list;
    for (int i = 0; i < ListBox1->count(); ++i) list << ListBox1->item(i)->text();
    return list;
}

void TFormGifMaker::Button1Click()
{
    platform::FileDialogOptions o;
    o.title = "Add Images";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Image Files (*.bmp *.png)";
    const auto paths = platform::dialogs().openFiles(this, o);
    if (!paths) return;
    // New paths go to the end of the list, and repeats are kept, so one picture can serve as
    // several frames.
    ListBox1->addItems(*paths);
}

void TFormGifMaker::Button2Click()
{
    const int row = ListBox1->currentRow();
    // In single selection an entry can be current yet deselected, for instance after a Ctrl-click,
    // hence the extra test. takeItem() hands ownership to the caller, so the item must be deleted
    // here.
    if (row >= 0 && ListBox1->currentItem() && ListBox1->currentItem()->isSelected()) delete ListBox1->takeItem(row);
}

void TFormGifMaker::Button3Click()
{
    ListBox1->clear();
}

void TFormGifMaker::ListBox1Click()
{
    if (auto* item = ListBox1->currentItem()) ListBox1->setToolTip(item->text());
}

void TFormGifMaker::ListBox1MouseDown(const QPoint& point)
{
    dragOrigin_ = point;
}

bool TFormGifMaker::ListBox1DragOver(const QObject* source) const
{
    // A drag from another application has a null source and is therefore refused, as is one from
    // another widget.
    return source == ListBox1;
}

void TFormGifMaker::ListBox1DragDrop(const QPoint& point)
{
    QListWidgetItem* from = ListBox1->itemAt(dragOrigin_);
    QListWidgetItem* to = ListBox1->itemAt(point);
    if (!from || !to) return;
    const int source = ListBox1->row(from);
    const int target = ListBox1->row(to);
    if (source == target) return;
    QListWidgetItem* moved = ListBox1->takeItem(source);
    // The target row was read before the take, so the entry always ends at that row. In A B C D,
    // dragging A (0) onto C (2) gives B C A D, behind C; dragging D (3) onto B (1) gives A D B C,
    // before B.
    ListBox1->insertItem(target, moved);
    // Taking the item out made another one current; this selects the moved entry again, so "Remove
    // Selected" acts on it.
    ListBox1->setCurrentItem(moved);
}

void TFormGifMaker::Button4Click()
{
    if (ListBox1->count() == 0) {
        platform::showWarning(this, "Gif Maker", "The list holds no images: add images before saving a GIF.");
        return;
    }
    platform::FileDialogOptions o;
    o.title = "Save Gif File";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Gif File (*.gif)";
    o.defaultSuffix = "gif";
    const auto target = platform::dialogs().saveFile(this, o);
    if (!target) return;
    std::vector<std::filesystem::path> pictures;
    for (const QString& entry : entries()) pictures.push_back(toPath(entry));
    try {
        art::saveGifFromPictures(pictures, toPath(*target));
    } catch (const std::exception& e) {
        // A failed save leaves the window open with its list intact, so the user can try again.
        // Only a successful save reaches hide(), which does not empty the list either.
        platform::showError(this, "Gif Maker", QString::fromStdString(e.what()));
        return;
    }
    hide();
}
