/*
 * Asks the thread's event loop to quit, then deletes the thread or leaves that to its finished
 * signal.
 */
#include "record/worker_thread.h"

#include <QThread>

namespace kt::record {

void stopWorkerThread(QThread* thread) {
    thread->quit();
    if (thread->wait(kWorkerStopWaitMs)) {
        delete thread;
    } else {
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
}

} // namespace kt::record
