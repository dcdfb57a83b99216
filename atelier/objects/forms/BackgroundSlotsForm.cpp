// The background slot list form.
#include "atelier/objects/forms/BackgroundSlotsForm.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "atelier/objects/core/Backgrounds.h"
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

namespace {

// Shows the background slots as rows of text and lets the user load one into the shared Background
// object, save that object into one, or empty one. The rows are built when the window is shown,
// unless DoOnce says they already stand. The row text is the only link back to a slot, so each of
// the three actions first asks selectedSlot for the number and does nothing without one. An action
// that succeeds closes the window; a failed one shows a message and leaves it open.
const char* const kCaption = "Manage Backgrounds";

QString qt(const std::string& s) { return platform::fromCp1252(s); }

std::filesystem::path slotFile() { return atelier::projectPath("Conf\\backgrnd.mes"); }

} // namespace

TFormBackManager::TFormBackManager(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("FormBackManager");
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox("  Backgrounds List  ", this);
    auto* list = new QVBoxLayout(GroupBox1);
    ListBox1 = new QListWidget(GroupBox1);
    list->addWidget(ListBox1);
    outer->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton("Delete", this);
    Button2 = new QPushButton("Load", this);
    Button3 = new QPushButton("Save", this);
    Button4 = new QPushButton("Exit", this);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TFormBackManager::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormBackManager::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormBackManager::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormBackManager::Button4Click);
    setFixedSize(420, 480);
    // move() sets the top left corner, so half the window is taken off the screen's centre. The
    // fixed size set above makes rect() final already: its centre is (209, 239), so a free area
    // centred on (959, 519) puts the corner at (750, 280).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

TFormBackManager::~TFormBackManager() = default;

void TFormBackManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TFormBackManager::FormActivate()
{
    // Every show event comes through here, so reopening the window keeps the old rows until DoOnce
    // is cleared from outside.
    if (DoOnce) return;
    atelier::showProgress("Loading BGs ...");
    ListBox1->clear();
    QStringList rows;
    for (const auto& r : atelier::BackgroundSlotRows(slotFile(), atelier::projectPath("Conf\\gameback.mes")))
        rows << qt(r);
    ListBox1->addItems(rows);
    atelier::closeProgress();
    DoOnce = true;
}

bool TFormBackManager::selectedSlot(std::int32_t& slot) const
{
    QListWidgetItem* item = ListBox1->currentItem();
    // A list can have a current item that is not selected; both are required, so that no action
    // runs on a row the user does not see marked.
    if (!item || !item->isSelected()) return false;
    // The slot comes from the number in the row's text, not from the row's position. The caller
    // may use slot only when this returns true.
    return atelier::RowNumber(platform::toCp1252(item->text()), slot);
}

void TFormBackManager::Button3Click()
{
    std::int32_t slot = 0;
    if (!selectedSlot(slot)) return;
    atelier::BackgroundSaveResult result;
    try {
        result = Background.SaveToID(slot);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
        return;
    }
    // Saving can fail in two ways: by an exception, handled above, or by a result that is not
    // complete, which gives a warning and keeps the window open.
    if (!result.complete()) {
        platform::showWarning(this, "Saving",
                              "The background could not be saved whole: its entries were not all found in "
                              "\"Conf\\backgrnd.mes\" and \"Conf\\gameback.mes\".");
        return;
    }
    platform::showInfo(this, "Saving", "The background has been saved.");
    close();
}

void TFormBackManager::Button2Click()
{
    std::int32_t slot = 0;
    if (!selectedSlot(slot)) return;
    try {
        Background.LoadFromID(slot);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
        return;
    }
    close();
}

void TFormBackManager::Button1Click()
{
    std::int32_t slot = 0;
    if (!selectedSlot(slot)) return;
    // Asked only after a slot is known, so pressing the button with nothing selected raises no
    // question.
    if (platform::askQuestion(this, "Confirm", "Are you sure you want to delete this background?") !=
        platform::MsgResult::Yes)
        return;
    try {
        atelier::EmptyBackgroundSlot(slotFile(), slot);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
        return;
    }
    close();
}

void TFormBackManager::Button4Click()
{
    close();
}
