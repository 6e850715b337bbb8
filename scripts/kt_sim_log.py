"""The traffic log of kt4400r-sim -v, read the one way scripts/figures and scripts/soak share.

Each line is "SECONDS.MICROS DIRECTION HEX...", the time stamp from CLOCK_MONOTONIC; DIRECTION
is rx (a request taken), tx (a reply sent) or discard (bytes dropped). Other lines are not
traffic and are skipped."""

from dataclasses import dataclass, field


@dataclass
class Traffic:
    rx_times: list = field(default_factory=list)  # seconds, one per request taken
    tx: int = 0  # replies sent

    @property
    def rx(self):
        return len(self.rx_times)


def read_traffic(log_path, start_ns=None, end_ns=None):
    """The requests and replies logged, only those between two CLOCK_MONOTONIC instants (ns)
    when they are given."""
    low = float("-inf") if start_ns is None else start_ns / 1e9
    high = float("inf") if end_ns is None else end_ns / 1e9
    traffic = Traffic()
    with open(log_path) as log:
        for line in log:
            parts = line.split()
            if len(parts) < 3:
                continue
            try:
                stamp = float(parts[0])
            except ValueError:
                continue
            if not low <= stamp <= high:
                continue
            if parts[1] == "rx":
                traffic.rx_times.append(stamp)
            elif parts[1] == "tx":
                traffic.tx += 1
    return traffic
