// The main window's renumbering, line buffers, Navigator and line tools.
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableView>

#include "parleyer/core/LineBuffers.h"
#include "parleyer/core/LineTools.h"
#include "parleyer/core/Misc.h"
#include "parleyer/core/Renumber.h"
#include "parleyer/forms/NavigatorForm.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/MainWindow.h"
#include "parleyer/forms/RenumberForm.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace parleyer {

namespace {

QString q(const std::string& bytes)
{
    return platform::fromCp1251(bytes);
}

// The picture of a buffer button: its number, on a filled square while the buffer holds rows.
QIcon bufferIcon(int number, bool filled)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(filled ? QColor(250, 200, 60) : QColor(Qt::transparent));
    painter.drawRect(1, 1, 13, 13);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString::number(number));
    return QIcon(pixmap);
}

} // namespace

// ---- Renumbering ----------------------------------------------------------------------------

void TMainForm::N16Click()
{
    switch (Alarm()) {
    case platform::MsgResult::Cancel:
        return;
    case platform::MsgResult::Yes:
        if (!N4Click() || modified_) return;
        break;
    default:
        // No: go on without saving; the dialog stays marked as changed, so that leaving the
        // options dialog by Cancel still asks before the changes are thrown away.
        break;
    }

    RenumberForm->applyCaptions(lang_);
    if (RenumberForm->exec() != QDialog::Accepted) return;
    // The edits are numbers and never stored: a character the code page lacks reads as no
    // number, which makes the options invalid.
    auto options = ReadRenumberOptions(
        RenumberForm->RB2->isChecked(), platform::toCp1251(RenumberForm->Edit1->text()),
        platform::toCp1251(RenumberForm->Edit2->text()), platform::toCp1251(RenumberForm->Edit3->text()),
        RenumberForm->CheckBox1->isChecked(), RenumberForm->CheckBox2->isChecked(),
        RenumberForm->CheckBox3->isChecked());
    if (!options) return;

    RenReport->Clear();
    RenReport->setWindowTitle(q(lang_.label(22)));
    RenReport->show();
    RenReport->raise();
    const int row = currentRow();
    std::vector<ReportLine> report;
    // The description keeps showing what it showed before the run.
    holdDescription_ = true;
    model_->change([&] { report = RenumberDialog(grid_, *options, lang_); });
    for (const ReportLine& line : report) RenReport->AddLine(q(line.text), line.bold);
    RenReport->setWindowTitle(q(lang_.label(31)));
    modified_ = true;
    setCurrentRow(row);
    holdDescription_ = false;
}

// ---- Line buffers ---------------------------------------------------------------------------

std::filesystem::path TMainForm::bufferPath(int number) const
{
    return BufferPath(platform::programFolder(), number);
}

void TMainForm::BuffHint()
{
    for (int i = 1; i <= kBufferCount; ++i) {
        BufferHint hint = MakeBufferHint(bufferPath(i), i, lang_);
        QAction* button = BufferButtons[static_cast<std::size_t>(i - 1)];
        button->setToolTip(q(hint.text));
        button->setIcon(bufferIcon(i, hint.filled));
    }
}

bool TMainForm::writeBuffer(bool append)
{
    if (EditModeItem->isChecked()) return false;
    auto [top, bottom] = selectedRange();
    const auto path = bufferPath(currentBuffer_);
    try {
        if (append) AppendToBuffer(path, grid_, top, bottom);
        else CopyToBuffer(path, grid_, top, bottom);
    } catch (const std::exception& e) {
        showFileError(CapCannotWriteBuffer, "Cannot write the buffer file", path, e);
        return false;
    }
    BuffHint();
    return true;
}

void TMainForm::CopyToBufferItemClick()
{
    writeBuffer(false);
}

void TMainForm::AppendToBufferItemClick()
{
    writeBuffer(true);
}

