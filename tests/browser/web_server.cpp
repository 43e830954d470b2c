/*
 * Runs nginx or lighttpd as a child process for a test and reports whether it came up. The
 * constructor picks a port, writes a complete configuration into the given directory, launches the
 * server in the foreground and polls the port until a connection succeeds. For nginx, fcgiwrap has
 * to be listening first, so a failure there ends the constructor early. Failures go to gtest
 * together with the logs and nothing is thrown for them, so callers still need to check Running().
 */
#include "browser/web_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <vector>

#include "support/smtp_sink.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// A completed loopback connection is the sign of a listening server; nothing is sent over it. A
// failed socket() gives -1, which skips both connect and close and counts as not accepting.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return connected;
}

// nginx's main configuration around the site: everything it writes stays in
// `directory`, and a master run as root keeps its workers root, as the
// files of the test are.
std::string NginxConfiguration(const fs::path& directory, const std::string& site) {
  std::string text;
  if (::geteuid() == 0) text += "user root;\n";
  text += "pid " + (directory / "nginx.pid").string() + ";\n";
  text += "error_log " + (directory / "error.log").string() + ";\n";
  // nginx insists on an events section, even an empty one. The http block stays open here, and the
  // relative include finds the copy of mime.types beside nginx.conf.
  text += "events {}\nhttp {\n    include mime.types;\n    default_type application/octet-stream;\n";
  text += "    access_log " + (directory / "access.log").string() + ";\n";
  // Without these lines nginx would use its built-in temporary directories, which an ordinary user
  // usually cannot write.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    text += "    " + std::string(temp) + "_temp_path " + (directory / temp).string() + ";\n";
  }
  // The site text lands inside the http block and the brace closes that block, so `site` must hold
  // server blocks without an http wrapper.
  return text + site + "}\n";
}
}  // namespace

std::string WebServerMissing(WebServerKind kind) {
  if (kind == WebServerKind::kNginx) {
    if (!fs::exists("/usr/sbin/nginx")) return "nginx is not installed";
    if (!fs::exists("/usr/sbin/fcgiwrap")) return "fcgiwrap is not installed";
    if (!fs::exists("/etc/nginx/fastcgi_params") || !fs::exists("/etc/nginx/mime.types"))
      return "nginx-common is not installed";
    return "";
  }
  return fs::exists("/usr/sbin/lighttpd") && fs::exists("/etc/lighttpd/lighttpd.conf") ? ""
                                                                                       : "lighttpd is not installed";
}

std::string WithPaths(std::string text, const std::map<std::string, std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> ordered(paths.begin(), paths.end());
  // A path that begins another must come later: with "/srv" and "/srv/cgi", replacing "/srv" first
  // would leave no "/srv/cgi" to find. The map's own order would put the shorter one first.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [from, to] : ordered) text = Replaced(text, from, to);
  return text;
}

WebServer::WebServer(WebServerKind kind, const fs::path& directory, const std::string& site)
    : directory_(directory), port_(FreePort()) {
  fs::create_directories(directory);
  if (kind == WebServerKind::kNginx) {
    // The receiver runs as fcgiwrap runs it on Debian: one process for the
    // socket, a CGI program per request.
    const fs::path socket = FcgiwrapSocket(directory);
    fcgiwrap_ = std::make_unique<Background>(
        std::vector<std::string>{"/usr/sbin/fcgiwrap", "-s", "unix:" + socket.string()}, directory / "fcgiwrap.log");
    // The socket file shows that fcgiwrap is up. On a timeout server_ stays null and running_
    // false, a state Log() allows for.
    if (!WaitUntil(std::chrono::seconds(30), [&] { return fs::exists(socket); })) {
      ADD_FAILURE() << "fcgiwrap did not start:\n" << ReadFileBytes(directory / "fcgiwrap.log");
      return;
    }
    // copy_file throws when the target exists, so `directory` must not hold these files from an
    // earlier server.
    fs::copy_file("/etc/nginx/fastcgi_params", directory / "fastcgi_params");
    fs::copy_file("/etc/nginx/mime.types", directory / "mime.types");
    // Only the exact text "listen 80;" is moved to the test's port.
    const std::string listening = Replaced(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port_) + ";");
    WriteFileBytes(directory / "nginx.conf", NginxConfiguration(directory, listening));
    // With "daemon off;" nginx stays in the foreground, so the Background object holds the server
    // itself and not a parent that exits at once.
    server_ =
        std::make_unique<Background>(std::vector<std::string>{"/usr/sbin/nginx", "-p", directory.string(), "-c",
                                                              (directory / "nginx.conf").string(), "-g", "daemon off;"},
                                     directory / "server.log");
  } else {
    // Debian's own lighttpd.conf, which the site is dropped beside, with its
    // files and port moved here and its user the current one.
    fs::create_directories(directory / "conf-enabled");
    fs::create_directories(directory / "uploads");
    for (const auto& entry : fs::directory_iterator("/etc/lighttpd/conf-enabled")) {
      fs::copy_file(entry.path(), directory / "conf-enabled" / entry.path().filename());
    }
    WriteFileBytes(directory / "conf-enabled" / "90-tolvera.conf", site);
    // Each match starts at a newline and stops before the next one, so removing it leaves the
    // neighbouring lines separate.
    std::string base = std::regex_replace(
        ReadFileBytes("/etc/lighttpd/lighttpd.conf"),
        std::regex(R"(\nserver\.(username|groupname) [^\n]*|\ninclude_shell "/usr/share/lighttpd/use-ipv6\.pl[^\n]*)"),
        "");
    base = std::regex_replace(base, std::regex(R"(\nserver\.port +=[^\n]*)"),
                              "\nserver.port = " + std::to_string(port_) + "\nserver.bind = \"127.0.0.1\"");
    // Moving the conf-enabled path makes the configuration include the copies made above, the site
    // among them.
    base = WithPaths(base, {{"/etc/lighttpd/conf-enabled", (directory / "conf-enabled").string()},
                            {"/var/log/lighttpd/error.log", (directory / "error.log").string()},
                            {"/run/lighttpd.pid", (directory / "lighttpd.pid").string()},
                            {"/var/cache/lighttpd/uploads", (directory / "uploads").string()}});
    WriteFileBytes(directory / "lighttpd.conf", base);
    server_ = std::make_unique<Background>(
        std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", (directory / "lighttpd.conf").string()},
        directory / "server.log");
  }
  running_ = port_ != 0 && WaitUntil(std::chrono::seconds(30), [&] { return Accepts(port_); });
  if (!running_) ADD_FAILURE() << "the web server did not start:\n" << Log();
}

// Members go in reverse order of declaration: the web server first, then the fcgiwrap it passes
// requests to.
WebServer::~WebServer() = default;

// `path` needs its own leading slash, as none is added after the port.
std::string WebServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string WebServer::Log() const {
  std::string log = server_ ? server_->Output() : "";
  for (const char* name : {"error.log", "fcgiwrap.log"}) {
    if (fs::exists(directory_ / name)) log += ReadFileBytes(directory_ / name);
  }
  return log;
}
