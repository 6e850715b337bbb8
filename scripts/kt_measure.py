"""What scripts/figures and scripts/soak share: building the Release tree, finding its programs,
waiting on a child with a time limit, reading a process's resident memory and the key=value
lines that kt4400r-drive prints."""

import os
import selectors
import signal
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# How long configuring, building and installing may take before they count as stuck.
CONFIGURE_SECONDS = 600
BUILD_SECONDS = 3600
INSTALL_SECONDS = 1800


class Failure(Exception):
    """A measurement that could not be taken."""


def install_packages():
    """Installs what the figures and the soak need (FIGURES_PACKAGES), when any is missing."""
    subprocess.run(["bash", "-c", 'source scripts/packages.sh && '
                    'scripts/install-deps "${FIGURES_PACKAGES[@]}"'], cwd=ROOT, check=True,
                   timeout=INSTALL_SECONDS)


def build(build_dir, targets, source=None):
    """Configures (Release, KT_BENCHMARKS=ON, no tests) and builds `targets` in `build_dir` from
    `source` (default: KT_SOURCE_DIR, else this repository). The configured build itself says
    which targets it has; a tree without one of `targets` fails with its name."""
    source = Path(source or os.environ.get("KT_SOURCE_DIR", ROOT))
    cache = build_dir / "CMakeCache.txt"
    if cache.exists():
        home = cache_value(cache, "CMAKE_HOME_DIRECTORY")
        if home and Path(home).resolve() != source.resolve():
            cache.unlink()  # configured from another source tree before
    if not cache.exists():
        subprocess.run(["cmake", "-S", str(source), "-B", str(build_dir),
                        "-DCMAKE_BUILD_TYPE=Release", "-DKT_BENCHMARKS=ON",
                        "-DBUILD_TESTING=OFF"],
                       check=True, stdout=subprocess.DEVNULL, timeout=CONFIGURE_SECONDS)
    known = subprocess.run(["cmake", "--build", str(build_dir), "--target", "help"],
                           check=True, capture_output=True, text=True,
                           timeout=CONFIGURE_SECONDS).stdout.split()
    missing = [target for target in targets if target not in known]
    if missing:
        raise Failure(f"the build of {source} in {build_dir} has no {', '.join(missing)} "
                      "(its KT_BENCHMARKS=ON adds no bench/ targets of these names)")
    subprocess.run(["cmake", "--build", str(build_dir), "-j", str(os.cpu_count() or 2),
                    "--target", *targets], check=True, stdout=subprocess.DEVNULL,
                   timeout=BUILD_SECONDS)


def cache_value(cache, name):
    """The value of `name` in a CMakeCache.txt, or None."""
    for line in cache.read_text().splitlines():
        key, sep, value = line.partition("=")
        if sep and key.split(":")[0] == name:
            return value
    return None


def program_options(program):
    """What `program --help` says (stdout and stderr): the options that build of it takes."""
    done = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=10)
    return done.stdout + done.stderr


def read_line(process, seconds, what):
    """The next line of `process`'s stdout (a pipe), waiting at most `seconds`; a stuck or ended
    child raises Failure naming `what`. Reads byte by byte below Python's buffer, so whatever
    follows the line stays in the pipe for a later read."""
    fd = process.stdout.fileno()
    deadline = time.monotonic() + seconds
    line = b""
    with selectors.DefaultSelector() as selector:
        selector.register(fd, selectors.EVENT_READ)
        while not line.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise Failure(f"{what}: no line within {seconds:g} s (got {line!r})")
            if not selector.select(remaining):
                continue
            byte = os.read(fd, 1)
            if not byte:
                raise Failure(f"{what}: ended before a whole line (got {line!r}, exit status "
                              f"{process.poll()})")
            line += byte
    return line.decode(errors="replace")


def stop_process(process, sig=signal.SIGTERM, seconds=5):
    """Stops a child with `sig`, then kills it when it has not ended within `seconds`; returns
    its exit status. A child that outlives even the kill raises Failure."""
    if process.poll() is None:
        process.send_signal(sig)
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        raise Failure(f"{process.args[0]} (pid {process.pid}) did not end when killed")


def binary(build_dir, name, required=True):
    """The path of program `name` in `build_dir`; None when it is missing and not required."""
    for candidate in (build_dir / name, build_dir / "sim" / name):
        if candidate.exists():
            return str(candidate)
    if required:
        raise Failure(f"{name} is not built in {build_dir}")
    return None


def rss_kb(pid):
    """VmRSS of process `pid` in kB, or None once it has gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def key_values(text):
    """The key=value lines of a program's output as a dict of strings."""
    values = {}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value.strip()
    return values
