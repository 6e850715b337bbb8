#pragma once

// The shared record's tables on the PostgreSQL server, in a schema of their own (`kt4400r`),
// brought to the newest layout one numbered step at a time, as the bench's file is. Each table
// holds the rows of every bench, each row under its bench's UUID and its id in that bench's
// file; a bench only inserts and reads.

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace kt::record {

// One table of the file that is sent to the server: its name, the columns that say which
// rows are sent already (the file's key, in the order of sending), and whether its rows carry
// the bench's name.
struct SharedTable {
    const char* name;
    const char* key;
    bool named;
};

// The tables sent, parents before their children.
const std::vector<SharedTable>& sharedTables();

// Columns the file keeps updating after its row was sent (a visit's counts and the instrument
// it turned out to be, a write's or an address change's confirmation by a later read): each
// state is sent as a row of its own, under the file row's key and a version that grows with
// each change, and the newest version is the row's state. `query` reads the file's states
// under the server table's column names, key first and version second.
struct UpdatedTable {
    const char* name;
    const char* key;
    const char* version;
    const char* query;
    // Sent at most every kProgressMs, as it changes with nearly every read.
    bool throttled;
};
const std::vector<UpdatedTable>& updatedTables();

int serverSchemaVersion();

enum class ServerSchema { Current, Newer, Failed };

// Applies the steps the server lacks (only a role that may create does so; a bench role finds
// the schema current). Newer: the server's schema is newer than this tool knows and is left
// alone.
ServerSchema migrateServer(QSqlDatabase& database, QString* error);

} // namespace kt::record
