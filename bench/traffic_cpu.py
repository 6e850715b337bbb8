#!/usr/bin/env python3
"""CPU per read at 50 ms polling with the traffic log: its tab closed, shown and following, and
its file written (--traffic-log), beside a build from before it, turn about in each round.

Usage: bench/traffic_cpu.py [--build DIR] [--before DIR] [--rounds N] [--seconds S]
                            [--platforms xcb,offscreen]

Runs kt4400r-drive poll (the real program) against one kt4400r-sim that writes each reply at
once, on an Xvfb of its own with no window manager (xcb) and offscreen. Prints, per platform and
case, the median CPU microseconds per answered read with the lowest and highest of the rounds,
and the ratio of each case's median to the closed tab's (and to the build from before).
Builds nothing: DIR holds kt4400r-drive and kt4400r-sim built with KT_BENCHMARKS=ON.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from kt_measure import ROOT, binary, key_values  # noqa: E402


def start_xvfb():
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                               "1920x1080x24"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = server.stdout.readline().decode().strip()
    return server, ":" + display


def start_sim(sim, link):
    process = subprocess.Popen([sim, "--link", link], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(link):
            return process
        time.sleep(0.05)
    raise SystemExit("kt4400r-sim did not start")


def run_drive(drive, link, platform, display, seconds, extra, config_home, interval=50):
    env = dict(os.environ, KT4400R_COM1=link, XDG_CONFIG_HOME=config_home)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    if platform == "xcb":
        env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    out = subprocess.run([drive, "poll", "--interval", str(interval), "--seconds", str(seconds),
                          *extra],
                         env=env, capture_output=True, text=True, check=True).stdout
    values = key_values(out)
    return float(values["cpu_per_reply_us"]), int(values["replies"])


def stop_all(*processes):
    for process in processes:
        process.terminate()
    for process in processes:
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-bench"))
    parser.add_argument("--before")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--platforms", default="xcb,offscreen")
    args = parser.parse_args()

    scratch = Path(tempfile.mkdtemp(prefix="kt4400r-traffic-cpu-"))
    log = scratch / "traffic.csv"
    drive = str(Path(args.build) / "kt4400r-drive")
    cases = [("closed", drive, []), ("shown", drive, ["--analysis"]),
             ("file", drive, ["--traffic-log", str(log)])]
    if args.before:
        cases.insert(0, ("before", str(Path(args.before) / "kt4400r-drive"), []))
    sim = start_sim(binary(Path(args.build), "kt4400r-sim"), str(scratch / "com1"))
    server, display = start_xvfb()
    try:
        for platform in args.platforms.split(","):
            results = {name: [] for name, _, _ in cases}
            for _ in range(args.rounds):
                for name, program, extra in cases:
                    cpu, replies = run_drive(program, str(scratch / "com1"), platform, display,
                                             args.seconds, extra, str(scratch / "config"))
                    results[name].append(cpu)
                    print(f"{platform} {name}: {cpu:.1f} us/read ({replies} replies)",
                          file=sys.stderr)
            closed = statistics.median(results["closed"])
            for name, values in results.items():
                median = statistics.median(values)
                line = (f"{platform:9} {name:7} cpu_per_read_us={median:.1f} "
                        f"[{min(values):.1f}..{max(values):.1f}] vs_closed={median / closed:.3f}")
                if "before" in results:
                    line += f" vs_before={median / statistics.median(results['before']):.3f}"
                print(line)
        if log.exists():
            print(f"traffic log lines written: {sum(1 for _ in log.open())}")
    finally:
        stop_all(sim, server)


if __name__ == "__main__":
    main()
