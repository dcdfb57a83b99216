// The browse boxes, their dialogs and the progress bar.
#include "runeslate/forms/ZRControls.h"

#include <limits>

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "runeslate/core/IniFile.h"

// ---- Option objects -------------------------------------------------------------------------

TZRCustomEditOptions::TZRCustomEditOptions(const QLineEdit* edit)
    : Color(this, edit->palette().color(QPalette::Base)), Cursor(this, edit->cursor().shape()),
      Font(this, edit->font())
{
}

// Copies the whole set of options to the line edit. It runs once from the box's constructor and
// again through editChanged, so each step must be harmless to repeat.
void TZRCustomEditOptions::applyTo(QLineEdit* edit) const
{
    // Equal text is left alone because setText moves the cursor to the end and clears the undo
    // history, which would disturb someone typing in the middle of a path.
    if (edit->text() != Text()) edit->setText(Text);
    edit->setReadOnly(ReadOnly);
    edit->setToolTip(ShowHint ? Hint() : QString());
    edit->setFrame(Ctl3d);
    // Zero or less means no limit, and the largest int replaces Qt's default of 32767 characters.
    // With a limit of 40, Qt cuts text that is already longer.
    edit->setMaxLength(MaxLength > 0 ? MaxLength : std::numeric_limits<int>::max());
    edit->setEnabled(Enabled);
    // The edit's own palette is copied and only its Base colour replaced, so text and selection
    // colours stay.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Color);
    edit->setPalette(palette);
    edit->setCursor(Cursor());
    edit->setFont(Font);
}

TZRCustomButtonOptions::TZRCustomButtonOptions(const QToolButton* button)
    : Cursor(this, button->cursor().shape()), Font(this, button->font())
{
}

void TZRCustomButtonOptions::applyTo(QToolButton* button) const
{
    button->setText(Caption);
    // A null glyph sets an empty icon, which also removes one set earlier.
    button->setIcon(Glyph().isNull() ? QIcon() : QIcon(Glyph()));
    // The icon is drawn at the glyph's own size, 16 by 16 for those of ZRGlyph. A null pixmap
    // measures 0 by 0, so its size is not passed on.
    if (!Glyph().isNull()) button->setIconSize(Glyph().size());
    // No glyph gives text only, a glyph without caption gives the icon only, and both together put
    // the text beside the icon.
    button->setToolButtonStyle(Glyph().isNull()      ? Qt::ToolButtonTextOnly
                               : Caption().isEmpty() ? Qt::ToolButtonIconOnly
                                                     : Qt::ToolButtonTextBesideIcon);
    button->setCursor(Cursor());
    button->setEnabled(Enabled);
    // A flat button shows its face only under the pointer.
    button->setAutoRaise(Flat);
    button->setFont(Font);
    button->setToolTip(ShowHint ? Hint() : QString());
    // A transparent button lets the box's background through.
    button->setAutoFillBackground(!Transparent);
    button->setFixedWidth(Width);
}

// Names are matched exactly, including case. An unknown one gives a null pixmap, which applyTo
// treats as no glyph.
QPixmap ZRGlyph(const QString& name)
{
    QStyle* style = QApplication::style();
    if (name == QLatin1String("FOLD")) return style->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16);
    if (name == QLatin1String("FILE")) return style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    return {};
}

// ---- The composite box ----------------------------------------------------------------------

TZRCustomBox::TZRCustomBox(QWidget* parent)
    : QWidget(parent), Edit(new QLineEdit(this)), Button(new QToolButton(this)), EditOptions(Edit),
      ButtonOptions(Button)
{
    resize(150, 20);
    auto* layout = new QHBoxLayout(this);
    // Without margins or spacing the edit and the button touch and look like one control.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Edit, 1);
    layout->addWidget(Button);
    // The handlers cover later changes only, so both are also called once below to bring the new
    // widgets in line with the starting options.
    EditOptions.setOnChange([this] { editChanged(); });
    ButtonOptions.setOnChange([this] { buttonChanged(); });
    editChanged();
    buttonChanged();
    // The text-change action: what is typed becomes Edit.Text.
    connect(Edit, &QLineEdit::textChanged, this, [this](const QString& text) { EditOptions.Text.follow(text); });
    connect(Button, &QToolButton::clicked, this, [this] { ButtonAction(); });
}

void TZRCustomBox::editChanged()
{
    EditOptions.applyTo(Edit);
}

void TZRCustomBox::buttonChanged()
{
    ButtonOptions.applyTo(Button);
    layoutButton();
}

