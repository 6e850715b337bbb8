#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair: the test plays the instrument on the master side, the program opens
// the slave's path (or a symlink to it) as its serial port.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }
    // The program's side, held open until hangUp(): a benchmark polls it to see what arrived.
    int slaveFd() const { return keepSlave_; }

    void write(const QByteArray& bytes);
    // Bytes that have arrived on the instrument side, without waiting.
    QByteArray readAvailable();
    // Waits, running the event loop, until `count` bytes have arrived or `timeoutMs` passed.
    QByteArray readExactly(int count, int timeoutMs = 2000);
    // Closes the instrument side: the program's side sees the line go away.
    void hangUp();

private:
    int master_ = -1;
    int keepSlave_ = -1;
    QString slavePath_;
};
