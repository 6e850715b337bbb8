#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

// What the process has used so far, from getrusage: for the figures, and for the tests that
// check that the program stays idle.
struct ProcessUsage {
    double user = 0;
    double system = 0;
    long maxRssKb = 0;
    long contextSwitches = 0; // voluntary and involuntary: how often the process was woken

    double cpuSeconds() const { return user + system; }
};

inline ProcessUsage processUsageNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {secs(usage.ru_utime), secs(usage.ru_stime), usage.ru_maxrss,
            usage.ru_nvcsw + usage.ru_nivcsw};
}

// A line of /proc/self/status in KiB ("VmRSS", "RssAnon", "RssShmem"); -1 when the kernel does
// not say.
inline long statusKbNow(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return -1;
}

// The resident memory now (VmRSS), in KiB; -1 when the kernel does not say.
inline long residentKbNow() {
    return statusKbNow("VmRSS");
}
