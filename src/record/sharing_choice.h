#pragma once

// Which server a bench shares its record with, and under which name: as entered in the record
// tab and remembered in the tool's settings (never a password: libpq's ~/.pgpass or a service
// file holds those), or given for one run on the command line.

#include <QString>

namespace kt::record {

struct SharingChoice {
    QString uri; // a libpq URI; empty: the record is the bench's alone
    QString benchName;
};

SharingChoice rememberedSharing();
void rememberSharing(const SharingChoice& choice);

} // namespace kt::record
