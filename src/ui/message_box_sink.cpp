/*
 * Puts messages in front of the operator as modal Qt boxes; a question closed without choosing Yes
 * counts as a refusal.
 */
#include "message_box_sink.h"

#include <QMessageBox>

namespace kt {

void MessageBoxSink::showMessage(const Message& message) {
    QMessageBox box(message.warning ? QMessageBox::Warning : QMessageBox::NoIcon, message.title,
                    message.text, QMessageBox::Ok, parent_);
    box.exec();
}

bool MessageBoxSink::ask(const Message& question) {
    return QMessageBox::question(parent_, question.title, question.text) == QMessageBox::Yes;
}

} // namespace kt
