#pragma once
// A real web server on a loopback port for the browser tests, run as the
// current user in a directory of its own and stopped with the test: nginx
// with the form receiver through fcgiwrap, or lighttpd with mod_cgi. Each
// takes the README's site configuration (examples/) as written, with the
// operator's paths moved into the test's directory.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/processes.h"

enum class WebServerKind { kNginx, kLighttpd };

// Why the server cannot run here, or "" when it can.
std::string WebServerMissing(WebServerKind kind);

// The README's text with the operator's paths replaced, longest first.
std::string WithPaths(std::string text, const std::map<std::string, std::string>& paths);

class WebServer {
 public:
  // `site` is the site configuration with its paths already replaced; the
  // server's own files go into `directory`. A server that does not come up
  // fails the test.
  WebServer(WebServerKind kind, const std::filesystem::path& directory, const std::string& site);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  bool Running() const { return running_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path) const;
  std::string Log() const;
  // The fcgiwrap socket nginx passes the receiver to (in the site text as
  // Debian's unix:/run/fcgiwrap.socket).
  static std::filesystem::path FcgiwrapSocket(const std::filesystem::path& directory) {
    return directory / "fcgiwrap.socket";
  }

 private:
  std::filesystem::path directory_;
  int port_;
  std::unique_ptr<Background> fcgiwrap_;
  std::unique_ptr<Background> server_;
  bool running_ = false;
};
