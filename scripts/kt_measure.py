"""What scripts/figures and scripts/soak share: building the Release tree, finding its programs,
reading a process's resident memory and the key=value lines that kt4400r-drive prints."""

import os
import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class Failure(Exception):
    """A measurement that could not be taken."""


def install_packages():
    """Installs what the figures and the soak need (FIGURES_PACKAGES), when any is missing."""
    subprocess.run(["bash", "-c", 'source scripts/packages.sh && '
                    'scripts/install-deps "${FIGURES_PACKAGES[@]}"'], cwd=ROOT, check=True)


def build(build_dir, targets, source=None):
    """Configures (Release, KT_BENCHMARKS=ON) and builds `targets` in `build_dir` from `source`
    (default: KT_SOURCE_DIR, else this repository)."""
    source = Path(source or os.environ.get("KT_SOURCE_DIR", ROOT))
    cache = build_dir / "CMakeCache.txt"
    if cache.exists():
        home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache.read_text(), re.M)
        if home and Path(home.group(1)).resolve() != source.resolve():
            cache.unlink()  # configured from another source tree before
    if not cache.exists():
        if "add_subdirectory(bench)" not in (source / "CMakeLists.txt").read_text():
            raise Failure(f"{source}/CMakeLists.txt does not add bench/ "
                          "(if(KT_BENCHMARKS) add_subdirectory(bench))")
        subprocess.run(["cmake", "-S", str(source), "-B", str(build_dir),
                        "-DCMAKE_BUILD_TYPE=Release", "-DKT_BENCHMARKS=ON"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "-j", str(os.cpu_count() or 2),
                    "--target", *targets], check=True, stdout=subprocess.DEVNULL)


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
