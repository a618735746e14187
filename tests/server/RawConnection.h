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

  // From a given local address (one of 127.0.0.0/8), or any.
  explicit RawConnection(int port, const std::string& from = "");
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

// A port that nothing listened on a moment ago, from outside the range the kernel hands out for
// port 0, so that no other server or client of the suite takes it before the caller listens.
int FreeLoopbackPort();

// The n-th of many loopback addresses, each a client of its own to the server.
std::string LoopbackAddress(int n);

// Raises this process's descriptor limit as far as it goes, for tests holding thousands of sockets.
void RaiseDescriptorLimit();

}  // namespace brontix::test
