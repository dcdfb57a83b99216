// The art editor's window and handlers.
#include "atelier/art/forms/ArtAtelierForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Pictures.h"
#include "atelier/art/forms/NewArtForm.h"
#include "atelier/art/forms/GifMakerForm.h"
#include "atelier/art/forms/GridPreviewForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// Paths keep the platform's file-name encoding from the dialog to the file call.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(platform::toFileName(s)); }
QString fromPath(const std::filesystem::path& p) { return platform::fromFileName(p.string()); }

// Adds a disabled row of dashes as a divider. It is an ordinary action, so disabling it is what
// keeps it from being triggered by mouse or keyboard.
QAction* separator(QMenu* menu)
{
    QAction* a = menu->addAction("    -----------");
    a->setEnabled(false);
    return a;
}

// The heading is an ordinary action too, disabled for the same reason. The pointer is returned so
// that buildMenus() can keep it in a member such as Art1.
QAction* title(QMenu* menu, const char* text)
{
    QAction* a = menu->addAction(text);
    a->setEnabled(false);
    return a;
}

// Shows a stored 32-bit word as a signed number, since centers and moves can be negative: the word
// 4294967294 (0xFFFFFFFE) comes out as "-2". animValueFromText() makes the word again when a box
// is edited.
QString signedText(std::uint32_t v) { return QString::number(static_cast<std::int32_t>(v)); }

} // namespace

TFormConvertPictures::TFormConvertPictures(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Art Atelier");
    buildMenus();
    buildControls();
}

// Defined here, where the companion forms' headers are included, because a unique_ptr needs the
// complete type to delete what it owns.
TFormConvertPictures::~TFormConvertPictures() = default;

// Builds the three menus first and connects their actions at the end. The two checkable export
// options get no handler of their own: ExtractToFolder1Click() reads their state at the moment of
// the export.
void TFormConvertPictures::buildMenus()
{
    QMenu* art = menuBar()->addMenu("Art");
    Art1 = title(art, "[ Art ]");
    separator(art);
    NewArt1 = art->addMenu("New Art");
    FromImage1 = NewArt1->addAction("From Image ... (1 frame/1 palette)");
    FromGif1 = NewArt1->addAction("From Gif ...  (x frame/x palette)");
    LoadArt1 = art->addAction("Load Art ...");
    SaveArt1 = art->addAction("Save Art ...");
    separator(art);
    Quit1 = art->addAction("Quit");
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));

    QMenu* exportMenu = menuBar()->addMenu("Export");
    Export1 = title(exportMenu, "[ Export ]");
    separator(exportMenu);
    ExtractToFolder1 = exportMenu->addAction("Extract to 'ArtName' folder ...");
    separator(exportMenu);
    ExportOneGif1 = exportMenu->addAction("Export one gif for each palette");
    ExportOneGif1->setCheckable(true);
    ExportOneGif1->setChecked(true);
    ExportAnimInfos1 = exportMenu->addAction("Export anim infos (.info)");
    ExportAnimInfos1->setCheckable(true);
    ExportAnimInfos1->setChecked(true);

    QMenu* tool = menuBar()->addMenu("Tool");
    Tool1 = title(tool, "[ Tool ]");
    separator(tool);
    GifMaker1 = tool->addAction("Gif Maker");

    connect(FromImage1, &QAction::triggered, this, &TFormConvertPictures::FromImage1Click);
    connect(FromGif1, &QAction::triggered, this, &TFormConvertPictures::FromGif1Click);
    connect(LoadArt1, &QAction::triggered, this, &TFormConvertPictures::LoadArt1Click);
    connect(SaveArt1, &QAction::triggered, this, &TFormConvertPictures::SaveArt1Click);
    connect(Quit1, &QAction::triggered, this, &TFormConvertPictures::Quit1Click);
    connect(ExtractToFolder1, &QAction::triggered, this, &TFormConvertPictures::ExtractToFolder1Click);
    connect(GifMaker1, &QAction::triggered, this, &TFormConvertPictures::GifMaker1Click);
}

