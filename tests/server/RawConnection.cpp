#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace brontix::test {

RawConnection::RawConnection(int port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  if (!from.empty()) {
    // The port is picked at connect, as for any client: one taken at bind would keep a server
    // elsewhere in the suite from listening on it.
    int one = 1;
    setsockopt(fd_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  int yes = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return, where SIGPIPE would by default end the whole test program.
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

RawConnection::Response RawConnection::Read() {
  Response r;
  auto fill = [&] {
    char buf[16384];
    // Generous: a server that never answers fails the test instead of hanging it.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return false;
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<size_t>(n));
    return true;
  };
  size_t end;
  while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return r;
  r.headers = pending_.substr(0, end);
  size_t length = 0;
  // Starting from the first newline skips the status line. The last header has no newline after
  // it, so the inner find gives npos and substr simply runs to the end.
  for (size_t at = 0; (at = r.headers.find('\n', at)) != std::string::npos; ++at) {
    std::string line = r.headers.substr(at + 1, r.headers.find('\n', at + 1) - at - 1);
    for (auto& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The prefix is 15 characters long; strtoul skips the blank after it and stops at the carriage
    // return.
    if (line.rfind("content-length:", 0) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
  }
  while (pending_.size() < end + 4 + length)
    if (!fill()) return r;
  r.body = pending_.substr(end + 4, length);
  // The code follows the nine characters of "HTTP/1.1 ". It is set only once the body is complete,
  // so a cut-off response keeps status 0.
  r.status = std::atoi(r.headers.c_str() + 9);
  pending_.erase(0, end + 4 + length);
  return r;
}

// Peeking leaves the byte in the socket for Read. A result of 0 means the peer closed, while
// EAGAIN means the connection is open but quiet.
bool RawConnection::StillOpen() {
  char c;
  const ssize_t n = recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

int FreeLoopbackPort() {
  // Below the kernel's range for ports picked at random (32768 and up), so no server started
  // with port 0 and no client connection can take it before the caller listens on it.
  std::random_device seed;
  const int first = static_cast<int>(seed() % 12000);
  for (int i = 0; i < 12000; ++i) {
    const int port = 20000 + (first + i * 7919) % 12000;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (free) return port;
  }
  return 0;
}

std::string LoopbackAddress(int n) {
  return "127.1." + std::to_string((n / 250) % 250) + "." + std::to_string(n % 250 + 1);
}

void RaiseDescriptorLimit() {
  rlimit l{};
  if (getrlimit(RLIMIT_NOFILE, &l) == 0) {
    // A process may raise its soft limit up to the hard one without privileges.
    l.rlim_cur = l.rlim_max;
    setrlimit(RLIMIT_NOFILE, &l);
  }
}

}  // namespace brontix::test
