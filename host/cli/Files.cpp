#include "Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>

#include "Usage.h"

namespace fs = std::filesystem;

namespace nrwhost {

namespace {

// What the signal handler removes. A handler may call only async-signal-safe functions, so the names wait ready in
// fixed buffers while a scratch copy exists (one at a time in the runner).
constexpr std::array kCleanupSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// The copy and the files SQLite keeps beside it: a rollback journal, or a write-ahead log and its index.
constexpr std::array<const char*, 4> kCopyFiles = {"", "-journal", "-wal", "-shm"};
char g_copyFiles[kCopyFiles.size()][PATH_MAX];
volatile std::sig_atomic_t g_copyArmed = 0;
std::array<struct sigaction, kCleanupSignals.size()> g_previousActions;

extern "C" void RemoveCopyAndDie(int signal) {
  if (g_copyArmed != 0) {
    for (const char* file : g_copyFiles) ::unlink(file);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void ArmSignals(const std::string& path) {
  if (path.size() + std::strlen("-journal") >= PATH_MAX) return;  // none in practice; the stale clean-up remains
  for (std::size_t i = 0; i < kCopyFiles.size(); ++i) {
    const std::string file = path + kCopyFiles[i];
    std::memcpy(g_copyFiles[i], file.c_str(), file.size() + 1);
  }
  struct sigaction action {};
  action.sa_handler = RemoveCopyAndDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCleanupSignals.size(); ++i)
    ::sigaction(kCleanupSignals[i], &action, &g_previousActions[i]);
  g_copyArmed = 1;
}

void DisarmSignals() {
  if (g_copyArmed == 0) return;
  g_copyArmed = 0;
  for (std::size_t i = 0; i < kCleanupSignals.size(); ++i)
    ::sigaction(kCleanupSignals[i], &g_previousActions[i], nullptr);
}

void RemoveWithJournal(const std::string& path) {
  for (const char* suffix : kCopyFiles) ::unlink((path + suffix).c_str());
}

std::string ExistsMessage(const std::string& target) {
  return fmt::format("o arquivo {} já existe; use --force para substituí-lo", target);
}

}  // namespace

ScratchCopy::ScratchCopy(const host::Database& source) {
  const fs::path folder = fs::temp_directory_path();
  RemoveStaleScratchCopies(folder);
  std::string name = (folder / fmt::format("nrwhost-{}-XXXXXX", ::getpid())).string();
  const int fd = ::mkstemp(name.data());  // O_CREAT | O_EXCL, mode 0600
  if (fd < 0) {
    throw host::rtl::Exception(
        fmt::format("Não foi possível criar a cópia de trabalho em {}: {}.", folder.string(), std::strerror(errno)));
  }
  ::close(fd);
  path_ = std::move(name);
  ArmSignals(path_);
  try {
    source.CopyTo(path_);
  } catch (...) {
    DisarmSignals();
    RemoveWithJournal(path_);
    throw;
  }
}

ScratchCopy::~ScratchCopy() {
  DisarmSignals();
  RemoveWithJournal(path_);
}

void RemoveStaleScratchCopies(const fs::path& folder) {
  static const std::regex kCopy("nrwhost-([0-9]{1,9})-[A-Za-z0-9]{6}(-journal|-wal|-shm)?");
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, kCopy)) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) continue;
    const auto pid = static_cast<pid_t>(std::stol(match[1].str()));
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours
    ::unlink(it->path().c_str());
  }
}

NewDatabaseFile::NewDatabaseFile(std::string target, bool replace) : target_(std::move(target)), replace_(replace) {
  std::error_code error;
  const auto status = fs::symlink_status(target_, error);
  if (fs::is_directory(status)) throw host::rtl::Exception(fmt::format("{} é uma pasta, não um arquivo.", target_));
  if (!replace_ && fs::exists(status)) throw UsageError(ExistsMessage(target_));
  std::string name = target_ + ".XXXXXX";  // beside the target: the move into place is a rename
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    throw host::rtl::Exception(fmt::format("Não foi possível criar o arquivo {}: {}.", target_, std::strerror(errno)));
  }
  const mode_t mask = ::umask(0);  // a database is created as any other file of the user, not private as mkstemp's
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  temporary_ = std::move(name);
}

NewDatabaseFile::~NewDatabaseFile() {
  if (!committed_) RemoveWithJournal(temporary_);
}

void NewDatabaseFile::Commit() {
  int rc = 0;
  if (replace_) {
    rc = ::rename(temporary_.c_str(), target_.c_str());
  } else {
    rc = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {  // a file system without it: a hard link fails as well on an existing name
      rc = ::link(temporary_.c_str(), target_.c_str());
      if (rc == 0) ::unlink(temporary_.c_str());
    }
  }
  if (rc != 0) {
    if (errno == EEXIST) throw UsageError(ExistsMessage(target_));
    throw host::rtl::Exception(fmt::format("Não foi possível gravar o arquivo {}: {}.", target_, std::strerror(errno)));
  }
  committed_ = true;
}

}  // namespace nrwhost