// Creates the widgets group by group, then the outer layout, and installs filters and handlers
// last, when the pointers they use are set. The two lists are still empty here; loadArt() fills
// them.
void TFormConvertPictures::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Makes one of the small number boxes. The read-only ones (frame width and height) get no
    // handlers, as their text is set by fillFrameBoxes() alone and is not written back to the art.
    auto numberBox = [&](QWidget* parent, const char* hint, bool readOnly) {
        auto* e = new QLineEdit(parent);
        e->setToolTip(hint);
        e->setReadOnly(readOnly);
        e->setMaximumWidth(70);
        if (!readOnly) {
            // textChanged fires for setText() as well as for typing, so a number put in by code is
            // normalized too. The box pointer is captured by value because the local variable is
            // gone when the signal arrives.
            connect(e, &QLineEdit::textChanged, this, [this, e] { NumberBoxChange(e); });
            // textEdited fires for the modder's typing but not for setText(). That difference lets
            // fillFrameBoxes() and fillAnimBoxes() show values without storing them back into the
            // document.
            connect(e, &QLineEdit::textEdited, this, [this, e] { AnimBoxEdited(e); });
        }
        return e;
    };
    auto speedButton = [&](QWidget* parent, const char* text, const char* hint) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };

    GroupBox1 = new QGroupBox("  Art Name  ", central);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setToolTip("No special char or whitespace, only underscore ( _ )");
    (new QHBoxLayout(GroupBox1))->addWidget(Edit1);

    GroupBox2 = new QGroupBox("  Palettes  ", central);
    ComboBox1 = new QComboBox(GroupBox2);
    SpeedButton1 = speedButton(GroupBox2, "A", "Select Transparent Color");
    Shape1 = new QFrame(GroupBox2);
    Shape1->setFixedSize(22, 22);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    Button1 = new QPushButton("Grid Preview", GroupBox2);
    auto* palettes = new QHBoxLayout(GroupBox2);
    palettes->addWidget(ComboBox1, 1);
    palettes->addWidget(SpeedButton1);
    palettes->addWidget(Shape1);
    palettes->addWidget(Button1);

    GroupBox3 = new QGroupBox("  Fames  ", central);
    ComboBox2 = new QComboBox(GroupBox3);
    SpeedButton2 = speedButton(GroupBox3, "E", "Export this frame with current palette");
    Edit2 = numberBox(GroupBox3, "Frame Width", true);
    Edit3 = numberBox(GroupBox3, "Frame Height", true);
    auto* frames = new QHBoxLayout(GroupBox3);
    frames->addWidget(ComboBox2, 1);
    frames->addWidget(SpeedButton2);
    frames->addWidget(new QLabel("X", GroupBox3));
    frames->addWidget(Edit2);
    frames->addWidget(new QLabel("Y", GroupBox3));
    frames->addWidget(Edit3);

    GroupBox4 = new QGroupBox("  Anim Infos  ", central);
    Edit4 = numberBox(GroupBox4, "The animation's frame rate. (default seems to be 8)", false);
    Edit5 = numberBox(GroupBox4, "The collision frame (ie: 3 will use the 3rd frame of each direction)", false);
    const char* centerHint = "Used to center the frame for animations. (usually width/2 and Height-1)";
    const char* moveHint = "If anim involves movement like walking, number of pixels to move at this frame.";
    Edit6 = numberBox(GroupBox4, centerHint, false);
    Edit7 = numberBox(GroupBox4, centerHint, false);
    Edit8 = numberBox(GroupBox4, moveHint, false);
    Edit9 = numberBox(GroupBox4, moveHint, false);
    // Ties each editable box to the value it stands for and to the name a warning uses.
    // AnimBoxEdited() and SaveArt1Click() both walk this table, so an editable box left out of it
    // would be neither stored nor checked.
    animBoxes_ = {{Edit4, art::AnimValue::Speed, "Speed :"},   {Edit5, art::AnimValue::HitFrame, "HitFrame :"},
                  {Edit6, art::AnimValue::CenterX, "Center X"}, {Edit7, art::AnimValue::CenterY, "Center Y"},
                  {Edit8, art::AnimValue::MoveX, "Move X"},     {Edit9, art::AnimValue::MoveY, "Move Y"}};
    SpeedButton3 = speedButton(GroupBox4, "I", "Import Anim Infos");
    SpeedButton4 = speedButton(GroupBox4, "E", "Export Anim Infos");
    auto* anim = new QGridLayout(GroupBox4);
    anim->addWidget(new QLabel("Speed :", GroupBox4), 0, 0);
    anim->addWidget(Edit4, 0, 1);
    anim->addWidget(new QLabel("HitFrame :", GroupBox4), 0, 2);
    anim->addWidget(Edit5, 0, 3);
    anim->addWidget(new QLabel("Center", GroupBox4), 1, 0);
    anim->addWidget(Edit6, 1, 1);
    anim->addWidget(Edit7, 1, 3);
    anim->addWidget(new QLabel("Move", GroupBox4), 2, 0);
    anim->addWidget(Edit8, 2, 1);
    anim->addWidget(Edit9, 2, 3);
    anim->addWidget(SpeedButton3, 0, 4);
    anim->addWidget(SpeedButton4, 1, 4);

    // Conversions always map to the nearest colour without dithering; these boxes only show the
    // choice, the ditherers excluding one another.
    GroupBox5 = new QGroupBox("  Bmp/Png Options  ", central);
    auto* options = new QVBoxLayout(GroupBox5);
    for (const char* text : {"Generate 8bit Palette (256 fixed Colors)", "Quantization Method"}) {
        auto* box = new QCheckBox(text, GroupBox5);
        box->setChecked(true);
        box->setEnabled(false);
        options->addWidget(box);
    }
    auto* ditherers = new QButtonGroup(GroupBox5);
    // An exclusive QButtonGroup would not let the modder clear the checked box again. With
    // exclusivity off, having no ditherer checked stays possible, and the handler below unchecks
    // the others itself.
    ditherers->setExclusive(false);
    for (const char* text : {"Dithering ( FloydSteinberg )", "Dithering ( SteveArche )", "Dithering ( Stucki )",
                             "Dithering ( JaJuNi )", "Dithering ( Burkes )", "Dithering ( Atkinson )"}) {
        auto* box = new QCheckBox(text, GroupBox5);
        ditherers->addButton(box);
        options->addWidget(box);
    }
    // Unchecking the other boxes raises this signal again with on = false, and the early return
    // ends it there. Without that return, clearing a box would also clear the rest.
    connect(ditherers, &QButtonGroup::buttonToggled, this, [ditherers](QAbstractButton* button, bool on) {
        if (!on) return;
        for (QAbstractButton* other : ditherers->buttons())
            if (other != button) other->setChecked(false);
    });

    Panel1 = new QFrame(central);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumSize(260, 260);
    Image1 = new QLabel(Panel1);
    Image1->setAlignment(Qt::AlignCenter);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addWidget(Image1, 0, Qt::AlignCenter);

    auto* left = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox2),
                       static_cast<QWidget*>(GroupBox3), static_cast<QWidget*>(GroupBox4),
                       static_cast<QWidget*>(GroupBox5)})
        left->addWidget(w);
    // The stretch takes the spare height, so the groups stay together at the top when the window
    // grows.
    left->addStretch();
    auto* main = new QHBoxLayout(central);
    main->addLayout(left);
    // Stretch factor 1 against the left column's 0 gives the extra width to the picture panel.
    main->addWidget(Panel1, 1);

    // A click on a child widget does not have to reach the window's mousePressEvent(), so the
    // groups, the picture and the central widget are watched as well. The two lists are watched
    // for their key presses.
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5}) g->installEventFilter(this);
    Image1->installEventFilter(this);
    central->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    ComboBox2->installEventFilter(this);

    // Both list handlers read doc_ through the lists' current indices, so code that refills the
    // lists has to block these signals, as loadArt() does.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormConvertPictures::ComboBox1Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormConvertPictures::ComboBox2Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormConvertPictures::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormConvertPictures::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormConvertPictures::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormConvertPictures::SpeedButton4Click);
    connect(Button1, &QPushButton::clicked, this, &TFormConvertPictures::Button1Click);
    resize(760, 560);
}

