#pragma once

#include <QString>

namespace kt {

struct Message {
    QString text;
    QString title;
    bool warning = false; // the exclamation-mark icon; otherwise no icon
};

// Where the controller's modal messages go: real message boxes in the program, a recorder in
// tests. Showing one may run a nested event loop.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
    // A question with a yes and a no; true for yes. A sink that cannot ask answers yes.
    virtual bool ask(const Message& /*question*/) { return true; }
};

} // namespace kt
