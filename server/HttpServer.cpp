/*
 * Accepts plain or TLS connections, reads HTTP requests and runs their handlers on two worker
 * pools. A Session goes round from ReadHeader through ReadBody and Dispatch to Write, and a worker
 * posts its reply back to the connection's strand. The route tables and the TLS context are read
 * without a lock, so they must be set before Run. Listen opens the port and queues the first
 * accept, Run drives the loop, and Stop ends it.
 */
#include "server/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace brontix::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Route {
  HttpServer::Work work;
  HttpServer::Handler handler;
};

}  // namespace

struct HttpServer::Impl {
  explicit Impl(Options o)
      : options(o),
        readers(static_cast<std::size_t>(o.readThreads)),
        writers(static_cast<std::size_t>(o.writeThreads)) {}

  void Accept();
  // An exact path wins, then the prefixes in the order they were added, then the fallback for GET.
  // The result points into these containers and a worker uses it later, so they must not change
  // while requests are served.
  const Route* Find(const std::string& method, const std::string& path) const {
    auto it = routes.find({method, path});
    if (it != routes.end()) return &it->second;
    // The prefix "/a" takes "/a" and "/a/b" but not "/ab", because the next character must be a
    // slash.
    for (const auto& [key, route] : prefixes)
      if (key.first == method && path.rfind(key.second, 0) == 0 &&
          (path.size() == key.second.size() || path[key.second.size()] == '/'))
        return &route;
    if (method == "GET" && fallbackGet) return &*fallbackGet;
    return nullptr;
  }

  Options options;
  std::map<std::pair<std::string, std::string>, Route> routes;
  std::vector<std::pair<std::pair<std::string, std::string>, Route>> prefixes;
  std::optional<Route> fallbackGet;
  // Live sessions, checked against maxConnections in Accept. Atomic because sessions start and end
  // on different threads.
  std::atomic<std::size_t> connections{0};
  // Everything above outlives the loop and the workers, which are torn down first.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer acceptRetry{io};
  asio::thread_pool readers;
  asio::thread_pool writers;
  std::unique_ptr<asio::ssl::context> tls;  // set: every connection is HTTPS
};

namespace {

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One connection: read a whole request, hand it to a worker, write the reply, repeat.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  template <class... Args>
  Session(HttpServer::Impl& server, Args&&... args) : server_(server), stream_(std::forward<Args>(args)...) {
    ++server_.connections;
  }
  // Every pending callback holds a shared_ptr to its session. When an error path returns without
  // starting another operation, the last one goes, and the socket closes with it.
  ~Session() { --server_.connections; }

