#pragma once

#include "pty_pair.h"
#include "recording_sink.h"
#include "shown_window.h"
#include "ui/program.h"

#include <QLineEdit>
#include <QString>

#include <memory>

// The whole program, its window offscreen or on the display, with COM1 either on a
// pseudo-terminal of its own, whose master side the caller plays as the instrument, or at a
// device the caller names (the virtual instrument's link, a path that names nothing). Messages
// are recorded instead of shown. Tests, benchmarks and fuzzers all drive the program through it.
class ProgramOnLine {
public:
    ProgramOnLine() : ProgramOnLine(std::make_unique<PtyPair>(), QString()) {}
    explicit ProgramOnLine(const QString& device) : ProgramOnLine(nullptr, device) {}
    // COM1 on `line` when there is one, else at `device`.
    ProgramOnLine(std::unique_ptr<PtyPair> line, const QString& device);
    ~ProgramOnLine();
    ProgramOnLine(const ProgramOnLine&) = delete;
    ProgramOnLine& operator=(const ProgramOnLine&) = delete;

    // Empty when COM1 is open; otherwise why not, for a benchmark to report.
    QString openFailure() const;

    kt::MainWindow& window() { return shownWindow(*program); }
    kt::FrmMain& frm() { return program->controller(); }
    kt::CommControl& comm() { return program->comm(); }

    // The window's control of that object name; a missing one ends the run with its name.
    template <typename T> T* control(const QString& name) {
        T* widget = window().findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return widget;
    }
    void type(const QString& box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    QString text(const QString& box) { return control<QLineEdit>(box)->text(); }

    // What the program has written to its own line so far.
    QByteArray sent() { return instrument->readAvailable(); }
    // Waits for one request frame from the program on its own line.
    QByteArray nextFrame() { return instrument->readExactly(8); }
    // True when the program has written nothing, allowing it a moment to do so.
    bool nothingSent();

    RecordingSink messages;
    // The instrument's side of the program's own line; null when COM1 is a named device.
    std::unique_ptr<PtyPair> instrument;
    std::unique_ptr<kt::Program> program;

private:
    QString device_;
};
