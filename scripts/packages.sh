# Debian packages, by what needs them. Sourced by ./run and ./test.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-serialport-dev libgl-dev)
RUNTIME_PACKAGES=(qt6-qpa-plugins libqt6sql6-sqlite fonts-wqy-zenhei fonts-liberation2 libxkbcommon-x11-0
    libxcb-cursor0)
# scripts/package: dpkg-shlibdeps and dpkg-buildflags, and the file type CPack asks about.
PACKAGING_PACKAGES=(dpkg-dev file)
TEST_PACKAGES=(mbpoll poppler-utils clang libclang-rt-14-dev "${PACKAGING_PACKAGES[@]}" lintian)
# scripts/figures and scripts/soak (on demand, not ./test): the benchmarks, an X server of their
# own, the accessibility bus with a stand-in screen reader, mbpoll and strace.
FIGURES_PACKAGES=(libbenchmark-dev xvfb mbpoll dbus-x11 at-spi2-core python3-pyatspi strace)
