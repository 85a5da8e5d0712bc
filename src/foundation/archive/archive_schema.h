// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace SQLite {
class Database;
}

namespace nimbrel {

// The archive's layout, version by version, kept in the file's `user_version`. A new version is
// one more step at the end of the list in archive_schema.cpp: a file of an earlier version takes
// the steps it lacks, each in a transaction of its own, so that a kill halfway leaves it at the
// last whole version; a new file takes them all.
inline constexpr int ARCHIVE_SCHEMA_VERSION = 2;

// The version the file is at (0 for a new, empty file).
int archive_version(SQLite::Database& db);

// Brings the file to `version` (the current one unless told), step by step. A file of a later
// version, written by a newer program, is left as it is: the return is false then.
bool migrate_archive(SQLite::Database& db, int version = ARCHIVE_SCHEMA_VERSION);

}  // namespace nimbrel
