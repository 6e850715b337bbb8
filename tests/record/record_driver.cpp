// kt4400r-record-driver DB poll|write: the real program recording to DB, against the instrument
// that KT4400R_COM1 names, driven through its controller's handlers as the buttons would: either
// polling every 50 ms, or polling and, every 70 ms, writing the next parameter. It
// prints "<purpose> <request number>" for each exchange once the recorder has been told of it,
// so that a test which kills it knows what the record must hold.
#include "exchange/outcome_text.h"
#include "ui/program.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

class Announcer : public kt::exchange::Observer {
public:
    void exchangeEnded(const kt::exchange::Ended& ended) override {
        std::printf("%s %llu\n", qPrintable(kt::exchange::purposeToken(ended.request.purpose)),
                    static_cast<unsigned long long>(ended.request.id));
        std::fflush(stdout);
    }
};

class PrintedMessages : public kt::MessageSink {
public:
    void showMessage(const kt::Message& message) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: kt4400r-record-driver DB poll|write\n");
        return 2;
    }
    PrintedMessages messages;
    kt::Program program(&messages);
    program.recordTo(arguments.at(1));
    program.start();
    Announcer announcer;
    program.controller().exchanges().addObserver(&announcer);

    kt::FrmMain& frm = program.controller();
    program.window()
        .findChild<QLineEdit*>(QStringLiteral("txtTimerSet"))
        ->setText(QStringLiteral("50"));
    frm.cmdOneMClick();
    QTimer writer;
    int step = 0;
    if (arguments.at(2) == QLatin1String("write")) {
        writer.setInterval(70);
        QObject::connect(&writer, &QTimer::timeout, &program.window(), [&] {
            const int parameter = step % 5;
            program.window()
                .findChild<QLineEdit*>(QStringLiteral("txtValue(%1)").arg(4 + parameter))
                ->setText(QString::number(1 + step % 7));
            frm.cmdSetClick(parameter);
            ++step;
        });
        writer.start();
    }
    const int status = QApplication::exec();
    program.controller().exchanges().removeObserver(&announcer);
    return status;
}
