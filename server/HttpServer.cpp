/*
 * Serves HTTP or HTTPS with an asynchronous loop for the sockets and three thread pools for the
 * handlers. Accept admits a connection and gives it to a Session, which reads a request, finds its
 * Route, runs the handler on the pool the route names and posts the reply back to the connection's
 * own strand to be written. Impl holds what the sessions share: options, routes, connection
 * counts, the loop and the pools. Routes and TLS must be set up before Run, because sessions read
 * them without a lock.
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
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/AddressKey.h"

namespace brontix::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Changes ASCII letters only, whatever the locale. Header names pass through here so that
// "X-Real-IP" is found as "x-real-ip".
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// One Route may serve several workers of its pool at once, so a handler must guard any state it
// keeps between calls.
struct Route {
  HttpServer::Work work;
  HttpServer::Handler handler;
  std::string name;  // the path or prefix it was installed for, as the metrics name it
};

// Only ECDHE key exchange with AEAD ciphers on TLS 1.2 (forward secrecy, no CBC); TLS 1.3's
// suites are all of that kind already.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

}  // namespace

// The order of the members matters: they are destroyed from the last to the first, and sessions
// still held by the loop touch the counts above it as they go.
struct HttpServer::Impl {
  // The slow pool gets at least one thread even when the option is 0, since work posted to a pool
  // without threads would never run.
  explicit Impl(Options o)
      : options(o),
        readers(static_cast<std::size_t>(o.readThreads)),
        writers(static_cast<std::size_t>(o.writeThreads)),
        slow(static_cast<std::size_t>(std::max(1, o.slowThreads))) {
    for (const auto& p : options.trustedProxies) proxies.push_back(AddressKey::Plain(p));
  }

  // The peer must already be in the form AddressKey::Plain gives, as the list is; the comparison
  // is plain text.
  bool Trusted(const std::string& peer) const {
    return std::find(proxies.begin(), proxies.end(), peer) != proxies.end();
  }
  // False when the address already holds its share of connections; else it holds one more.
  bool Open(const std::string& key) {
    std::lock_guard lock(perAddressMutex);
    auto& n = perAddress[key];
    // With a limit of 2, the third connection finds n at 2 and is turned away with the count
    // unchanged, so Closed must not be called for it.
    if (n >= options.maxConnectionsPerAddress) return false;
    ++n;
    return true;
  }
  void Closed(const std::string& key) {
    std::lock_guard lock(perAddressMutex);
    auto it = perAddress.find(key);
    // Dropping the entry at zero keeps the map from growing with addresses that have no connection
    // left.
    if (it != perAddress.end() && --it->second == 0) perAddress.erase(it);
  }

  void Accept();
  // An exact path wins over a prefix, and a prefix over the fallback. A prefix ends at a path
  // boundary: "/a" matches "/a" and "/a/b" but not "/ab". The pointer leads into the containers
  // here, and a worker uses it later, so no route may be added or replaced while requests run.
  const Route* Find(const std::string& method, const std::string& path) const {
    auto it = routes.find({method, path});
    if (it != routes.end()) return &it->second;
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
  std::atomic<std::size_t> connections{0};
  std::vector<std::string> proxies;  // as AddressKey::Plain has them, so a v4-mapped peer matches
  std::mutex perAddressMutex;
  std::unordered_map<std::string, std::size_t> perAddress;
  // Everything above outlives the loop and the workers, which are torn down first.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer acceptRetry{io};
  asio::thread_pool readers;
  asio::thread_pool writers;
  asio::thread_pool slow;
  std::unique_ptr<asio::ssl::context> tls;  // set: every connection is HTTPS
};

namespace {

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One connection: read a whole request, hand it to a worker, write the reply, repeat.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  // The address key is one the server already counts this connection under ("" for none).
  template <class... Args>
  Session(HttpServer::Impl& server, std::string addressKey, Args&&... args)
      : server_(server), addressKey_(std::move(addressKey)), stream_(std::forward<Args>(args)...) {
    ++server_.connections;
  }
  // Runs when no pending operation or worker holds the session any more, which also closes the
  // socket. The address share taken by Open before the session was made is given back here.
  ~Session() {
    --server_.connections;
    if (!addressKey_.empty()) server_.Closed(addressKey_);
  }

  void Start() {
    // The handshake has a deadline of its own. If it fails, no further operation is started and
    // the session ends.
    if constexpr (std::is_same_v<Stream, TlsStream>) {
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

  // Starts one round of the loop. The deadline also covers the idle wait for the next request on a
  // kept connection.
  void ReadHeader() {
    head_ = false;
    // A parser serves one message, so each request gets a new one. buffer_ stays, since it may
    // already hold the first bytes of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.options.maxHeader));
    parser_->body_limit(server_.options.maxBody);
    Lowest().expires_after(server_.options.readTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    // A declared length over the limit shows up with the header, so the refusal goes out before
    // the client is told to send the body.
    if (ec == http::error::body_limit) return TooLarge();
    if (ec) return;  // timed out, closed or not HTTP: the connection just goes
    // The body gets a full readTimeout, not what the header left over.
    Lowest().expires_after(server_.options.readTimeout);
    const auto& h = parser_->get();
    // A client that sent this header may hold its body back until it gets the interim reply. With
    // no body to come, is_done is already true and nothing is sent.
    if (!parser_->is_done() && beast::iequals(h[http::field::expect], "100-continue")) {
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

  // The rest of the body is still unread on the connection and would be taken for the next
  // request, so the connection cannot be kept.
  void TooLarge() {
    keepAlive_ = false;
    version_ = parser_->get().version();
    HttpResponse r;
    r.status = 400;
    r.SetContent("request body too large", "text/plain");
    Write(std::move(r));
  }

  // Builds the HttpRequest that the handler sees, then finds the route and queues the work. No new
  // read starts until the reply is written, so a connection has one request in progress at a time.
  void Dispatch() {
    auto msg = parser_->release();
    keepAlive_ = msg.keep_alive();
    version_ = msg.version();
    auto req = std::make_shared<HttpRequest>();
    req->method = std::string(msg.method_string());
    const std::string target(msg.target());
    const auto q = target.find('?');
    req->path = target.substr(0, q);
    const bool post = req->method == "POST";
    // For "/a?x=1" the path is "/a", and x becomes a field unless the method is POST; a POST's
    // query is dropped.
    if (q != std::string::npos && !post) req->AddParams(target.substr(q + 1));
    for (const auto& f : msg) req->headers.emplace_back(Lower(std::string(f.name_string())), std::string(f.value()));
    req->body = std::move(msg.body());
    beast::error_code ec;
    // If the peer has already gone, remoteAddress stays empty.
    const auto peer = Lowest().socket().remote_endpoint(ec);
    if (!ec) req->remoteAddress = AddressKey::Plain(peer.address().to_string());
    req->secure = static_cast<bool>(server_.tls);
    // Behind nginx every child comes from its address; it names the real one. Anyone else's claim is ignored.
    if (server_.Trusted(req->remoteAddress)) {
      // Replaces the address for the handlers only; the connection share was settled in Accept
      // from the socket's own peer.
      if (const std::string real = req->Header("x-real-ip"); !real.empty()) req->remoteAddress = AddressKey::Plain(real);
      if (Lower(req->Header("x-forwarded-proto")) == "https") req->secure = true;
    }
    if (post && Lower(req->Header("content-type")).rfind("application/x-www-form-urlencoded", 0) == 0)
      req->AddParams(req->body);

    // HEAD is GET without the body, as clients and checkers expect.
    head_ = req->method == "HEAD";
    // A HEAD request is looked up as GET and runs the same handler; head_ makes Write leave the
    // body out.
    const Route* route = server_.Find(head_ ? "GET" : req->method, req->path);
    if (!route) {
      HttpResponse r;
      r.status = 404;
      r.SetContent("not found", "text/plain");
      if (server_.options.observe) server_.options.observe("", 404, 0.0);
      return Write(std::move(r));
    }
    auto& pool = route->work == HttpServer::Work::Write  ? server_.writers
                 : route->work == HttpServer::Work::Slow ? server_.slow
                                                         : server_.readers;
    // The lambda holds the session and the request, so both outlive the wait in the queue even if
    // the client leaves.
    asio::post(pool, [self = shared_from_this(), req, route] {
      HttpResponse r;
      try {
        route->handler(*req, r);
      } catch (const std::exception& e) {
        std::cerr << "brontix-server: " << req->path << " failed: " << e.what() << std::endl;
        // Throws away whatever the handler had filled in before it failed, so that no half-made
        // headers or body go out.
        r = HttpResponse{};
        r.status = 500;
        r.SetContent("server fault", "text/plain");
      }
      // The time runs from when the request was completely read, so it includes the wait for a
      // worker but not the upload.
      if (const auto& observe = self->server_.options.observe)
        observe(route->name, r.status,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - req->received).count());
      // The stream belongs to its strand and must not be touched from a worker thread, so the
      // reply is moved back there.
      asio::post(self->stream_.get_executor(), [self, r = std::move(r)]() mutable { self->Write(std::move(r)); });
    });
  }

  void Write(HttpResponse r) {
    // The write refers to the message until it completes, so the handler below shares ownership of
    // it.
    auto msg = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), version_);
    msg->set(http::field::content_type, r.contentType);
    // set replaces a field of the same name, so a content type among the headers overrides the one
    // above, and of two equal names the last is sent.
    for (const auto& [k, v] : r.headers) msg->set(k, v);
    // A browser that once came over TLS never falls back to plain HTTP here.
    if constexpr (std::is_same_v<Stream, TlsStream>) msg->set(http::field::strict_transport_security, "max-age=31536000");
    msg->keep_alive(keepAlive_);
    // The length is what a GET would have sent, while the body stays empty.
    if (head_) {
      msg->content_length(r.body.size());
    } else {
      msg->body() = std::move(r.body);
      msg->prepare_payload();
    }
    // Sets a new deadline, since waiting and handling may have used up the one set for reading.
    Lowest().expires_after(server_.options.writeTimeout);
    http::async_write(stream_, *msg, [self = shared_from_this(), msg](beast::error_code ec, std::size_t) {
      if (ec) return;
      // Closing the sending side tells the client that the reply is complete. With no new read,
      // the session then ends.
      if (!msg->keep_alive()) {
        beast::error_code ignored;
        self->Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        return;
      }
      self->ReadHeader();
    });
  }

  HttpServer::Impl& server_;
  const std::string addressKey_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool keepAlive_ = true;
  bool head_ = false;
  unsigned version_ = 11;
};

}  // namespace

// Keeps one accept pending at a time: every way out of the handler starts the next or sets the
// retry timer, except an aborted accept. The limit checks of two new connections therefore never
// overlap.
void HttpServer::Impl::Accept() {
  // The strand becomes the socket's executor, so the handlers of one connection do not run at the
  // same time on two loop threads.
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
    beast::error_code peerError;
    const auto peer = socket.remote_endpoint(peerError);
    const std::string plain = peerError ? "" : AddressKey::Plain(peer.address().to_string());
    // One client cannot take every slot; the proxy in front speaks for many and has no share.
    const std::string key = peerError || Trusted(plain) ? "" : AddressKey::Of(plain);
    // The total is tested first, so that Open takes a share only when a session will be made to
    // return it. A refused socket closes as it goes out of scope, with no reply.
    if (connections < options.maxConnections && (key.empty() || Open(key))) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      if (tls)
        std::make_shared<Session<TlsStream>>(*this, key, std::move(socket), *tls)->Start();
      else
        std::make_shared<Session<PlainStream>>(*this, key, std::move(socket))->Start();
    }
    Accept();
  });
}

HttpServer::HttpServer(Options options) : impl_(std::make_unique<Impl>(options)) {}

// The joins wait for the workers, so that no handler is running when Impl is torn down. Run must
// have returned by then, as nothing here waits for its threads.
HttpServer::~HttpServer() {
  Stop();
  impl_->readers.join();
  impl_->writers.join();
  impl_->slow.join();
}

// Installing the same path again replaces the earlier handler.
void HttpServer::Post(const std::string& path, Work work, Handler handler) {
  impl_->routes[{"POST", path}] = Route{work, std::move(handler), path};
}

void HttpServer::Get(const std::string& path, Work work, Handler handler) {
  impl_->routes[{"GET", path}] = Route{work, std::move(handler), path};
}

// Prefixes are tried in the order installed and the first match wins: "/a" installed before "/a/b"
// also takes "/a/b/c".
void HttpServer::Prefix(const std::string& method, const std::string& prefix, Work work, Handler handler) {
  impl_->prefixes.push_back({{method, prefix}, Route{work, std::move(handler), prefix}});
}

// The new context is put in place after both files have loaded. On failure the result is false and
// the server keeps the mode it had, so the caller must check it.
bool HttpServer::UseTls(const std::string& certFile, const std::string& keyFile) {
  try {
    auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    SSL_CTX_set_cipher_list(ctx->native_handle(), kTls12Ciphers);
    ctx->use_certificate_chain_file(certFile);
    ctx->use_private_key_file(keyFile, asio::ssl::context::pem);
    impl_->tls = std::move(ctx);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs on the readers and appears in the metrics as "files", whatever path was asked for.
void HttpServer::SetFallbackGet(Handler handler) { impl_->fallbackGet = Route{Work::Read, std::move(handler), "files"}; }

// Returns the port bound, or 0 on failure. Port 0 lets the system choose, and the result then
// tells which it took. The address must be a literal IP, as no name is resolved.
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
  // Only queues the first accept; connections are served once Run drives the loop.
  impl_->Accept();
  return a.local_endpoint().port();
}

// The calling thread is one of the loop's threads, so ioThreads = 4 starts three more. The call
// blocks until Stop; without the accept that Listen queues, the loop has no work and returns at
// once.
void HttpServer::Run() {
  std::vector<std::thread> more;
  for (int i = 1; i < impl_->options.ioThreads; ++i) more.emplace_back([this] { impl_->io.run(); });
  impl_->io.run();
  for (auto& t : more) t.join();
  // Requests already with a worker finish; their replies go nowhere.
  impl_->readers.stop();
  impl_->writers.stop();
  impl_->slow.stop();
}

// Ends the loop without waiting; Run then returns and stops the pools.
void HttpServer::Stop() { impl_->io.stop(); }

}  // namespace brontix::server
