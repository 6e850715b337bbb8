#pragma once

namespace kt {

// The kinds of event the serial control raises, by the numbers CommEvent reports.
enum CommEventKind : int {
    kEvReceive = 2, // data received: the receive threshold is reached
    kEvCts = 3,     // clear-to-send changed
    kEvDsr = 4,     // data-set-ready changed
    // Carrier detect changed; also raised once when the line goes away (adapter unplugged, far
    // side of a pseudo-terminal closed), after which the port is closed.
    kEvCarrierLost = 5,
    kEvRing = 6,           // ring indicator
    kEventBreak = 1001,    // a break was received
    kEventFrame = 1004,    // framing error
    kEventOverrun = 1006,  // the driver's receive register overran
    kEventRxOver = 1008,   // the driver's receive buffer overflowed
    kEventRxParity = 1009, // parity error
};

} // namespace kt
