# Debian packages, by what needs them. Sourced by ./run and ./test.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-serialport-dev libgl-dev qt6-tools-dev
    qt6-l10n-tools libqcustomplot-dev libsqlite3-dev libpq-dev)
RUNTIME_PACKAGES=(qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql fonts-wqy-zenhei
    fonts-liberation2 libxkbcommon-x11-0 libxcb-cursor0 libqcustomplot2.1-qt6 qt6-translations-l10n)
# scripts/package: dpkg-shlibdeps and dpkg-buildflags, and the file type CPack asks about.
PACKAGING_PACKAGES=(dpkg-dev file)
# The shared record's tests start a PostgreSQL 15 server of their own (postgresql-15's initdb,
# pg_ctl and psql).
TEST_PACKAGES=(mbpoll poppler-utils clang libclang-rt-14-dev "${PACKAGING_PACKAGES[@]}" lintian xvfb
    xdotool postgresql)
# scripts/figures and scripts/soak (on demand, not ./test): the benchmarks, an X server of their
# own, the accessibility bus with a stand-in screen reader, mbpoll and strace; Qt Charts for the
# plot libraries' comparison.
FIGURES_PACKAGES=(libbenchmark-dev xvfb mbpoll dbus-x11 at-spi2-core python3-pyatspi strace
    qt6-charts-dev libqt6opengl6-dev)
# scripts/reply-window (on demand): a stock Modbus RTU server to time replies against.
REPLY_WINDOW_PACKAGES=(python3-pymodbus python3-serial)
