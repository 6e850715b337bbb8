#pragma once

#include "controller/line_lease.h"
#include "find/finder.h"
#include "serial/comm_control.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

// A finder on its own port, opened at 9600 on `device`, with everything it reports recorded. It
// borrows the line through a lease, as in the window, which gets it back when the search ends.
struct FinderOnLine {
    explicit FinderOnLine(const QString& device)
        : comm([device](int) { return device; }),
          lease(
              comm, [] { return false; }, [] { return false; }),
          finder(comm) {
        comm.setSettings(QStringLiteral("9600,N,8,1"));
        comm.setRThreshold(1);
        comm.setPortOpen(true);
        QObject::connect(&finder, &kt::find::Finder::found,
                         [this](const kt::find::Found& find) { finds.push_back(find); });
        QObject::connect(
            &finder, &kt::find::Finder::progressed,
            [this](const kt::find::FindProgress& progress) { progresses.push_back(progress); });
        QObject::connect(&finder, &kt::find::Finder::ended, [this](kt::find::FindEnd end) {
            lease.giveBack(kt::LineHolder::Finder);
            ending = end;
        });
    }

    // Lends the finder the line (when it may be lent) and starts the search.
    bool start(const kt::find::FindPlan& plan) {
        lease.take(kt::LineHolder::Finder);
        return finder.start(plan);
    }

    // Runs the event loop until the search has ended; false if it has not within `ms`.
    bool waitForEnd(int ms = 10000) {
        return QTest::qWaitFor([this] { return ending.has_value(); }, ms);
    }

    kt::CommControl comm;
    kt::LineLease lease;
    kt::find::Finder finder;
    std::vector<kt::find::Found> finds;
    std::vector<kt::find::FindProgress> progresses;
    std::optional<kt::find::FindEnd> ending;
};
