#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace brontix::test {

// A real brontix-server started on a free loopback port, stopped on scope exit.
class ServerProcess {
 public:
  struct Options {
    std::string db;
    std::vector<std::string> args;                            // after --port 0 --db FILE
    std::vector<std::pair<std::string, std::string>> env;     // added to a clean environment
    bool withStderr = false;                                  // stderr into the same pipe
    std::vector<std::string> wrapper;                         // runs the server: wrapper... server args...
  };

  explicit ServerProcess(Options options);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // False when the process exited before saying where it listens.
  bool Started() const { return port_ > 0; }
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // The most memory the process has held so far, in kB, from /proc; 0 when unknown.
  long PeakKilobytes() const;
  // What the server printed first (its start-up line).
  const std::string& FirstLine() const { return firstLine_; }
  // Sends the signal and waits; the exit code, or 128 + signal when killed.
  int Stop(int signal);
  // Everything the process wrote, once it has stopped.
  const std::string& Output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string firstLine_;
  std::string output_;
};

// A temporary folder, removed with everything in it on scope exit.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A throwaway certificate for 127.0.0.1 (cert.pem, key.pem in the folder), made with openssl.
bool MakeCertificate(const TempDir& dir);

}  // namespace brontix::test