// ---- companions -------------------------------------------------------------------------

TFormArtPalettes* TFormConvertPictures::artPalettesForm()
{
    // Reuses the form that is already there, whoever made it, and creates one only when current()
    // gives none. Assigning to the unique_ptr deletes a form it still held, so a pointer from an
    // earlier call should not be kept.
    if (TFormArtPalettes* f = TFormArtPalettes::current()) return f;
    ownArtPalettes_ = std::make_unique<TFormArtPalettes>();
    return ownArtPalettes_.get();
}

TFormGifMaker* TFormConvertPictures::gifMakerForm()
{
    // Same rule as artPalettesForm(): an existing window comes first, otherwise this editor makes
    // one and owns it. It gets no Qt parent, so its lifetime hangs on the unique_ptr.
    if (TFormGifMaker* f = TFormGifMaker::current()) return f;
    ownGifMaker_ = std::make_unique<TFormGifMaker>();
    return ownGifMaker_.get();
}

TFormGridPreview* TFormConvertPictures::gridPreviewForm()
{
    // Used when the preview is to be toggled. showPreview() asks TFormGridPreview::current()
    // directly instead, so that redrawing a frame does not create a grid window as a side effect.
    if (TFormGridPreview* f = TFormGridPreview::current()) return f;
    ownGridPreview_ = std::make_unique<TFormGridPreview>();
    return ownGridPreview_.get();
}

std::filesystem::path TFormConvertPictures::projectFile(const char* relative) const
{
    // The relative paths here are written with backslashes, which std::filesystem treats as
    // separators on Windows alone, so they go through platform::join(). AtelierFolder is read at
    // each call, so no project path is remembered here.
    return platform::join(atelier::AtelierFolder, relative);
}

// ---- life cycle ----------------------------------------------------------------------------

void TFormConvertPictures::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The template art is loaded once the window is on screen, so a box about it comes over
    // the window rather than before it.
    if (firstActivation_) QTimer::singleShot(0, this, &TFormConvertPictures::FormActivate);
}

// The second way into FormActivate(). Activation may come before or after the zero timer set in
// showEvent(); whichever is first does the work and the other finds the flag cleared.
void TFormConvertPictures::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormConvertPictures::FormActivate()
{
    if (!firstActivation_) return;
    // Cleared before the template is loaded, because loading can open a message box. Closing that
    // box activates this window again, and with the flag still set the template would be loaded a
    // second time.
    firstActivation_ = false;
    // The template art greets the modder when the project ships it.
    const auto templateArt = projectFile("Template\\generic_art.art");
    if (!std::filesystem::exists(templateArt)) return;
    // Path and flag together make LoadArt1Click() skip its file dialog. SaveArt1Click() and the
    // two New Art commands hand their file over in the same way.
    CurrentArtPath = templateArt;
    PresetArtPath = true;
    LoadArt1Click();
}

void TFormConvertPictures::closeEvent(QCloseEvent* event)
{
    // Closing hides the window but does not by itself delete it, so pick mode is ended here;
    // otherwise the window could be shown again with the cross cursor and a pending pick.
    picking_ = false;
    unsetCursor();
    if (TFormArtPalettes* f = TFormArtPalettes::current()) f->close();
    QMainWindow::closeEvent(event);
}

