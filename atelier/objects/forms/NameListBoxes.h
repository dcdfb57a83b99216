// The name lists of the object ateliers ("Internal :", "Name :", "Unidentified :", "Effect :"):
// read-only list boxes over shared models, filled from the project's message files with each box
// showing the row of the number its prototype stores.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QStringList>

#include "atelier/objects/core/NameLists.h"

class QComboBox;
class QStringListModel;
class QWidget;

// A list box whose rows are chosen, never typed, over `model` (none: the box keeps its own rows).
QComboBox* nameListBox(QWidget* parent, QStringListModel* model);

// One message file and the boxes whose rows it gives.
struct NameListSource {
    const char* file;  // project path
    atelier::NameRowStyle style;
    QStringListModel* model;
    std::vector<std::pair<QComboBox*, std::int32_t>> boxes;  // each box over `model` with its stored number
};

// Which row of a stored number a box shows: the first (the number itself when the file has
// none) or the last (nothing when the file has none).
enum class ShownRow { First, Last };

// Fills each source's model from its file, nothing chosen, each box showing the row of its number.
// A file that cannot be read leaves its model empty and its boxes showing their numbers; the
// messages of those files are returned for the atelier to report.
QStringList fillNameLists(const std::vector<NameListSource>& sources, ShownRow shown);

// The "Missing File" box of an atelier whose message file cannot be read. The progress window
// of the running Load is closed first, so it is not left standing beside the box.
void reportMissingFile(QWidget* parent, const QString& text);
