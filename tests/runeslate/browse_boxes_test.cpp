// The browse boxes' option objects, pictures and dialogs, and the progress bar's events, used
// as the Preferences dialog and the progress window use them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QToolTip>

#include "runeslate/forms/ZRControls.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Checks that settings made through the boxes' option objects arrive in the real Qt widgets, that
// a click on the browse button runs a dialog whose answer comes back into the box, and that the
// progress bar's signals fire after its own work. The option tests write through EditOptions or
// ButtonOptions and read the widget behind them. The dialog tests script an answer before each
// click, then use last() to see how the dialog was asked for. samePicture compares pixels at the
// picture's own size and refuses a null picture, so two missing pictures do not count as equal.
bool samePicture(const QIcon& icon, const QPixmap& picture)
{
    return !picture.isNull() && icon.pixmap(picture.size()).toImage() == picture.toImage();
}

TEST(BrowseBoxOptions, EditOptionsStartAtTheirDefaultsAndEachChangeReachesTheTextBox)
{
    TZRFileNameBox box;
    // A read-only view of the box's own options, not a copy; the writes below go through
    // box.EditOptions.
    const TZRCustomEditOptions& o = box.EditOptions;
    EXPECT_FALSE(o.ReadOnly);
    EXPECT_TRUE(o.Ctl3d);
    EXPECT_FALSE(o.ShowHint);
    // Zero stands for "no limit", not for a box that takes no text.
    EXPECT_EQ(o.MaxLength, 0);
    EXPECT_TRUE(o.Enabled);
    // Compared with a fresh line edit instead of a fixed colour, so the check holds under whatever
    // palette the application runs with.
    EXPECT_EQ(o.Color(), QLineEdit().palette().color(QPalette::Base));

    // No limit by default: a text longer than a line edit's own limit stays whole.
    box.setFileName(QString(40'000, QLatin1Char('a')));
    // QLineEdit cuts its text at maxLength, 32767 unless changed, so 40,000 characters stay whole
    // only if the box has raised that limit.
    EXPECT_EQ(box.Edit->text().size(), 40'000);

    box.EditOptions.ReadOnly = true;
    EXPECT_TRUE(box.Edit->isReadOnly());
    // The tool tip needs both Hint and ShowHint. A hint set while ShowHint is off is kept, and
    // appears once ShowHint is turned on without being set again.
    box.EditOptions.Hint = "the program";
    EXPECT_EQ(box.Edit->toolTip(), "");  // ShowHint is off
    box.EditOptions.ShowHint = true;
    EXPECT_EQ(box.Edit->toolTip(), "the program");
    box.EditOptions.Ctl3d = false;
    EXPECT_FALSE(box.Edit->hasFrame());
    box.EditOptions.Enabled = false;
    EXPECT_FALSE(box.Edit->isEnabled());
    box.EditOptions.Color = QColor(10, 20, 30);
    EXPECT_EQ(box.Edit->palette().color(QPalette::Base), QColor(10, 20, 30));
    box.EditOptions.Cursor = Qt::WaitCursor;
    EXPECT_EQ(box.Edit->cursor().shape(), Qt::WaitCursor);
    QFont font = box.Edit->font();
    // A size other than the present one, so the check cannot pass on an unchanged font.
    font.setPointSize(font.pointSize() + 5);
    box.EditOptions.Font = font;
    EXPECT_EQ(box.Edit->font().pointSize(), font.pointSize());
    // From here on the text box holds at most five characters; the texts used below have three.
    box.EditOptions.MaxLength = 5;
    EXPECT_EQ(box.Edit->maxLength(), 5);

    // Typing is the text-change action: the text box's text becomes Edit.Text.
    box.EditOptions.ReadOnly = false;
    // Brings the box back to a state in which a user could type. setText itself also works on a
    // read-only or disabled line edit.
    box.EditOptions.Enabled = true;
    box.Edit->setText("abc");
    EXPECT_EQ(box.EditOptions.Text(), "abc");
    // The other direction: the option's text and the box's file name are one text, so a write to
    // the first is read back from the second.
    box.EditOptions.Text = "xyz";
    EXPECT_EQ(box.FileName(), "xyz");
}

TEST(BrowseBoxOptions, ButtonOptionsStartAtTheirDefaultsAndEachChangeReachesTheButton)
{
    TZRDirectoryBox box;
    // The size is set and the box shown so that its children are laid out; the width and position
    // checks below read the button's real geometry.
    box.resize(150, 20);
    box.show();
    const TZRCustomButtonOptions& o = box.ButtonOptions;
    EXPECT_EQ(o.Caption(), "");
    EXPECT_TRUE(o.Enabled);
    EXPECT_FALSE(o.Flat);
    EXPECT_FALSE(o.ShowHint);
    EXPECT_TRUE(o.Transparent);
    EXPECT_EQ(o.Width, 20);
    EXPECT_EQ(o.Position(), TZRCustomBox::ButtonPosition::onRight);
    EXPECT_EQ(box.Button->width(), 20);

    box.ButtonOptions.Caption = "Browse";
    EXPECT_EQ(box.Button->text(), "Browse");
    box.ButtonOptions.Flat = true;
    EXPECT_TRUE(box.Button->autoRaise());
    // The two settings are opposites: a button that is not transparent has to fill its own
    // background.
    box.ButtonOptions.Transparent = false;
    EXPECT_TRUE(box.Button->autoFillBackground());
    box.ButtonOptions.Hint = "Choose";
    box.ButtonOptions.ShowHint = true;
    EXPECT_EQ(box.Button->toolTip(), "Choose");
    box.ButtonOptions.Width = 32;
    EXPECT_EQ(box.Button->width(), 32);
    box.ButtonOptions.Enabled = false;
    EXPECT_FALSE(box.Button->isEnabled());
    box.ButtonOptions.Cursor = Qt::PointingHandCursor;
    EXPECT_EQ(box.Button->cursor().shape(), Qt::PointingHandCursor);

    // A new picture is a change like any other.
    QPixmap picture(12, 12);
    // A pixmap made from a size alone has undefined pixels, so it is filled before it serves for
    // comparison.
    picture.fill(Qt::red);
    box.ButtonOptions.Glyph = picture;
    EXPECT_TRUE(samePicture(box.Button->icon(), picture));

    box.ButtonOptions.Position = TZRCustomBox::ButtonPosition::onLeft;
    // Only the order of the two widgets is compared, so margins do not matter. No events are
    // processed in between, so the change of Position has to move the button at once.
    EXPECT_LT(box.Button->geometry().x(), box.Edit->geometry().x());
}

TEST(BrowseBoxOptions, BoxesShowTheFolderAndFilePictures)
{
    TZRDirectoryBox folder;
    TZRFileNameBox file;
    const QPixmap fold = ZRGlyph("FOLD");
    const QPixmap fileGlyph = ZRGlyph("FILE");
    // Without both pictures the comparisons below would say nothing about the boxes, so the test
    // stops here.
    ASSERT_FALSE(fold.isNull());
    ASSERT_FALSE(fileGlyph.isNull());
    // The pictures must differ, or a box that shows the other one's picture would pass unnoticed.
    EXPECT_NE(fold.toImage(), fileGlyph.toImage());
    EXPECT_TRUE(samePicture(folder.Button->icon(), fold));
    EXPECT_TRUE(samePicture(file.Button->icon(), fileGlyph));
    // The glyph option starts out holding the built-in picture instead of being empty until
    // someone sets it.
    EXPECT_TRUE(samePicture(QIcon(folder.ButtonOptions.Glyph()), fold));
}

TEST(BrowseBoxDialogs, FolderChooserIsQtsOwnWhenClassicAndNativeOtherwise)
{
    testsupport::ScriptedDialogs dialogs;
    TZRDirectoryBox box;
    box.setDirectory("/game");
    box.DialogOptions.Title = "Data folder";
    box.DialogOptions.InitialDir = "/start";
    QString opened;
    QObject::connect(&box, &TZRDirectoryBox::OnOpened, [&](const QString& dir) { opened = dir; });

    // The answer has to be in place before the click, because click() runs the connected slots
    // before it returns.
    dialogs.answerFile(QString("/chosen"));
    box.Button->click();
    // A hard stop, since the lines below dereference last().
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->kind, "folder");
    EXPECT_FALSE(dialogs.last()->options.native);  // ClassicDialog is on by default
    EXPECT_EQ(dialogs.last()->options.title, "Data folder");
    // InitialDir decides where the dialog starts, even though the box already holds "/game".
    EXPECT_EQ(dialogs.last()->options.initialDir, "/start");
    // One answer reaches three places: the chooser's Directory, the box's own text and the
    // OnOpened signal.
    EXPECT_EQ(box.Chooser.Directory, "/chosen");
    EXPECT_EQ(box.Directory(), "/chosen");
    EXPECT_EQ(opened, "/chosen");

    box.DialogOptions.ClassicDialog = false;
    // The switch is handed on to the chooser when it is set, not when the next dialog opens.
    EXPECT_FALSE(box.Chooser.ClassicDialog);
    // An empty answer is a cancelled dialog; the box must keep "/chosen".
    dialogs.answerFile(std::nullopt);
    box.Button->click();
    EXPECT_TRUE(dialogs.last()->options.native);
    EXPECT_EQ(box.Directory(), "/chosen");

    // The chooser on its own: StartDir, Title, and the result in Directory.
    TZRSelectDirectory chooser;
    chooser.StartDir = "/here";
    chooser.Title = "Where";
    dialogs.answerFile(QString("/there"));
    EXPECT_TRUE(chooser.Execute(nullptr));
    EXPECT_EQ(dialogs.last()->options.initialDir, "/here");
    EXPECT_EQ(dialogs.last()->options.title, "Where");
    EXPECT_EQ(chooser.Directory, "/there");
}

TEST(BrowseBoxDialogs, OpenDialogKeepsTheChosenFilterAndItsPlacesBar)
{
    testsupport::ScriptedDialogs dialogs;
    TZRFileNameBox box;
    box.DialogOptions.Filter = "EXE Files (*.exe);;All files (*)";
    box.DialogOptions.Title = "Editor";
    // FilterIndex counts from 1 over the parts separated by ";;": 1 is the EXE entry and 2 is "All
    // files (*)".
    EXPECT_EQ(box.OpenDialog.FilterIndex, 1);
    EXPECT_TRUE(box.OpenDialog.OptionsEx.PlacesBar);

    // The second argument is the filter picked in the dialog. The dialog opens with the filter of
    // index 1, and the pick moves the index to 2 afterwards.
    dialogs.answerFile(QString("/bin/parleyer"), "All files (*)");
    box.Button->click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->options.initialFilter, "EXE Files (*.exe)");
    EXPECT_TRUE(dialogs.last()->options.sideBar);
    EXPECT_EQ(box.FileName(), "/bin/parleyer");
    EXPECT_EQ(box.OpenDialog.FilterIndex, 2);

    // The next run opens with the type chosen last.
    dialogs.answerFile(std::nullopt);
    box.Button->click();
    EXPECT_EQ(dialogs.last()->options.initialFilter, "All files (*)");
    EXPECT_EQ(box.FileName(), "/bin/parleyer");

    // The places bar goes with PlacesBar.
    box.DialogOptions.PlacesBar = false;
    EXPECT_FALSE(box.OpenDialog.OptionsEx.PlacesBar);
    dialogs.answerFile(std::nullopt);
    box.Button->click();
    EXPECT_FALSE(dialogs.last()->options.sideBar);

    // Setting the box's filter index sets the dialog's copy.
    box.DialogOptions.FilterIndex = 1;
    // The file type picked earlier had moved the index to 2, so a 1 here shows that the write
    // arrived.
    EXPECT_EQ(box.OpenDialog.FilterIndex, 1);
}

TEST(ProgressBarEvents, EachEventFollowsTheBarsOwnWork)
{
    QWidget parent;
    // The parent owns the bar and deletes it, so there is no delete here.
    auto* bar = new TZRProgressBar(&parent);
    // The tool tip palette is shared by the whole application, so its colour is noted before the
    // bar can change it and compared again after the leave event.
    const QColor before = QToolTip::palette().color(QPalette::ToolTipBase);
    bar->HintColor = QColor(1, 2, 3);
    QColor atEnter, atLeave, atParentChange;
    int parentChanges = 0;
    // The handlers record the colour at the moment of the signal. That proves the order: a signal
    // sent before the bar's own work would record the old colour.
    QObject::connect(bar, &TZRProgressBar::OnMouseEnter,
                     [&] { atEnter = QToolTip::palette().color(QPalette::ToolTipBase); });
    QObject::connect(bar, &TZRProgressBar::OnMouseLeave,
                     [&] { atLeave = QToolTip::palette().color(QPalette::ToolTipBase); });
    QObject::connect(bar, &TZRProgressBar::OnParentColorChange, [&] {
        ++parentChanges;
        atParentChange = bar->palette().color(QPalette::Window);
    });

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers the event before it returns, so neither a real mouse nor a visible window
    // is needed.
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_EQ(atEnter, QColor(1, 2, 3));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_EQ(atLeave, before);

    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(200, 10, 10));
    // The bar has no palette of its own, so the parent's new window colour is passed down to it
    // within this call.
    parent.setPalette(palette);
    EXPECT_EQ(parentChanges, 1);
    EXPECT_EQ(atParentChange, QColor(200, 10, 10));
    parent.setPalette(palette);  // the same colour again is no change
    EXPECT_EQ(parentChanges, 1);
}

} // namespace
