// The log of every run: where the environment variable ZELKOR_LOG names a
// file (the publish scripts name one), each line a program writes to its
// console is also appended to that file, after the date and time it was
// written, so that a run nobody watched (a scheduled task, cron) can be read
// the morning after. The console gets the same bytes as without a log.
#ifndef ZELKOR_RUNLOG_RUN_LOG_H_
#define ZELKOR_RUNLOG_RUN_LOG_H_

#include <cstdint>
#include <fstream>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

constexpr char kLogVariable[] = "ZELKOR_LOG";

// A log that has grown past this is started afresh, the old one kept under
// its older name: the two together hold the last weeks of runs of a
// quarter-hourly task, and never more than twice this.
constexpr std::uintmax_t kLogRenewalSize = 2 * 1024 * 1024;

// The name a log's older half is kept under: publish-webmap.log gives
// publish-webmap.old.log (still a .log, which Windows opens in Notepad); a
// name with no extension gets ".old".
std::string olderLogName(const std::string& path);

// Where the log at path has grown past kLogRenewalSize, renames it to its
// older name (over the one there) so that the next line starts a new file.
// A log that another run holds open on Windows cannot be renamed: it is
// left to the next run.
void renewLogIfLarge(const std::string& path);

// One log file, opened to append; each line is written whole and at once,
// so that the lines of two programs writing it stay whole.
class RunLog {
 public:
  using Stamp = std::function<std::string()>;

  // The log at path (renewed first where it has grown too large); null with
  // why filled in where it cannot be opened. stamp gives each line's date
  // and time (by default now, in local time with its offset).
  static std::unique_ptr<RunLog> open(const std::string& path,
                                      std::string& why, Stamp stamp = {});

  // text, which holds no line end, as one stamped line.
  void writeLine(const std::string& text);

  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

 private:
  RunLog(std::FILE* file, Stamp stamp)
      : file_(file), stamp_(std::move(stamp)) {}
  std::FILE* file_;
  Stamp stamp_;
};

// While it lives, every line written to out or to err also goes to log,
// whole once its end is written. A line the program leaves unfinished on
// the console (a prompt to press a key) is ended in the log when the
// program ends, so that the next line in the log does not stick to it.
class LoggedOutput {
 public:
  LoggedOutput(std::ostream& out, std::ostream& err,
               std::unique_ptr<RunLog> log);
  ~LoggedOutput();
  LoggedOutput(const LoggedOutput&) = delete;
  LoggedOutput& operator=(const LoggedOutput&) = delete;

 private:
  class Tee : public std::streambuf {
   public:
    Tee(std::streambuf* console, RunLog& log) : console_(console), log_(&log) {}
    std::streambuf* console() const { return console_; }
    // Writes a line left unfinished.
    void finish();

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* text, std::streamsize n) override;
    int sync() override;

   private:
    std::streambuf* console_;
    RunLog* log_;
    std::string line_;
  };

  std::unique_ptr<RunLog> log_;
  std::ostream& out_;
  std::ostream& err_;
  Tee outTee_;
  Tee errTee_;
};

// The log that ZELKOR_LOG names laid over out and err; null where the
// variable is not set. A log that cannot be opened is said in a warning
// line on err, and the run goes on unlogged.
std::unique_ptr<LoggedOutput> logOutputWhereAsked(std::ostream& out,
                                                  std::ostream& err);

#endif  // ZELKOR_RUNLOG_RUN_LOG_H_