void TMainForm::cutToBuffer(bool append)
{
    if (EditModeItem->isChecked()) return;
    // A row that keeps a line of the file the buffer cannot carry would come back from it
    // without that line: nothing is cut. (Copying only writes the buffer and stays allowed.)
    auto [top, bottom] = selectedRange();
    std::vector<std::pair<int, std::string>> named;
    for (int r : RowsTheBufferLoses(grid_, top, bottom)) {
        // The row by its place and by what it shows: its first field that holds something, its
        // comment line, or else the line of the file it stands for.
        const DialogRow& row = grid_.row(r);
        std::string shown;
        for (int c = ColText; c <= ColResult && shown.empty(); ++c) shown = row.cells[static_cast<std::size_t>(c)];
        if (shown.empty()) shown = row.cell(ColN);
        if (shown.empty() && !row.cell(ColComment).empty()) shown = "//" + row.cell(ColComment);
        if (shown.empty() && row.source) shown = *row.source;
        named.emplace_back(r, shown);
    }
    if (!named.empty()) {
        platform::showWarning(this, text(CapWarning, "Warning"),
                              text(CapCutRefused, "Nothing was cut: these rows keep lines of the file that a buffer "
                                                  "cannot carry, and pasting them back would lose those lines. "
                                                  "Copy them to the buffer, or delete them:") +
                                  QLatin1Char('\n') + namedRows(named));
        return;
    }
    // The rows are deleted only once they are safely in the buffer.
    if (writeBuffer(append)) DeleteLinesItemClick();
}

void TMainForm::CutToBufferItemClick()
{
    cutToBuffer(false);
}

void TMainForm::CutAppendBufferItemClick()
{
    cutToBuffer(true);
}

void TMainForm::PasteFromBufferItemClick()
{
    if (EditModeItem->isChecked()) return;
    auto rows = ReadBuffer(bufferPath(currentBuffer_));
    if (!rows || rows->empty()) return;
    const int at = currentRow();
    const int count = static_cast<int>(rows->size());
    model_->change([&] {
        auto& all = grid_.rows();
        all.insert(all.begin() + (at - 1), std::make_move_iterator(rows->begin()), std::make_move_iterator(rows->end()));
    });
    modified_ = true;
    selectRange(at, at + count - 1);
    MakeLineDescr();
}

void TMainForm::ClearBufferItemClick()
{
    if (EditModeItem->isChecked()) return;
    try {
        ClearBuffer(bufferPath(currentBuffer_));
    } catch (const std::exception& e) {
        platform::showError(this, text(CapError, "Error"), platform::errorMessage(e));
    }
    BuffHint();
}

// ---- Navigator ------------------------------------------------------------------------------

void TMainForm::MakeBlocks()
{
    QStringList entries;
    for (const std::string& entry : NavigatorEntries(grid_)) entries << q(entry);
    if (entries == navigatorEntries_) return;
    navigatorEntries_ = entries;
    BlockForm->setEntries(entries);
}

void TMainForm::NavigatorItemClick()
{
    MakeBlocks();
    BlockForm->show();
    BlockForm->raise();
}

void TMainForm::FormActivate()
{
    if (!BlockForm->isVisible() || BlockForm->chosenLine() <= 0) return;
    const bool asResponse = BlockForm->responseSwitch();
    const int line = BlockForm->takeChoice();
    if (asResponse) {
        // A refused response (the field lies inside the field before it) changes nothing; a
        // taken one marks the dialog changed through the model.
        model_->setCell(currentRow(), ColR, QString::number(line));
    } else {
        Responce(line);
    }
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- Line tools -----------------------------------------------------------------------------

void TMainForm::NumberAnswersItemClick()
{
    const int row = currentRow();
    bool changed = false;
    model_->change([&] { changed = NumberAnswers(grid_, row); });
    setCurrentRow(row);
    if (!changed) return;
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::BlankBeforeSpeakerItemClick()
{
    const int row = currentRow();
    int inserted = 0;
    model_->change([&] { inserted = BlankLineBeforeSpeakers(grid_); });
    setCurrentRow(row);
    if (inserted > 0) modified_ = true;
    MakeLineDescr();
}

void TMainForm::DeleteEmptyItemClick()
{
    int deleted = 0;
    model_->change([&] { deleted = DeleteEmptyLines(grid_); });
    setCurrentRow(1);
    if (deleted > 0) modified_ = true;
    MakeLineDescr();
}

void TMainForm::ClearCommentsItemClick()
{
    const int row = currentRow();
    model_->change([&] { ClearComments(grid_); });
    setCurrentRow(row);
    modified_ = true;
    MakeLineDescr();
}

} // namespace parleyer
