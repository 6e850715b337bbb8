#pragma once

#include "core/message_sink.h"

#include <QList>

#include <functional>

// Records every message instead of showing a box. `whileShown` runs as the box would be up,
// e.g. a nested event loop for as long as an operator takes to press OK.
class RecordingSink : public kt::MessageSink {
public:
    void showMessage(const kt::Message& message) override {
        shown.append(message);
        if (whileShown) {
            whileShown();
        }
    }

    bool ask(const kt::Message& question) override {
        asked.append(question);
        return answer;
    }

    QStringList texts() const {
        QStringList list;
        for (const kt::Message& message : shown) {
            list << message.text;
        }
        return list;
    }

    QList<kt::Message> shown;
    // The questions asked, and the answer each gets.
    QList<kt::Message> asked;
    bool answer = true;
    std::function<void()> whileShown;
};
