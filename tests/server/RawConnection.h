#pragma once

#include <string>

namespace brontix::test {

// A bare TCP connection to the server for what an HTTP client library will not
// do: half a header, a body a byte at a time, pipelined requests.
class RawConnection {
 public:
  struct Response {
    int status = 0;  // 0 when the connection closed first
    std::string headers;
    std::string body;
  };

  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // Reads one whole response (Content-Length bodies), keeping what follows it.
  Response Read();
  // True while the server has neither closed nor reset the connection.
  bool StillOpen();

 private:
  int fd_ = -1;
  std::string pending_;
};

// A loopback port that nothing listened on a moment ago.
int FreeLoopbackPort();

// Raises this process's descriptor limit as far as it goes, for tests holding thousands of sockets.
void RaiseDescriptorLimit();

}  // namespace brontix::test
