// Modal windows through one place, so tests can answer them.
#include "runeslate/forms/Modal.h"

#include <QDialog>

namespace runeslate::forms {

namespace {
ModalRunner& current()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int runModal(QDialog& dialog)
{
    if (current()) {
        dialog.show();
        int result = current()(dialog);
        dialog.setResult(result);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void setModalRunner(ModalRunner runner)
{
    current() = std::move(runner);
}

} // namespace runeslate::forms