void TFormConvertPictures::Quit1Click()
{
    // Goes through close(), so the Quit command and its shortcut run the same closeEvent() steps
    // as the window's own close button.
    close();
}

// Presses that reach the window itself end pick mode here; those on the watched children are
// handled in eventFilter(). The base class still gets the event.
void TFormConvertPictures::mousePressEvent(QMouseEvent* event)
{
    FormClick();
    QMainWindow::mousePressEvent(event);
}

// Returning true swallows an event, returning false lets it go on to the watched widget. Arrow
// keys carry no text, so the lists can still be walked with them, while a key press with text
// stops here.
bool TFormConvertPictures::eventFilter(QObject* watched, QEvent* event)
{
    // The drop-down lists take no typed text: a typed character would pick another entry.
    if (event->type() == QEvent::KeyPress && (watched == ComboBox1 || watched == ComboBox2) &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty())
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Image1) {
            // The label is the picture's size, so its pixels are the picture's.
            const QPoint p = mouse->position().toPoint();
            // The pick must be handled before FormClick() can run, as FormClick() clears picking_
            // and Image1MouseDown() does nothing without it. Hence this branch returns before the
            // call below.
            Image1MouseDown(p.x(), p.y());
            return false;
        }
        FormClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Leaves pick mode without touching the transparent colour. It can run more than once for a single
// click, as a press may travel from a group to the central widget, so it must stay harmless to
// repeat.
void TFormConvertPictures::FormClick()
{
    picking_ = false;
    unsetCursor();
}

// ---- Load Art ------------------------------------------------------------------------------

void TFormConvertPictures::LoadArt1Click()
{
    std::filesystem::path path;
    if (PresetArtPath) {
        // The preset counts for one load. It is cleared before loading, so even if that load
        // fails, the next "Load Art ..." asks for a file again.
        PresetArtPath = false;
        path = CurrentArtPath;
    } else {
        platform::FileDialogOptions o;
        o.title = "Select Art file";
        o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
        o.filter = "Vorlane Art Files (*.art)";
        const auto chosen = platform::dialogs().openFile(this, o);
        // Cancelling leaves the document, the lists and CurrentArtPath as they were.
        if (!chosen) return;
        path = toPath(*chosen);
    }
    loadArt(path);
}

// Reads into a local document and takes it over only after the checks, so a file that is refused
// leaves the shown art and CurrentArtPath alone. The progress window is closed on each way out
// before a message box opens.
bool TFormConvertPictures::loadArt(const std::filesystem::path& path)
{
    art::ArtDocument loaded;
    atelier::showProgress("Processing Frames ...");
    try {
        loaded = art::loadArtDocument(path);
    } catch (const platform::FormatError& e) {
        atelier::closeProgress();
        platform::showError(this, "Load Art", "\"" + fromPath(path) + "\": " + platform::errorMessage(e));
        return false;
    } catch (const std::exception& e) {
        atelier::closeProgress();
        platform::showError(this, "Load Art", platform::errorMessage(e));
        return false;
    }
    // The code below reads palette 0, frame 0 without asking again, and the lists need at least
    // one entry each, so an art without palettes or frames is turned away here.
    if (loaded.PaletteImages.empty() || loaded.frameCount() == 0) {
        atelier::closeProgress();
        platform::showError(this, "Load Art",
                            "The art file \"" + fromPath(path) + "\" holds no palette or no frame.");
        return false;
    }
    // A failure here does not stop the load. The text is kept until the art is on screen and shown
    // as a warning then; an empty string means that the pictures were written.
    const QString unwritten = writePaletteImages(loaded);
    atelier::closeProgress();

    // From here on the new art replaces the old one. The path is kept because
    // ExtractToFolder1Click() makes its folder beside this file.
    CurrentArtPath = path;
    doc_ = std::move(loaded);
    {
        // Without the blockers, clearing and filling the lists would call the change handlers
        // while list and document do not match yet. Both lists end on their first entry, and the
        // setSwatch() call after the block draws the picture once.
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
        ComboBox1->clear();
        for (std::size_t p = 0; p < doc_.paletteCount(); ++p) ComboBox1->addItem(QString::asprintf("Palette %d", int(p + 1)));
        ComboBox1->setCurrentIndex(0);
        ComboBox2->clear();
        for (std::size_t k = 0; k < doc_.frameCount(); ++k) ComboBox2->addItem(QString::asprintf("Frame %d", int(k + 1)));
        ComboBox2->setCurrentIndex(0);
    }
    // Entry 0 of the first frame counts as the transparent colour of a freshly loaded art. This
    // comes after the lists are filled, since setSwatch() ends in showPreview(), which reads their
    // indices.
    setSwatch(doc_.PaletteImages[0].frames[0].color(0), "R:%.3d G:%.3d B:%.3d", 0);

    const QString name = fromPath(path.filename());
    // Cuts the four characters of ".art": "generic_art.art" has 15, so the first 11 remain,
    // "generic_art". For a name shorter than four characters the max() keeps the length from going
    // negative.
    Edit1->setText(name.left(std::max<qsizetype>(0, name.size() - 4)));
    fillFrameBoxes();
    fillAnimBoxes();
    if (!unwritten.isEmpty()) platform::showWarning(this, "Load Art", unwritten);
    if (doc_.tailBytes > 0)
        platform::showWarning(this, "Load Art",
                              "\"" + fromPath(path) + "\" holds " + QString::number(doc_.tailBytes) +
                                  " bytes after its last frame. They were not read, and Save Art does not write them.");
    return true;
}

