// The dialogs of a benchmark run: no box may wait for a user, so each is printed and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/Dialogs.h"

namespace bench {

class PrintedDialogs : public platform::DialogService {
public:
    platform::MsgResult message(QWidget*, const QString& caption, const QString& text, platform::MsgIcon,
                                platform::MsgButtons) override
    {
        std::printf("box \"%s\": %s\n", qPrintable(caption), qPrintable(text));
        std::exit(1);
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(QWidget*, const platform::FileDialogOptions&) override { return {}; }
    std::optional<QStringList> openFiles(QWidget*, const platform::FileDialogOptions&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const platform::FileDialogOptions&) override { return {}; }
    std::optional<QString> selectFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

} // namespace bench
