# Debian packages, by what needs them. Sourced by ./run and ./test.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-serialport-dev libgl-dev)
RUNTIME_PACKAGES=(qt6-qpa-plugins fonts-wqy-zenhei fonts-liberation2 libxkbcommon-x11-0
    libxcb-cursor0)
TEST_PACKAGES=(mbpoll clang libclang-rt-14-dev)