// Returns an empty string on success and the warning text otherwise. Palette numbers in the file
// names count from 1, so two palettes give FramesPal1.gif and FramesPal2.gif. The first failure
// ends the loop, and pictures written before it stay.
QString TFormConvertPictures::writePaletteImages(const art::ArtDocument& doc)
{
    // One animated picture per palette in the project's "Conf\Temp", left there as the editor
    // always did. The editor itself works from memory, so the art stays loaded when they cannot
    // be written; the caller tells the modder.
    const auto folder = projectFile("Conf\\Temp");
    try {
        if (!platform::ensureFolder(folder)) throw platform::IoError("the folder cannot be made");
        for (std::size_t p = 0; p < doc.PaletteImages.size(); ++p)
            art::writeGifFile(folder / ("FramesPal" + std::to_string(p + 1) + ".gif"), doc.PaletteImages[p]);
    } catch (const std::exception& e) {
        return "The palette pictures could not be written to \"" + fromPath(folder) + "\": " + platform::errorMessage(e) +
               "\nThe art is shown, but those pictures are missing or out of date.";
    }
    return {};
}

void TFormConvertPictures::showPreview()
{
    // An empty list reports index -1, which becomes 0 here. Otherwise the indices fit the
    // document, because loadArt() adds one entry for each palette and one for each frame.
    const int p = std::max(ComboBox1->currentIndex(), 0);
    const int k = std::max(ComboBox2->currentIndex(), 0);
    if (!hasArt() || std::size_t(k) >= doc_.frameCount()) return;
    const art::IndexedFrame& frame = doc_.PaletteImages[std::size_t(p)].frames[std::size_t(k)];
    // The frame picture, also left in the project as the editor always did.
    try {
        platform::ensureFolder(projectFile("Conf"));
        platform::writeFileAtomic(projectFile("Conf\\art_preview.bmp"),
                                  art::encodeBmp8(std::uint32_t(frame.width), std::uint32_t(frame.height),
                                                  frame.indices, frame.paddedColors()));
    } catch (const std::exception&) {
        // The preview is shown from memory; a project folder that cannot take the file is no fault.
    }
    // previewPicture_ keeps its own colours for picking and for the grid window, and the
    // transparency goes into the copy "shown". Colours are compared without alpha, and each entry
    // that matches becomes clear: if entries 0 and 17 are both pure blue and blue is chosen,
    // pixels of both vanish.
    previewPicture_ = frame.toQImage();
    QImage shown = previewPicture_;
    if (!shown.isNull()) {
        auto table = shown.colorTable();
        for (auto& c : table)
            if ((c & 0xFFFFFF) == (transparent_ & 0xFFFFFF)) c = qRgba(qRed(c), qGreen(c), qBlue(c), 0);
        shown.setColorTable(table);
    }
    Image1->setPixmap(QPixmap::fromImage(shown));
    // The label gets the picture's size so that a mouse position on it can serve as a pixel
    // position. The lower bound of 1 keeps a null picture from making a label of size 0.
    Image1->setFixedSize(std::max(previewPicture_.width(), 1), std::max(previewPicture_.height(), 1));
    // An open grid window follows each change of frame, palette or transparent colour, since those
    // handlers end up here. A hidden one is left alone; Button1Click() gives it the current
    // picture before showing it.
    if (auto* grid = TFormGridPreview::current(); grid && grid->isVisible())
        grid->setPicture(previewPicture_, transparent_);
}

// Sets the transparent colour together with the table index it came from, -1 if there is none,
// because one colour can stand in several entries. The hint format takes red, green and blue in
// that order; "%.3d" writes 7 as 007. The preview is redrawn last, as it depends on the new
// colour.
void TFormConvertPictures::setSwatch(QRgb color, const char* hintFormat, int takenFrom)
{
    transparent_ = qRgb(qRed(color), qGreen(color), qBlue(color));
    transparentTakenFrom_ = takenFrom;
    QPalette pal = Shape1->palette();
    pal.setColor(QPalette::Window, QColor(transparent_));
    Shape1->setPalette(pal);
    Shape1->setToolTip(QString::asprintf(hintFormat, qRed(color), qGreen(color), qBlue(color)));
    showPreview();
}

// Shows the selected frame's record. Records belong to frames, not palettes, so a change of
// palette needs no refill. With nothing selected, or an index past the table, the boxes keep their
// text.
void TFormConvertPictures::fillFrameBoxes()
{
    const int k = ComboBox2->currentIndex();
    if (k < 0 || std::size_t(k) >= doc_.ArtFrameTable.size()) return;
    const art::ARTBmpHeader& r = doc_.ArtFrameTable[std::size_t(k)];
    Edit6->setText(signedText(r.center_x));
    Edit7->setText(signedText(r.center_y));
    Edit8->setText(signedText(r.offset_x));
    Edit9->setText(signedText(r.offset_y));
    Edit2->setText(signedText(r.Width));
    Edit3->setText(signedText(r.Height));
}