void TZRCustomBox::layoutButton()
{
    // This runs after every button option change, but the layout is rebuilt only when the side
    // differs from the one last placed.
    if (placed_ == ButtonOptions.Position()) return;
    placed_ = ButtonOptions.Position;
    auto* box = static_cast<QHBoxLayout*>(layout());
    // removeWidget takes a widget out of the layout without deleting it or changing its parent, so
    // both can be added again in the new order. The stretch of 1 goes with the edit, which takes
    // all the width the button leaves.
    box->removeWidget(Edit);
    box->removeWidget(Button);
    if (placed_ == ButtonPosition::onLeft) {
        box->addWidget(Button);
        box->addWidget(Edit, 1);
    } else {
        box->addWidget(Edit, 1);
        box->addWidget(Button);
    }
    box->activate();
}

// ---- Folder box -----------------------------------------------------------------------------

bool TZRSelectDirectory::Execute(QWidget* parent)
{
    platform::FileDialogOptions o;
    o.title = Title;
    // A folder already in Directory comes before StartDir. Directory is overwritten only after a
    // choice, so a cancelled dialog leaves it as it was.
    o.initialDir = Directory.isEmpty() ? StartDir : Directory;
    o.native = !ClassicDialog;
    std::optional<QString> chosen = platform::dialogs().chooseFolder(parent, o);
    if (!chosen) return false;
    Directory = *chosen;
    return true;
}

TZRDirectoryBox::TZRDirectoryBox(QWidget* parent) : TZRCustomBox(parent)
{
    // Copies every dialog option to the chooser whenever one of them changes, so a value set
    // directly on the chooser lasts only until the next option change.
    DialogOptions.setOnChange([this] {
        Chooser.ClassicDialog = DialogOptions.ClassicDialog;
        Chooser.HelpContext = DialogOptions.HelpContext;
        Chooser.StartDir = DialogOptions.InitialDir;
        Chooser.Options = DialogOptions.Options;
        Chooser.Title = DialogOptions.Title;
    });
    // The explicit call hands the default options to the chooser, as no change has been reported
    // yet.
    DialogOptions.Changed();
    ButtonOptions.Glyph = ZRGlyph(QStringLiteral("FOLD"));
}

void TZRDirectoryBox::ButtonAction()
{
    // Without a start folder of its own the chooser starts at the folder the box shows.
    Chooser.Directory = Chooser.StartDir.isEmpty() ? Directory() : Chooser.StartDir;
    if (Chooser.Execute(this)) {
        // The box is updated before the signal, so a receiver that reads the box finds the new
        // folder. A cancelled dialog leaves the box alone and only emits OnOpenCanceled.
        setDirectory(Chooser.Directory);
        emit OnOpened(Chooser.Directory);
    } else {
        emit OnOpenCanceled();
    }
}

// ---- File box -------------------------------------------------------------------------------

bool TZROpenDialog::Execute(QWidget* parent)
{
    // The entries are separated by ";;", so "A (*.a);;B (*.b)" gives two; they serve to turn
    // FilterIndex into a filter text and back.
    const QStringList entries = Filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QString chosenFilter;
    platform::FileDialogOptions o;
    o.title = Title;
    o.filter = Filter;
    o.initialDir = InitialDir;
    o.fileName = FileName;
    o.defaultSuffix = DefaultExt;
    // FilterIndex counts from 1, so 2 picks the second entry. An index outside the list gives an
    // empty text through value(), not an access past the end.
    o.initialFilter = entries.value(FilterIndex - 1);
    o.sideBar = OptionsEx.PlacesBar;
    o.selectedFilter = &chosenFilter;
    QStringList chosen;
    if (Options & ofAllowMultiSelect) {
        std::optional<QStringList> files = platform::dialogs().openFiles(parent, o);
        if (!files) return false;
        chosen = *files;
    } else {
        std::optional<QString> file = platform::dialogs().openFile(parent, o);
        if (!file) return false;
        chosen << *file;
    }
    // The type the user chose is where the next run starts.
    if (int index = entries.indexOf(chosenFilter); index >= 0) FilterIndex = index + 1;
    // Both results are stored only after the cancelled cases have returned, so an earlier choice
    // survives a cancelled run. FileName is the first of the files.
    Files = chosen;
    FileName = chosen.value(0);
    return true;
}

