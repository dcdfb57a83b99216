// The inventory title dialog: "Ok" renames the selected inventory of the containers editor.
#include "atelier/shell/forms/InventoryTitleDialog.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "atelier/shell/core/Containers.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/ContainersForm.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Screen.h"
#include "platform/Text.h"

TFormGameLanguage::TFormGameLanguage(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("FormGameLanguage");
    setWindowTitle("Set Inventory Title");
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName("Edit5");
    Edit5->setMinimumWidth(240);
    SpeedButton1 = new QPushButton("Ok", this);
    SpeedButton1->setObjectName("SpeedButton1");
    auto* form = new QFormLayout;
    form->addRow("Inventory Title :", Edit5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(SpeedButton1, 0, Qt::AlignRight);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormGameLanguage::SpeedButton1Click);
}

void TFormGameLanguage::showOver(QWidget* owner)
{
    adjustSize();
    platform::centreOver(this, owner);
    show();
    raise();
}

void TFormGameLanguage::SpeedButton1Click()
{
    // The title goes into the game's inventory file: a letter the game's code page lacks is
    // refused here, while the dialog is still open to correct it.
    std::string title;
    try {
        title = platform::toGameText(Edit5->text());
    } catch (const platform::UnrepresentableText& e) {
        platform::showWarning(this, "Set Inventory Title", QString::fromStdString(e.what()));
        return;
    }
    if (!atelier::IsValidInventoryTitle(title)) {
        // The dialog stays open so the title can be corrected.
        platform::showWarning(this, "Set Inventory Title",
                              "An inventory title cannot hold \":\", \"{\", \"}\", \"#\" or \"//\": the inventory "
                              "would no longer read back. Please choose another title.");
        return;
    }
    if (!Edit5->text().isEmpty() && Form13 && Form13->ComboBox2->currentIndex() >= 0) {
        QComboBox* box = Form13->ComboBox2;
        std::string number = atelier::InventoryRowNumber(platform::toCp1252(box->currentText()));
        box->setItemText(box->currentIndex(), platform::fromCp1252(number + "- ") + Edit5->text());
        Form13->SpeedButton8->setEnabled(true);
    }
    close();
}
