#!/usr/bin/env python3
"""CPU per read at 50 ms polling with the record shared with a reachable PostgreSQL server,
against the same build recording without one, turn about in each round.

Usage: bench/share_cpu.py [--build DIR] [--rounds N] [--seconds S] [--platforms offscreen,xcb]

Runs kt4400r-drive poll (the real program) against one kt4400r-sim of --build that writes each
reply at once, with the record in a new file each run, and with --record-server the URI of a
server kt4400r-share-bench serve starts for the run. Prints per platform the median CPU
microseconds per answered read of each case, with the lowest and highest of the rounds, and the
ratio shared to unshared. Builds nothing: DIR holds the programs built with KT_BENCHMARKS=ON.
"""

import argparse
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from kt_measure import ROOT, binary, read_line  # noqa: E402
from traffic_cpu import run_drive, start_sim, start_xvfb, stop_all  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-bench"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--platforms", default="offscreen,xcb")
    args = parser.parse_args()

    scratch = Path(tempfile.mkdtemp(prefix="kt4400r-share-cpu-"))
    build = Path(args.build)
    drive = str(build / "kt4400r-drive")
    serve = subprocess.Popen([str(build / "kt4400r-share-bench"), "serve"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True)
    uri = read_line(serve, 60, "kt4400r-share-bench serve").strip().removeprefix("uri=")
    sim = start_sim(binary(build, "kt4400r-sim"), str(scratch / "com1"))
    server, display = start_xvfb()
    try:
        for platform in args.platforms.split(","):
            results = {"local": [], "shared": []}
            for round_number in range(args.rounds):
                for name in results:
                    extra = ["--record", str(scratch / f"{platform}-{name}-{round_number}.sqlite")]
                    if name == "shared":
                        extra += ["--record-server", uri]
                    cpu, replies = run_drive(drive, str(scratch / "com1"), platform, display,
                                             args.seconds, extra, str(scratch / "config"),
                                             interval=50)
                    results[name].append(cpu)
                    print(f"{platform} {name}: {cpu:.1f} us/read ({replies} replies)",
                          file=sys.stderr)
            local = statistics.median(results["local"])
            for name, values in results.items():
                median = statistics.median(values)
                print(f"{platform:9} {name:6} cpu_per_read_us={median:.1f} "
                      f"[{min(values):.1f}..{max(values):.1f}] vs_local={median / local:.3f}")
    finally:
        # The server stops when its standard input ends; a terminated one would leave it running.
        serve.stdin.close()
        serve.wait(timeout=60)
        stop_all(sim, server)


if __name__ == "__main__":
    main()