  void Start() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      // The deadline covers the handshake too, so a client that connects and says nothing is
      // dropped.
      Lowest().expires_after(server_.options.readTimeout);
      stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) self->ReadHeader();
      });
    } else {
      ReadHeader();
    }
  }

 private:
  using std::enable_shared_from_this<Session<Stream>>::shared_from_this;
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

  // A parser takes one message only, so each request gets a new one. buffer_ is kept, since it may
  // already hold the start of the next request.
  void ReadHeader() {
    head_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.options.maxHeader));
    parser_->body_limit(server_.options.maxBody);
    Lowest().expires_after(server_.options.readTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    // A Content-Length above the limit is reported with the header, so the client gets its answer
    // before the body is read.
    if (ec == http::error::body_limit) return TooLarge();
    if (ec) return;  // timed out, closed or not HTTP: the connection just goes
    Lowest().expires_after(server_.options.readTimeout);
    const auto& h = parser_->get();
    // Such a client holds its body back until it sees the interim reply. When the parser is
    // already done there is no body to ask for.
    if (!parser_->is_done() && beast::iequals(h[http::field::expect], "100-continue")) {
      // Static, because the write goes on after this function returns; the length leaves out the
      // closing zero byte.
      static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue, sizeof kContinue - 1),
                        [self = shared_from_this()](beast::error_code e, std::size_t) {
                          if (!e) self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec == http::error::body_limit) return self->TooLarge();
      if (!ec) self->Dispatch();
    });
  }

  // The rest of the body may still be on its way and would be taken for the next request, so the
  // connection ends after this reply.
  void TooLarge() {
    keepAlive_ = false;
    version_ = parser_->get().version();
    HttpResponse r;
    r.status = 400;
    r.SetContent("request body too large", "text/plain");
    Write(std::move(r));
  }

  void Dispatch() {
    auto msg = parser_->release();
    keepAlive_ = msg.keep_alive();
    version_ = msg.version();
    auto req = std::make_shared<HttpRequest>();
    req->method = std::string(msg.method_string());
    const std::string target(msg.target());
    const auto q = target.find('?');
    // Without a '?' q is npos and substr takes the whole target. The path is not decoded:
    // "/a%20b?x=1" gives the path "/a%20b" and the field x = "1".
    req->path = target.substr(0, q);
    if (q != std::string::npos) req->AddParams(target.substr(q + 1));
    // Header compares names exactly, so they are lowered once here.
    for (const auto& f : msg) req->headers.emplace_back(Lower(std::string(f.name_string())), std::string(f.value()));
    req->body = std::move(msg.body());
    beast::error_code ec;
    const auto peer = Lowest().socket().remote_endpoint(ec);
    if (!ec) req->remoteAddress = peer.address().to_string();
    // Behind nginx every child comes from its address; it names the real one. Anyone else's claim is ignored.
    const auto& proxies = server_.options.trustedProxies;
    // The peer is compared as text, so an entry in trustedProxies must be spelled as to_string
    // prints the address.
    if (const std::string real = req->Header("x-real-ip");
        !real.empty() && std::find(proxies.begin(), proxies.end(), req->remoteAddress) != proxies.end())
      req->remoteAddress = real;
    // Only the start is compared, so a type followed by "; charset=utf-8" still counts as a form.
    if (Lower(req->Header("content-type")).rfind("application/x-www-form-urlencoded", 0) == 0)
      req->AddParams(req->body);

    // HEAD is GET without the body, as clients and checkers expect.
    head_ = req->method == "HEAD";
    // Only the lookup uses GET; the handler still sees HEAD in req->method.
    const Route* route = server_.Find(head_ ? "GET" : req->method, req->path);
    if (!route) {
      HttpResponse r;
      r.status = 404;
      r.SetContent("not found", "text/plain");
      return Write(std::move(r));
    }
    auto& pool = route->work == HttpServer::Work::Write ? server_.writers : server_.readers;
    // No further read is started until this reply is written, which keeps replies in order on a
    // connection. The captured pointers keep the session and the request alive meanwhile.
    asio::post(pool, [self = shared_from_this(), req, route] {
      HttpResponse r;
      try {
        route->handler(*req, r);
      } catch (const std::exception& e) {
        std::cerr << "brontix-server: " << req->path << " failed: " << e.what() << std::endl;
        // Drops whatever the handler had filled in before it threw, so no half-made reply goes
        // out.
        r = HttpResponse{};
        r.status = 500;
        r.SetContent("server fault", "text/plain");
      }
      // The stream may not be used from two threads at once, so the write starts on its own strand
      // and not on the worker.
      asio::post(self->stream_.get_executor(), [self, r = std::move(r)]() mutable { self->Write(std::move(r)); });
    });
  }

  void Write(HttpResponse r) {
    // async_write only refers to the message, so the callback below shares ownership of it until
    // the write is over.
    auto msg = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), version_);
    msg->set(http::field::content_type, r.contentType);
    // set replaces a field of the same name: a handler's own Content-Type overrides the one above,
    // and of two equal names the last is sent.
    for (const auto& [k, v] : r.headers) msg->set(k, v);
    msg->keep_alive(keepAlive_);
    if (head_) {
      // Tells the length a GET would have had, while the body itself stays empty.
      msg->content_length(r.body.size());
    } else {
      msg->body() = std::move(r.body);
      // Works out Content-Length from the body, so it must come after the body is in place.
      msg->prepare_payload();
    }
    Lowest().expires_after(server_.options.writeTimeout);
    http::async_write(stream_, *msg, [self = shared_from_this(), msg](beast::error_code ec, std::size_t) {
      if (ec) return;
      // Ends the sending side once the reply is out; no new operation is started, so the session
      // then goes away.
      if (!msg->keep_alive()) {
        beast::error_code ignored;
        self->Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        return;
      }
      self->ReadHeader();
    });
  }

  HttpServer::Impl& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool keepAlive_ = true;
  bool head_ = false;
  unsigned version_ = 11;
};

}  // namespace

