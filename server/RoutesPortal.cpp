// The teacher portal on the HTTP layer: its pages, its JSON routes and the game's class routes.
#include "server/FormReader.h"
#include "server/Routes.h"
#include "server/TeacherPortal.h"

namespace brontix::server {
namespace {

PortalRequest ToPortal(const HttpRequest& req) {
  PortalRequest p;
  p.method = req.method;
  p.path = req.path;
  p.fields = req.params;
  p.cookie = req.Header("cookie");
  p.address = req.remoteAddress;
  p.secure = req.secure;
  p.origin = req.Header("origin");
  p.host = req.Header("host");
  p.acceptLanguage = req.Header("accept-language");
  p.received = req.received;
  return p;
}

void FromPortal(const PortalReply& reply, HttpResponse& res) {
  res.status = reply.status;
  for (const auto& [k, v] : reply.headers) res.SetHeader(k, v);
  res.SetContent(reply.body, reply.contentType);
}

}  // namespace

void Routes::InstallPortal(HttpServer& server) {
  using W = HttpServer::Work;
  TeacherPortal& portal = *portal_;
  // They act as the child: the secret code, looked up with the guess throttle.
  Post(server, "/joinclass", W::Write, [this, &portal](const HttpRequest& r) {
    FormReader f(r);
    const std::string code = f.Text("code");
    std::string joined = portal.JoinClass(Me(r).id, code);
    if (joined == "FAILURE") access_.Failed(r);
    return joined;
  });
  Post(server, "/leaveclass", W::Write, [this, &portal](const HttpRequest& r) {
    FormReader f(r);
    const std::string classid = f.NonEmptyText("classid");
    return portal.LeaveClass(Me(r).id, classid);
  });
  Post(server, "/myclasses", W::Read, [this, &portal](const HttpRequest& r) { return portal.MyClasses(Me(r).id); });
  const auto handle = [&portal](const HttpRequest& req, HttpResponse& res) { FromPortal(portal.Handle(ToPortal(req)), res); };
  // Password checks queue on their own threads, never ahead of a child's save.
  for (const char* path : {"/teacher/api/signin", "/teacher/api/password"}) server.Post(path, W::Slow, handle);
  for (const char* prefix : {"/teacher", "/parent"}) {
    server.Prefix("GET", prefix, W::Read, handle);
    server.Prefix("POST", prefix, W::Write, handle);
  }
}

}  // namespace brontix::server
