// The modal runner of the message-file text editor's dialogs.
#include "atelier/shell/forms/MesEditorModal.h"

#include <QDialog>

namespace atelierforms {

namespace {
ModalHandler& handler()
{
    static ModalHandler h;
    return h;
}
} // namespace

int execModal(QDialog& dialog)
{
    if (handler()) return handler()(dialog);
    return dialog.exec();
}

void setModalHandler(ModalHandler h)
{
    handler() = std::move(h);
}

} // namespace atelierforms
