// The object ateliers' name lists.
#include "atelier/objects/forms/NameListBoxes.h"

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>

#include "atelier/objects/forms/ErrorText.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Text.h"

// Makes the box editable only to get a line edit that can show text matching no row, such as a
// bare number; the line edit is then read-only, so the user still can't type into it.
QComboBox* nameListBox(QWidget* parent, QStringListModel* model)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (model) box->setModel(model);
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(260);
    return box;
}

QStringList fillNameLists(const std::vector<NameListSource>& sources, ShownRow shown)
{
    QStringList failures;
    for (const NameListSource& s : sources) {
        // Emptied before the file is read, so a file that fails leaves no rows of an earlier fill
        // behind.
        s.model->setStringList({});
        std::shared_ptr<const atelier::MesFileData> data;
        try {
            data = atelier::requireMesFile(atelier::projectPath(s.file));
        } catch (const platform::IoError& e) {
            failures << errorText(e);
            // Without rows the stored number itself is shown; the loop then goes on, so one bad
            // file does not stop the other lists.
            for (auto [box, n] : s.boxes) box->setEditText(QString::number(n));
            continue;
        }
        atelier::NameRows rows = atelier::buildNameRows(data->lines, s.style);
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows.rows.size()));
        for (const auto& r : rows.rows) list << platform::fromCp1252(r);
        s.model->setStringList(list);
        for (auto [box, n] : s.boxes) {
            // Changing the index rewrites the edit line, so the index is cleared first and the
            // text set after it. The text is display only: no row counts as chosen.
            box->setCurrentIndex(-1);
            box->setEditText(platform::fromCp1252(shown == ShownRow::First ? rows.textFor(n) : rows.lastTextFor(n)));
        }
    }
    return failures;
}

void reportMissingFile(QWidget* parent, const QString& text)
{
    atelier::closeProgress();
    platform::showError(parent, "Missing File", text);
}
