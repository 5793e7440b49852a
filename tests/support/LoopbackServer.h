#pragma once

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace VaskTest
{

// One request as the loopback server recorded it.
struct RecordedRequest
{
    std::string method;
    std::string path;  // without the query
    std::string query; // the text after "?", undecoded
    std::map<std::string, std::string> headers;
    std::string body;
};

// A test HTTP server (tests/support/loopback_server.py) in a child process, bound to 127.0.0.1
// on a free port. It serves the files under Root(), records every request and takes per-path
// faults. The child stops when this object is destroyed (by its pid), when the test process dies
// (its standard input closes), or by itself after its request or time limit.
class LoopbackServer
{
  public:
    struct Options
    {
        std::string certFile; // with keyFile: serve https
        std::string keyFile;
        std::string caFile; // the CA this object's own control requests trust (https)
        int maxRequests = 2000;
        int lifetimeSeconds = 600;
    };

    // Starts the server over a fresh temporary root folder; Ok() tells whether it listens.
    LoopbackServer();
    explicit LoopbackServer(const Options& options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The plain-http server of this test process, started on first use.
    static LoopbackServer& Shared();

    bool Ok() const { return mPort > 0; }
    int Port() const { return mPort; }
    const std::string& Root() const { return mRoot; }
    // "http://127.0.0.1:<port>" (https with a certificate) followed by the path.
    std::string Url(const std::string& path) const;

    // Writes a file under Root() (folders made as needed).
    void WriteFile(const std::string& relPath, const std::string& contents) const;

    // Sends one control object (see loopback_server.py), as JSON text; true on "200".
    bool Control(const std::string& json) const;
    // Drops every fault and every recorded request.
    bool Clear() const;
    // Every request served since the start or the last Clear, control requests excepted.
    std::vector<RecordedRequest> Requests() const;
    // The paths of Requests(), in order; then Clear.
    std::vector<std::string> TakeRequestedPaths() const;

    // One request of this object's own; the body of a 2xx answer, else false.
    bool Call(const std::string& method, const std::string& path, const std::string& body,
              std::string* answer) const;

  private:
    void Start(const Options& options);
    void Stop();

    Options mOptions;
    std::string mRoot;
    pid_t mPid = -1;
    int mStdin = -1;
    int mPort = 0;
};

} // namespace VaskTest
