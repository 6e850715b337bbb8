#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include "serial/comm_events.h"
#include "serial/line_calls.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace kt {

// The serial communications control: the window's one port, with the properties and the single
// event that the controller relies on. Every setter reports whether it succeeded, so that a
// caller can skip a failing step or stop. Events are raised on the thread that owns the object.
class CommControl : public QObject {
    Q_OBJECT

public:
    // Kinds of event, as CommEvent reports them.
    using enum CommEventKind;
    // The input mode in which input() hands over bytes as they came, the only one used.
    static constexpr int kInputModeBinary = 1;

    using Resolver = std::function<QString(int commPort)>;
    // Reads the driver's counts of line events (a seam: no pseudo-terminal keeps any).
    using CountsReader = std::function<std::optional<line::EventCounts>(qintptr handle)>;

    explicit CommControl(Resolver resolver, QObject* parent = nullptr);
    ~CommControl() override;

    bool setCommPort(int port);
    int commPort() const { return commPort_; }

    bool setSettings(const QString& settings);
    QString settings() const { return settings_; }

    bool portOpen() const;
    bool setPortOpen(bool open);

    bool setInBufferCount(int count);
    bool setOutBufferCount(int count);
    bool setInputLen(int length);
    int inputLen() const { return inputLen_; }
    bool setInputMode(int mode);
    bool setRThreshold(int threshold);
    int rThreshold() const { return rThreshold_; }
    bool setSThreshold(int threshold);

    bool setOutput(std::span<const std::uint8_t> bytes);
    QByteArray input();
    // What has arrived and waits to be taken, without taking it: bytes below the receive
    // threshold stay for input() and count towards the threshold as before.
    QByteArray waitingBytes();
    int commEvent() const { return commEvent_; }

    // Whenever the line is read, its driver's counts of modem-line changes and receive errors
    // are compared with the last look, and one event is raised for each kind that changed.
    void setCountsReader(CountsReader reader) { countsReader_ = std::move(reader); }

    // Modbus RTU separates frames by a silence of 3.5 characters at `baud` (ten bits each, as
    // the line is set), and of 1.75 ms above 19200 baud.
    static std::chrono::microseconds interFrameSilence(int baud);
    // How much of that silence is still to pass since the last byte received; zero when none.
    std::chrono::microseconds silenceLeft() const;
    // Runs `send` once the line has been silent for the inter-frame time: at once, or on a
    // timer. A later call replaces a send that still waits, as one request follows another.
    void whenSilent(std::function<void()> send);

    // The device path of the open port, or of the last one tried.
    QString deviceName() const { return device_; }
    qint32 baudRate() const { return port_.baudRate(); }

signals:
    void OnComm();
    // The port's state, for what watches the line beside the controller: opened, about to be
    // closed (its waiting bytes can still be looked at), would not open, went away.
    void portOpened();
    void portClosing();
    void portOpenFailed();
    void portLost();

private:
    void takeArrivedBytes();
    void armWakeUp();
    void takeBuffered();
    void takeBytesBelowWakeUp();
    void noticeLineEvents();
    void lineLost();
    void raise(int kind);
    void noteArrival(qsizetype before);

    Resolver resolver_;
    CountsReader countsReader_ = line::eventCounts;
    QSerialPort port_;
    QByteArray received_;
    QString device_;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int commPort_ = 1;
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int commEvent_ = 0;
    // The terminal's minimum read count as last set; 0 when not known.
    unsigned char wakeMinimum_ = 0;
    // The driver's counts at the last look; none while the driver keeps none.
    std::optional<line::EventCounts> lastCounts_;
    // When the last byte was taken from the line, if one has been.
    std::optional<std::chrono::steady_clock::time_point> lastByteAt_;
    QTimer silence_;
    std::function<void()> afterSilence_;
};

} // namespace kt
