#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kt::record {

// Copies the record's write-ahead log into the database file on a thread of its own, through a
// connection of its own, both made for the first checkpoint. The copy and its disk flush take
// tens of milliseconds now and then; done in the event loop's commits (SQLite's automatic
// checkpoint) they would hold up the window. A passive checkpoint never waits for the event
// loop's writes nor makes them wait.
class WalCheckpointer {
public:
    // Called on the checkpointer's thread after each checkpoint tried: an empty text when it was
    // done, else why it failed (the file could not be opened, or the copy failed).
    using Outcome = std::function<void(const QString& error)>;

    WalCheckpointer(const QString& path, Outcome outcome);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon; returns at once.
    void request();
    // Checkpoints completed so far.
    int completed() const { return completed_.load(); }

private:
    void run();

    const QString path_;
    Outcome outcome_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<int> completed_{0};
    std::thread thread_;
};

} // namespace kt::record
