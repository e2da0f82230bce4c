/*
 * Copies every line a program writes to its console into a stamped log file, while the console
 * still gets every byte. logOutputWhereAsked opens the file that kLogVariable names through
 * RunLog::open, which first renames a log grown past kLogRenewalSize. It then swaps the buffers of
 * out and err for two Tee buffers that forward to the old ones and hand each finished line to the
 * shared RunLog. The destructor ends lines left open and puts the console buffers back.
 */
#include "runlog/run_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_facts.h"
#include "platform/file_replacement.h"
#include "platform/local_time.h"
#include "platform/log_file.h"
#include "platform/process.h"

// A dot counts only after the last separator and not as a name's first character, so
// /srv/quarrion.d/run gives run.old and /home/ann/.zelkor gives .zelkor.old.
std::string olderLogName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  const bool hasExtension =
      dot != std::string::npos && dot > 0 &&
      (slash == std::string::npos || dot > slash + 1);
  if (!hasExtension) return path + ".old";
  return path.substr(0, dot) + ".old" + path.substr(dot);
}

void renewLogIfLarge(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = systemPath(path);
  if (!std::filesystem::is_regular_file(file, error)) return;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // A log of exactly kLogRenewalSize bytes goes on, and one byte more renews it; a size that
  // cannot be read leaves the log alone.
  if (error || size <= kLogRenewalSize) return;
  file_replacement::renameOver(path, olderLogName(path));
}

std::unique_ptr<RunLog> RunLog::open(const std::string& path,
                                     std::string& why, Stamp stamp) {
  renewLogIfLarge(path);
  // Only its owner may read the log; a link another account made in its
  // place is not followed.
  std::FILE* file = openLogFile(path, why);
  if (file == nullptr) return nullptr;
  if (!stamp) stamp = [] { return isoLocalTime(std::time(nullptr)); };
  return std::unique_ptr<RunLog>(new RunLog(file, std::move(stamp)));
}

RunLog::~RunLog() { std::fclose(file_); }

void RunLog::writeLine(const std::string& text) {
  const std::string line = stamp_() + " " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

// log_ is declared before the tees, so it exists when they take *log_ and is destroyed after them.
LoggedOutput::LoggedOutput(std::ostream& out, std::ostream& err,
                           std::unique_ptr<RunLog> log)
    : log_(std::move(log)),
      out_(out),
      err_(err),
      outTee_(out.rdbuf(), *log_),
      errTee_(err.rdbuf(), *log_) {
  out_.rdbuf(&outTee_);
  err_.rdbuf(&errTee_);
}

// Unfinished lines are written before the console buffers return, output's before error's.
LoggedOutput::~LoggedOutput() {
  out_.flush();
  err_.flush();
  outTee_.finish();
  errTee_.finish();
  out_.rdbuf(outTee_.console());
  err_.rdbuf(errTee_.console());
}

int LoggedOutput::Tee::overflow(int c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LoggedOutput::Tee::xsputn(const char* text,
                                          std::streamsize n) {
  // The console gets all n bytes whatever the log does, and its count is what the stream sees.
  const std::streamsize put = console_->sputn(text, n);
  for (std::streamsize i = 0; i < n; ++i) {
    if (text[i] == '\n') {
      log_->writeLine(line_);
      line_.clear();
    } else if (text[i] != '\r') {
      line_ += text[i];
    }
  }
  return put;
}

// A flush ends no line: standard error flushes after every piece written
// to it, so that a line of three pieces would be three lines in the log.
int LoggedOutput::Tee::sync() { return console_->pubsync(); }

void LoggedOutput::Tee::finish() {
  if (line_.empty()) return;
  log_->writeLine(line_);
  line_.clear();
}

std::unique_ptr<LoggedOutput> logOutputWhereAsked(std::ostream& out,
                                                  std::ostream& err) {
  std::string path;
  if (!environmentVariable(kLogVariable, path)) return nullptr;
  std::string why;
  std::unique_ptr<RunLog> log = RunLog::open(path, why);
  if (!log) {
    err << "Warning: Cannot write the log " << shownPath(path) << ": " << why
        << "; this run's lines are not kept there.\n";
    return nullptr;
  }
  return std::make_unique<LoggedOutput>(out, err, std::move(log));
}
