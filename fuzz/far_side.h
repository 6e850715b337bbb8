#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

// The instrument's end of a pseudo-terminal: the program opens the slave's path as its port,
// the harness reads requests from and writes replies to the master.
class FarSide {
public:
    FarSide();
    ~FarSide();
    FarSide(const FarSide&) = delete;
    FarSide& operator=(const FarSide&) = delete;

    QString slavePath() const { return slavePath_; }

    void write(std::span<const std::uint8_t> bytes);
    // Waits, running the event loop, for `count` bytes or until `timeoutMs` passed.
    QByteArray read(int count, int timeoutMs);
    // Whatever has arrived, without waiting.
    QByteArray readAvailable();

private:
    int master_ = -1;
    // Held open for the whole run, so that the master never sees a hang-up.
    int slave_ = -1;
    QString slavePath_;
};