// Speed and HitFrame belong to the whole art and come from its header, so they are refilled after
// a load or an import but not when another frame is selected.
void TFormConvertPictures::fillAnimBoxes()
{
    Edit4->setText(signedText(doc_.header.frame_rate));
    Edit5->setText(signedText(doc_.header.action_frame));
}

void TFormConvertPictures::NumberBoxChange(QLineEdit* box)
{
    // setText() raises textChanged and so calls this method again. The comparison ends that: once
    // the box holds the normal form, nothing more is set. It also spares the cursor when the text
    // was fine already.
    const std::string text = box->text().toStdString();
    const std::string normal = atelier::NormalizeSignedNumber(text);
    if (normal != text) box->setText(QString::fromStdString(normal));
}

void TFormConvertPictures::AnimBoxEdited(QLineEdit* box)
{
    // What the modder types goes where Save Art writes it: Speed and HitFrame into the header,
    // Center and Move into the selected frame's record. Only typing reaches here, so a value that
    // is only shown is never changed.
    NumberBoxChange(box);
    if (!hasArt()) return;
    for (const AnimBox& a : animBoxes_) {
        if (a.box != box) continue;
        // The text is read after normalizing, so the stored value matches what the box shows. Text
        // that gives no number leaves the last good value in the document, and SaveArt1Click()
        // refuses to save while such text remains.
        if (const auto word = art::animValueFromText(box->text().toStdString()))
            art::setAnimValue(doc_, a.value, std::size_t(std::max(ComboBox2->currentIndex(), 0)), *word);
    }
}

// ---- selection and the transparent colour ----------------------------------------------------

void TFormConvertPictures::ComboBox2Change()
{
    // Another frame starts again from its own entry 0 as the transparent colour, so a colour
    // picked by hand on the previous frame is given up. setSwatch() redraws the preview, which is
    // why there is no separate call for it.
    if (!hasArt() || ComboBox2->currentIndex() < 0) return;
    const int p = std::max(ComboBox1->currentIndex(), 0);
    const int k = ComboBox2->currentIndex();
    setSwatch(doc_.PaletteImages[std::size_t(p)].frames[std::size_t(k)].color(0), "[ R:%.3d G:%.3d B:%.3d ]", 0);
    fillFrameBoxes();
}

// Redraws the same frame in the other palette. Unlike a change of frame, this keeps the
// transparent colour and the number boxes.
void TFormConvertPictures::ComboBox1Change()
{
    if (!hasArt() || ComboBox1->currentIndex() < 0) return;
    showPreview();
}