void HttpServer::Impl::Accept() {
  // Each socket gets a strand of its own, so its callbacks never run at the same time although
  // several threads run the loop.
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors: wait for some to close rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(20));
      acceptRetry.async_wait([this](beast::error_code e) {
        if (!e) Accept();
      });
      return;
    }
    // At the limit no session takes the socket, so it closes when this callback returns, and
    // accepting goes on.
    if (connections < options.maxConnections) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      if (tls)
        std::make_shared<Session<TlsStream>>(*this, std::move(socket), *tls)->Start();
      else
        std::make_shared<Session<PlainStream>>(*this, std::move(socket))->Start();
    }
    Accept();
  });
}

HttpServer::HttpServer(Options options) : impl_(std::make_unique<Impl>(options)) {}

// The joins wait for handlers still running, which use the routes in impl_. Run must have returned
// before this.
HttpServer::~HttpServer() {
  Stop();
  impl_->readers.join();
  impl_->writers.join();
}

void HttpServer::Post(const std::string& path, Work work, Handler handler) {
  // Registering the same path again replaces the earlier route.
  impl_->routes[{"POST", path}] = Route{work, std::move(handler)};
}

void HttpServer::Get(const std::string& path, Work work, Handler handler) {
  impl_->routes[{"GET", path}] = Route{work, std::move(handler)};
}

void HttpServer::Prefix(const std::string& method, const std::string& prefix, Work work, Handler handler) {
  impl_->prefixes.push_back({{method, prefix}, Route{work, std::move(handler)}});
}

// The context is stored only after both files have loaded, so a failure leaves the earlier setting
// in place.
bool HttpServer::UseTls(const std::string& certFile, const std::string& keyFile) {
  try {
    auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    ctx->use_certificate_chain_file(certFile);
    ctx->use_private_key_file(keyFile, asio::ssl::context::pem);
    impl_->tls = std::move(ctx);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void HttpServer::SetFallbackGet(Handler handler) { impl_->fallbackGet = Route{Work::Read, std::move(handler)}; }

// Each step runs only if the one before succeeded, so ec holds the first failure when it is tested
// at the end.
int HttpServer::Listen(const std::string& address, int port) {
  beast::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) return 0;
  const tcp::endpoint at(ip, static_cast<unsigned short>(port));
  auto& a = impl_->acceptor;
  a.open(at.protocol(), ec);
  if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(at, ec);
  // A class of children saving at once needs a real queue of pending connects.
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return 0;
  impl_->Accept();
  // Asks the socket, since with port 0 the system made the choice.
  return a.local_endpoint().port();
}

void HttpServer::Run() {
  std::vector<std::thread> more;
  // Counts from 1 because the calling thread is a loop thread too: ioThreads = 2 starts one more.
  for (int i = 1; i < impl_->options.ioThreads; ++i) more.emplace_back([this] { impl_->io.run(); });
  impl_->io.run();
  for (auto& t : more) t.join();
  // Requests already with a worker finish; their replies go nowhere.
  impl_->readers.stop();
  impl_->writers.stop();
}

// The loop stays stopped, as nothing here restarts it, so Run cannot serve a second time.
void HttpServer::Stop() { impl_->io.stop(); }

}  // namespace brontix::server
