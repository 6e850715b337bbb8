#pragma once

#include "core/message_sink.h"

class QWidget;

namespace kt {

// Shows each message as a modal QMessageBox over the window, with one OK button.
class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}
    void showMessage(const Message& message) override;
    bool ask(const Message& question) override;

private:
    QWidget* parent_;
};

} // namespace kt
