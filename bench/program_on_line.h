#pragma once

#include "recording_sink.h"

#include "ui/program.h"

#include <memory>
#include <string>

namespace kt::bench {

// The real program with COM1 on a raw pseudo-terminal at 9600 baud, whose master side the
// benchmark plays as the instrument (non-blocking). Messages are recorded instead of shown.
class ProgramOnLine {
public:
    ProgramOnLine();
    ~ProgramOnLine();
    ProgramOnLine(const ProgramOnLine&) = delete;
    ProgramOnLine& operator=(const ProgramOnLine&) = delete;

    // Empty once the line is up and the program has opened it; program() exists only then.
    const std::string& error() const { return error_; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    kt::Program& program() const { return *program_; }

    RecordingSink messages;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string error_;
    std::unique_ptr<kt::Program> program_;
};

} // namespace kt::bench
