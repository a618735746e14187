// The teacher portal on the HTTP layer: its pages, its JSON routes and the game's class routes.
#include <httplib.h>

#include "server/FormReader.h"
#include "server/Routes.h"
#include "server/TeacherPortal.h"

namespace brontix::server {
namespace {

PortalRequest ToPortal(const httplib::Request& req) {
  PortalRequest p;
  p.method = req.method;
  p.path = req.path;
  for (const auto& [k, v] : req.params) p.fields.emplace_back(k, v);
  p.cookie = req.get_header_value("Cookie");
  p.address = req.remote_addr;
  // Behind a proxy that ends TLS; a client that claims it only gets a stricter cookie.
  p.secure = req.get_header_value("X-Forwarded-Proto") == "https";
  return p;
}

void FromPortal(const PortalReply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [k, v] : reply.headers) res.set_header(k, v);
  res.set_content(reply.body, reply.contentType);
}

}  // namespace

void Routes::InstallPortal(httplib::Server& server) {
  TeacherPortal& portal = *portal_;
  // They act as the child: the secret code, looked up with the guess throttle.
  Post(server, "/joinclass", [this, &portal](const httplib::Request& r) {
    FormReader f(r);
    const std::string code = f.Text("code");
    return portal.JoinClass(Me(r).id, code);
  });
  Post(server, "/leaveclass", [this, &portal](const httplib::Request& r) {
    FormReader f(r);
    const std::string classid = f.NonEmptyText("classid");
    return portal.LeaveClass(Me(r).id, classid);
  });
  Post(server, "/myclasses", [this, &portal](const httplib::Request& r) { return portal.MyClasses(Me(r).id); });
  const auto handle = [&portal](const httplib::Request& req, httplib::Response& res) {
    FromPortal(portal.Handle(ToPortal(req)), res);
  };
  for (const char* pattern : {"/teacher", "/teacher/.*", "/parent", "/parent/.*"}) {
    server.Get(pattern, handle);
    server.Post(pattern, handle);
  }
}

}  // namespace brontix::server