TZRFileNameBox::TZRFileNameBox(QWidget* parent) : TZRCustomBox(parent)
{
    DialogOptions.setOnChange([this] {
        OpenDialog.DefaultExt = DialogOptions.DefaultExt;
        OpenDialog.Filter = DialogOptions.Filter;
        // 0 (the default) leaves the dialog at its first type.
        OpenDialog.FilterIndex = std::max(1, DialogOptions.FilterIndex());
        OpenDialog.InitialDir = DialogOptions.InitialDir;
        OpenDialog.Options = DialogOptions.Options;
        OpenDialog.OptionsEx.PlacesBar = DialogOptions.PlacesBar;
        OpenDialog.Title = DialogOptions.Title;
    });
    // Passes the default options on once, before any change has been reported.
    DialogOptions.Changed();
    ButtonOptions.Glyph = ZRGlyph(QStringLiteral("FILE"));
}

void TZRFileNameBox::ButtonAction()
{
    // In multi-select mode the box may hold several names joined by commas, which is not a file
    // name the dialog could start with, so it starts empty.
    OpenDialog.FileName = (OpenDialog.Options & ofAllowMultiSelect) ? QString() : FileName();
    if (!OpenDialog.Execute(this)) {
        emit OnOpenCanceld();
        return;
    }
    // Several files are joined into one text for the box: a.txt and b c.txt become a.txt,"b
    // c.txt". A single file is stored as it is.
    const QString result =
        (OpenDialog.Options & ofAllowMultiSelect) ? ToCommaText(OpenDialog.Files) : OpenDialog.FileName;
    setFileName(result);
    emit OnOpened(result);
}

// Splits the box's comma text back into names. The text passes through std::string file names
// because SplitCommaText works on those.
QStringList TZRFileNameBox::Files() const
{
    QStringList files;
    for (const std::string& f : runeslate::SplitCommaText(platform::toFileName(FileName())))
        files << platform::fromFileName(f);
    return files;
}

QString ToCommaText(const QStringList& names)
{
    QStringList parts;
    for (const QString& n : names) {
        bool quote = n.isEmpty();
        // Everything up to the space character counts, so tabs and other control characters are
        // quoted too. An empty name is also quoted, which keeps it visible as "" between the
        // commas.
        for (QChar c : n) quote = quote || c <= QChar(' ') || c == ',' || c == '"';
        // Quotes inside a name are doubled: d"e becomes "d""e". The replacement works on a copy,
        // since replace changes the string it is called on.
        parts << (quote ? "\"" + QString(n).replace("\"", "\"\"") + "\"" : n);
    }
    return parts.join(',');
}

// ---- Progress bar ---------------------------------------------------------------------------

TZRProgressBar::TZRProgressBar(QWidget* parent) : QProgressBar(parent)
{
    HintColor = QToolTip::palette().color(QPalette::ToolTipBase);
    setTextVisible(false);
    setRange(0, 100);
    // The starting colour is recorded so that the first palette event is reported only if the
    // parent's colour really differs.
    parentColor_ = parentColor();
}

QColor TZRProgressBar::parentColor() const
{
    // Without a parent the result is an invalid QColor, which compares unequal to any valid
    // colour, so gaining a parent later counts as a change.
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColor();
}

void TZRProgressBar::enterEvent(QEnterEvent* event)
{
    QProgressBar::enterEvent(event);
    QPalette p = QToolTip::palette();
    // The tooltip palette is shared by the whole application, so its colour is saved here and put
    // back by leaveEvent. Without that, all other tooltips would keep this bar's colour.
    savedHintColor_ = p.color(QPalette::ToolTipBase);
    p.setColor(QPalette::ToolTipBase, HintColor);
    QToolTip::setPalette(p);
    inside_ = true;
    emit OnMouseEnter();
}

void TZRProgressBar::leaveEvent(QEvent* event)
{
    QProgressBar::leaveEvent(event);
    // The colour is restored only after a matching enter; without one, savedHintColor_ would hold
    // nothing worth restoring.
    if (inside_) {
        // The current palette is read again and only its base colour put back, so other changes
        // made to it in the meantime are kept.
        QPalette p = QToolTip::palette();
        p.setColor(QPalette::ToolTipBase, savedHintColor_);
        QToolTip::setPalette(p);
        inside_ = false;
    }
    emit OnMouseLeave();
}

void TZRProgressBar::changeEvent(QEvent* event)
{
    // The bar takes its parent's palette (Qt passes it down); the event follows that.
    QProgressBar::changeEvent(event);
    // Moving to another parent can change the colour just as a new palette can, so both events
    // lead to the comparison.
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::ParentChange) return;
    const QColor now = parentColor();
    if (now == parentColor_) return;
    // The new colour is stored before the signal, so a receiver that causes another palette event
    // does not get the same change reported twice.
    parentColor_ = now;
    emit OnParentColorChange();
}
