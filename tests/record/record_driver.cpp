// kt4400r-record-driver DB poll|write: the real program recording to DB, against the instrument
// that KT4400R_COM1 names, driven through its controller's handlers as the buttons would: either
// polling every 50 ms, or writing a parameter and reading it back, in turn, without end. It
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
    QTimer writer;
    if (arguments.at(2) == QLatin1String("poll")) {
        program.window()
            .findChild<QLineEdit*>(QStringLiteral("txtTimerSet"))
            ->setText(QStringLiteral("50"));
        frm.cmdOneMClick();
    } else {
        int step = 0;
        writer.setInterval(40);
        QObject::connect(&writer, &QTimer::timeout, &program.window(), [&] {
            const int parameter = (step / 2) % 5;
            if (step % 2 == 0) {
                program.window()
                    .findChild<QLineEdit*>(QStringLiteral("txtValue(%1)").arg(4 + parameter))
                    ->setText(QString::number(1 + step % 7));
                frm.cmdSetClick(parameter);
            } else {
                frm.comDoOnceClick();
            }
            ++step;
        });
        writer.start();
    }
    const int status = QApplication::exec();
    program.controller().exchanges().removeObserver(&announcer);
    return status;
}
