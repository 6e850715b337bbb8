#pragma once

#include "find/finder.h"
#include "serial/comm_control.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

// A finder on its own port, opened at 9600 on `device`, with everything it reports recorded.
struct FinderOnLine {
    explicit FinderOnLine(const QString& device)
        : comm([device](int) { return device; }), finder(comm) {
        comm.setSettings(QStringLiteral("9600,N,8,1"));
        comm.setRThreshold(1);
        comm.setPortOpen(true);
        QObject::connect(&finder, &kt::find::Finder::found,
                         [this](const kt::find::Found& find) { finds.push_back(find); });
        QObject::connect(
            &finder, &kt::find::Finder::progressed,
            [this](const kt::find::FindProgress& progress) { progresses.push_back(progress); });
        QObject::connect(&finder, &kt::find::Finder::ended,
                         [this](kt::find::FindEnd end) { ending = end; });
    }

    // Runs the event loop until the search has ended; false if it has not within `ms`.
    bool waitForEnd(int ms = 10000) {
        return QTest::qWaitFor([this] { return ending.has_value(); }, ms);
    }

    kt::CommControl comm;
    kt::find::Finder finder;
    std::vector<kt::find::Found> finds;
    std::vector<kt::find::FindProgress> progresses;
    std::optional<kt::find::FindEnd> ending;
};
