// The files the runner makes: the scratch copy a run works on, and new databases moved into place when complete.
#pragma once

#include <filesystem>
#include <string>

#include "host/Database.h"

namespace nrwhost {

// A copy of a database in the temporary folder, made with an exclusive, unpredictable name
// (nrwhost-<pid>-XXXXXX, created by mkstemp: never an existing file or link) readable by its owner only. It is
// removed when the copy goes out of scope and when SIGINT, SIGTERM, SIGHUP or SIGPIPE end the program; a copy left
// by a process that was killed outright is removed by a later run (RemoveStaleScratchCopies).
class ScratchCopy {
public:
  explicit ScratchCopy(const host::Database& source);
  ~ScratchCopy();
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  const std::string& Path() const noexcept { return path_; }

private:
  std::string path_;
};

// Removes from `folder` the scratch copies (and their journals) of this user whose process no longer runs; links,
// other users' files and copies of running processes are left alone. Nothing it meets stops the run.
void RemoveStaleScratchCopies(const std::filesystem::path& folder);

// A database built under a temporary name beside `target` and moved into place by Commit, so that a failure
// halfway leaves `target` as it was. Without `replace` an existing target (a link included) is refused with
// UsageError, and Commit never overwrites one that appeared meanwhile.
class NewDatabaseFile {
public:
  NewDatabaseFile(std::string target, bool replace);
  ~NewDatabaseFile();  // removes the temporary unless committed
  NewDatabaseFile(const NewDatabaseFile&) = delete;
  NewDatabaseFile& operator=(const NewDatabaseFile&) = delete;
  const std::string& Path() const noexcept { return temporary_; }
  void Commit();  // the database at Path() must be closed

private:
  std::string target_;
  std::string temporary_;
  bool replace_;
  bool committed_ = false;
};

}  // namespace nrwhost
