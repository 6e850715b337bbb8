# Sourced by ./run and scripts/check-package: the wait for kt4400r-sim's link.

# wait_for_link LINK PID [SECONDS]: returns 0 once LINK exists; 1, with a message on stderr, when
# the process PID has ended first or SECONDS (default 5) have passed.
wait_for_link() {
    local link=$1 pid=$2 tenths=$((${3:-5} * 10))
    while [ ! -e "$link" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "kt4400r-sim (pid $pid) ended before it linked $link" >&2
            return 1
        fi
        if ((tenths-- <= 0)); then
            echo "kt4400r-sim (pid $pid) did not link $link within ${3:-5} s" >&2
            return 1
        fi
        sleep 0.1
    done
}
