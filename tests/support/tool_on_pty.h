#pragma once

#include "pty_pair.h"
#include "recording_sink.h"
#include "shown_window.h"
#include "ui/program.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// The whole program, its window offscreen, with COM1 on a pseudo-terminal whose other side the
// test plays as the instrument. Messages are recorded instead of shown.
class ToolOnPty {
public:
    explicit ToolOnPty(bool withInstrument = true) {
        if (withInstrument) {
            instrument = std::make_unique<PtyPair>();
            qputenv("KT4400R_COM1", instrument->slavePath().toLocal8Bit());
        } else {
            qputenv("KT4400R_COM1", "/dev/kt4400r-no-such-port");
        }
        program = std::make_unique<kt::Program>(&messages);
        program->start();
    }
    ~ToolOnPty() { qunsetenv("KT4400R_COM1"); }

    kt::MainWindow& window() { return shownWindow(*program); }
    kt::FrmMain& frm() { return program->controller(); }
    kt::CommControl& comm() { return program->comm(); }

    template <typename T> T* control(const QString& name) {
        T* widget = window().findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return widget;
    }
    void type(const QString& box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    QString text(const QString& box) { return control<QLineEdit>(box)->text(); }
    void click(const QString& button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // What the program has written to the line so far.
    QByteArray sent() { return instrument->readAvailable(); }
    // Waits for one request frame from the program.
    QByteArray nextFrame() { return instrument->readExactly(8); }
    // True when the program has written nothing, allowing it a moment to do so.
    bool nothingSent() {
        QTest::qWait(50);
        return sent().isEmpty();
    }

    RecordingSink messages;
    std::unique_ptr<PtyPair> instrument;
    std::unique_ptr<kt::Program> program;
};
