#!/usr/bin/env python3
"""CPU per read at 100 ms polling with the commissioning record on, against the same build with
no record and a build from before, turn about in each round.

Usage: bench/record_cpu.py --before DIR [--build DIR] [--earlier DIR] [--rounds N] [--seconds S]
                           [--platforms xcb,offscreen]

Runs kt4400r-drive poll (the real program) against one kt4400r-sim of --build that writes each
reply at once, on an Xvfb of its own with no window manager (xcb) and offscreen. The record goes
to a new file in each run, as kt4400r-tool keeps it by default. Prints, per platform and case,
the median CPU microseconds per answered read with the lowest and highest of the rounds, and the
ratio of each case's median to the build from before's. --earlier adds a third build, run with
the record on (an earlier state of the record's writer). Builds nothing: each DIR holds
kt4400r-drive (and --build kt4400r-sim) built with KT_BENCHMARKS=ON.
"""

import argparse
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from kt_measure import ROOT, binary  # noqa: E402
from traffic_cpu import run_drive, start_sim, start_xvfb, stop_all  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-bench"))
    parser.add_argument("--before", required=True)
    parser.add_argument("--earlier")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--platforms", default="xcb,offscreen")
    args = parser.parse_args()

    scratch = Path(tempfile.mkdtemp(prefix="kt4400r-record-cpu-"))
    drive = str(Path(args.build) / "kt4400r-drive")
    cases = [("before", str(Path(args.before) / "kt4400r-drive"), False), ("no-record", drive, False),
             ("record", drive, True)]
    if args.earlier:
        cases.append(("earlier", str(Path(args.earlier) / "kt4400r-drive"), True))
    sim = start_sim(binary(Path(args.build), "kt4400r-sim"), str(scratch / "com1"))
    server, display = start_xvfb()
    try:
        for platform in args.platforms.split(","):
            results = {name: [] for name, _, _ in cases}
            for round_number in range(args.rounds):
                for name, program, recorded in cases:
                    extra = []
                    if recorded:
                        extra = ["--record", str(scratch / f"{platform}-{round_number}.sqlite")]
                    cpu, replies = run_drive(program, str(scratch / "com1"), platform, display,
                                             args.seconds, extra, str(scratch / "config"),
                                             interval=100)
                    results[name].append(cpu)
                    print(f"{platform} {name}: {cpu:.1f} us/read ({replies} replies)",
                          file=sys.stderr)
            before = statistics.median(results["before"])
            for name, values in results.items():
                median = statistics.median(values)
                print(f"{platform:9} {name:9} cpu_per_read_us={median:.1f} "
                      f"[{min(values):.1f}..{max(values):.1f}] vs_before={median / before:.3f}")
    finally:
        stop_all(sim, server)


if __name__ == "__main__":
    main()