// A second press of the button cancels the pick. The cursor is the modder's sign of the mode, so
// the two are changed together here and wherever the mode ends.
void TFormConvertPictures::SpeedButton1Click()
{
    picking_ = !picking_;
    if (picking_)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void TFormConvertPictures::Image1MouseDown(int x, int y)
{
    // A position outside the picture is ignored and leaves pick mode on, so the modder can try
    // again.
    if (!picking_ || previewPicture_.isNull() || !previewPicture_.valid(x, y)) return;
    // The index tells apart entries that hold the same colour, which the colour alone cannot. It
    // is read before setSwatch(), because that call ends in showPreview(), which replaces
    // previewPicture_.
    const int index = previewPicture_.format() == QImage::Format_Indexed8 ? previewPicture_.pixelIndex(x, y) : -1;
    setSwatch(previewPicture_.pixel(x, y), "R:%.3d G:%.3d B:%.3d", index);
    picking_ = false;
    unsetCursor();
}

// One button both opens and closes the grid. On opening, picture and colour are set and the window
// is placed before it is shown, so it does not appear with an earlier picture.
void TFormConvertPictures::Button1Click()
{
    TFormGridPreview* grid = gridPreviewForm();
    if (grid->isVisible()) {
        grid->hide();
        return;
    }
    grid->setPicture(previewPicture_, transparent_);
    grid->placeBeside(window());
    grid->show();
}

// ---- Save Art ------------------------------------------------------------------------------

void TFormConvertPictures::SaveArt1Click()
{
    if (!hasArt()) {
        platform::showWarning(this, "Save Art", "Load or create an art first.");
        return;
    }
    // A box whose text is no number the file can hold would be lost: say so and save nothing.
    for (const AnimBox& a : animBoxes_) {
        // The allowed range joins the signed and the unsigned reading of a 32-bit word. The first
        // box that fails gets the focus, and the boxes after it are not looked at until the next
        // try.
        if (!art::animValueFromText(a.box->text().toStdString())) {
            platform::showWarning(this, "Save Art",
                                  QString("The \"%1\" box holds \"%2\", which is not a number from -2147483648 to "
                                          "4294967295. The art was not saved.")
                                      .arg(a.name, a.box->text()));
            a.box->setFocus();
            return;
        }
    }
    // The index goes along with the colour, so a pick among equal entries is not lost. Entry 0
    // matters because loadArt() and ComboBox2Change() take the transparent colour from there.
    art::SwapTransparentToIndexZero(doc_.PaletteImages, transparent_, transparentTakenFrom_);

    platform::FileDialogOptions o;
    o.title = "Save Art";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Vorlane Art File (*.art)";
    o.defaultSuffix = "art";
    const auto target = platform::dialogs().saveFile(this, o);
    if (!target) return;
    try {
        platform::writeFileAtomic(toPath(*target), art::SaveArtFile(doc_));
    } catch (const std::exception& e) {
        platform::showError(this, "Save Art", platform::errorMessage(e));
        return;
    }
    // The saved file is loaded back through the preset path, so what is shown afterwards comes
    // from the file itself. The lists return to their first entries and the name box takes the new
    // file name.
    CurrentArtPath = toPath(*target);
    PresetArtPath = true;
    LoadArt1Click();
}

// ---- New art -------------------------------------------------------------------------------

void TFormConvertPictures::FromImage1Click()
{
    platform::FileDialogOptions o;
    o.title = "Select an Image";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Image Files (*.bmp *.png)";
    const auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    // Both New Art commands write this one file in the project, so a new art replaces the one made
    // before it. Until it is saved elsewhere, its name box reads "NewArt".
    const auto target = projectFile("Conf\\Temp\\NewArt.art");
    try {
        // The art is built in memory before the folder or file is touched, so a picture that is
        // refused leaves an earlier NewArt.art as it was.
        const platform::Bytes data = art::WriteArtFromImageFile(toPath(*chosen));
        platform::ensureFolder(target.parent_path());
        platform::writeFileAtomic(target, data);
    } catch (const std::exception& e) {
        platform::showError(this, "New Art", platform::errorMessage(e));
        return;
    }
    platform::showInfo(this, "New Art", "Art file has been created successfully.\r\nNow you can give it a name and save it.");
    CurrentArtPath = target;
    PresetArtPath = true;
    LoadArt1Click();
}

// The fields are emptied at each opening, so choices from an earlier art do not carry over. show()
// returns at once, and the art is made later, in CreateArtFromGifs().
void TFormConvertPictures::FromGif1Click()
{
    TFormArtPalettes* form = artPalettesForm();
    form->setEditor(this);
    form->clearFields();
    form->show();
    form->raise();
}

// Turns one main GIF, which gives the frames, and any number of extra GIFs, which give further
// palettes, into a new art. Reading, the questions and the building come before the write, so an
// early return leaves the project's files unchanged.
void TFormConvertPictures::CreateArtFromGifs(const QString& mainGif, const QStringList& extraGifs)
{
    TFormArtPalettes* form = artPalettesForm();
    if (mainGif.isEmpty()) {
        platform::showWarning(form, "Missing Path", "You need at least one gif file.");
        return;
    }
    // The form and its choices stay until the art is written, so a refused GIF can be replaced.
    // Only the first colour table of an extra GIF is read.
    art::IndexedImage main;
    std::vector<std::vector<QRgb>> extras;
    QString reading = mainGif;  // the GIF a refusal is about
    try {
        main = art::readGifFile(toPath(mainGif));
        for (const QString& extra : extraGifs) {
            reading = extra;
            extras.push_back(art::readGifPalette(toPath(extra)));
        }
        // The check that follows concerns the GIFs together, and a refusal from it is reported
        // under the main GIF's name. Without this line it would carry the name of the last extra
        // GIF.
        reading = mainGif;
        art::checkGifsMakeAnArt(main, extras);
    } catch (const platform::FormatError& e) {
        platform::showError(form, "New Art", "\"" + reading + "\": " + platform::errorMessage(e));
        return;
    } catch (const std::exception& e) {
        platform::showError(form, "New Art", platform::errorMessage(e));
        return;
    }
    // A shortened GIF is used only on a clear Yes; another answer, or closing the box, ends here
    // with the form still open. Bytes after the picture's end, by contrast, bring a warning and no
    // question.
    if (main.endedEarly &&
        platform::askQuestion(form, "Gif Ended Early",
                              QString("\"%1\" ended early: only %2 whole frames could be read.\r\n"
                                      "Make the art from these %2 frames?")
                                  .arg(mainGif)
                                  .arg(main.frames.size())) != platform::MsgResult::Yes)
        return;
    if (main.bytesAfterEnd > 0)
        platform::showWarning(form, "New Art",
                              QString("\"%1\" holds %2 bytes after the end of the GIF picture. They were not read.")
                                  .arg(mainGif)
                                  .arg(main.bytesAfterEnd));

    art::GifArtLayout layout = art::GifArtLayout::OneDirection;
    // The && asks about directions only when the frame count allows it. A "No" keeps OneDirection;
    // a "Yes" leads to the second question, whose answer chooses between EightMoving and
    // EightStatic.
    if (art::asksForDirections(main.frames.size()) &&
        platform::askQuestion(form, "Critter Animation", "Is this is a character animation with 8 directions?") ==
            platform::MsgResult::Yes) {
        layout = platform::askQuestion(form, "Static or Moving",
                                       "YES: This animation involves movement like walk, run.\r\n"
                                       "NO: This animation is static like attack, cast.") == platform::MsgResult::Yes
                     ? art::GifArtLayout::EightMoving
                     : art::GifArtLayout::EightStatic;
    }
    const auto target = projectFile("Conf\\Temp\\NewArt.art");
    try {
        const platform::Bytes data = art::CreateArtFromGifs(main, extras, layout);
        platform::ensureFolder(target.parent_path());
        platform::writeFileAtomic(target, data);
    } catch (const std::exception& e) {
        platform::showError(form, "New Art", platform::errorMessage(e));
        return;
    }
    // The form closes only now that the file is written. Up to this point, failures return with
    // the form and its choices in place.
    form->close();
    platform::showInfo(this, "New Art", "Art file has been created successfully.\r\nNow you can give it a name and save it.");
    CurrentArtPath = target;
    PresetArtPath = true;
    LoadArt1Click();
}

// ---- exports -------------------------------------------------------------------------------

void TFormConvertPictures::SpeedButton2Click()
{
    if (!hasArt()) return;
    platform::FileDialogOptions o;
    o.title = "Export frame";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Images (bmp, png, gif) (*.bmp *.png *.gif)";
    o.defaultSuffix = "gif";
    const auto target = platform::dialogs().saveFile(this, o);
    if (!target) return;
    // The file name's ending decides the format, and it is checked before anything is written. The
    // dialog's default suffix is gif, so a name typed without an ending is meant to become a GIF.
    const art::ExportKind kind = art::exportKindForName(target->toStdString());
    if (kind == art::ExportKind::None) {
        platform::showWarning(this, "Export frame",
                              "\"" + *target + "\" was not written: a frame is exported as a .bmp, .png or .gif picture.");
        return;
    }
    // Exports the frame in the palette chosen in the lists, straight from the document. The
    // transparent colour of the preview is not passed on.
    try {
        platform::writeFileAtomic(toPath(*target),
                                  art::exportFrame(doc_, std::size_t(std::max(ComboBox1->currentIndex(), 0)),
                                                   std::size_t(std::max(ComboBox2->currentIndex(), 0)), kind));
    } catch (const std::exception& e) {
        platform::showError(this, "Export frame", platform::errorMessage(e));
    }
}

void TFormConvertPictures::ExtractToFolder1Click()
{
    if (!hasArt()) return;
    const QString name = Edit1->text();
    // The name becomes the last part of a path below. With std::filesystem an absolute path on the
    // right of "/" replaces the left side, and ".." would lead out of the art's folder, so both
    // are refused.
    if (!platform::isPlainName(name.toStdString())) {
        platform::showWarning(this, "Export",
                              "The art name must be a plain name: no path separators, no drive and not \"..\".");
        return;
    }
    // The folder is made beside the loaded file: an art from Samples\art\orc.art with the name
    // "orc" goes to Samples\art\orc. A new art that is not saved yet lands under Conf\Temp.
    const auto folder = CurrentArtPath.parent_path() / toPath(name);
    try {
        art::extractToFolder(doc_, folder, ExportOneGif1->isChecked(), ExportAnimInfos1->isChecked());
    } catch (const std::exception& e) {
        platform::showError(this, "Export", platform::errorMessage(e));
        return;
    }
    platform::showInfo(this, "Export Complete", "Everything has been exported successfully!");
}

// Takes the values from the document, not from the boxes. AnimBoxEdited() stores numbers as they
// are typed, so edits that were not saved to the art file yet are included.
void TFormConvertPictures::SpeedButton4Click()
{
    if (!hasArt()) return;
    platform::FileDialogOptions o;
    o.title = "Save Anim Infos";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Anim Infos File (*.info)";
    o.defaultSuffix = "info";
    const auto target = platform::dialogs().saveFile(this, o);
    if (!target) return;
    try {
        platform::writeFileAtomic(toPath(*target), art::encodeAnimInfos(art::animInfosOf(doc_)));
    } catch (const std::exception& e) {
        platform::showError(this, "Save Anim Infos", platform::errorMessage(e));
    }
}

void TFormConvertPictures::SpeedButton3Click()
{
    if (!hasArt()) return;
    platform::FileDialogOptions o;
    o.title = "Import Anim Infos";
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"Samples\\art"});
    o.filter = "Anim Infos File (*.info)";
    const auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    bool imported = false;
    try {
        // A false result means that the frame counts differ, and it gets its own message; reading
        // errors arrive as exceptions.
        imported = art::importAnimInfosFile(doc_, toPath(*chosen));
    } catch (const std::exception& e) {
        platform::showError(this, "Import Anim Infos", platform::errorMessage(e));
        return;
    }
    if (!imported) {
        platform::showWarning(this, "Anim Infos Error", "The info file doesn't have the same number of frames.");
        return;
    }
    // The import changes the document alone, so the boxes are filled again, for the selected frame
    // and for the header. Filling them with setText() does not raise textEdited, so nothing is
    // written back.
    fillFrameBoxes();
    fillAnimBoxes();
}

// The maker opens as a window beside the editor without blocking it. If it is already open,
// raise() brings it to the front.
void TFormConvertPictures::GifMaker1Click()
{
    TFormGifMaker* f = gifMakerForm();
    f->show();
    f->raise();
}
