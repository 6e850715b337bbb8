#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// The tool's end of the sim's pseudo-terminal, opened raw with plain POSIX calls.
class LineClient {
public:
    explicit LineClient(const QString& path);
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;
    ~LineClient();

    bool isOpen() const { return fd_ >= 0; }
    QString error() const { return error_; }

    bool send(const QByteArray& bytes);
    // Sets the line's baud rate, as the tool does when it opens the port (9600 at first).
    bool setBaud(unsigned baud);

    // Waits for `count` bytes and returns what arrived, fewer if `patience` ran out first.
    QByteArray receive(qsizetype count,
                       std::chrono::milliseconds patience = std::chrono::seconds(2));

private:
    int fd_ = -1;
    QString error_;
};
