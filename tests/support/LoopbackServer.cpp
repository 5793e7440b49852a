#include "support/LoopbackServer.h"
#include "support/ProcessArgs.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VaskTest
{

namespace
{

// curl takes any return value other than the number of bytes offered as an error and ends the
// transfer.
size_t AppendToString(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Each pair of digits gives one byte, so "4869" becomes "Hi"; an odd last digit is ignored.
std::string Unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Reads the child's "PORT <n>" line, waiting at most 20 seconds.
int ReadPort(int fd)
{
    std::string line;
    // Only idle polls of 100 ms count towards the 200; interrupted polls and partial reads do not.
    for (int waited = 0; waited < 200 && line.find('\n') == std::string::npos;)
    {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
        {
            ++waited;
            continue;
        }
        char buffer[64];
        ssize_t got = read(fd, buffer, sizeof buffer);
        // End of file means the child closed its output, for instance by exiting early. The line
        // then lacks its prefix and the answer is 0.
        if (got <= 0)
            break;
        line.append(buffer, size_t(got));
    }
    if (line.rfind("PORT ", 0) != 0)
        return 0;
    // Skips the five characters of "PORT "; atoi stops at the line end.
    return std::atoi(line.c_str() + 5);
}

} // namespace

LoopbackServer::LoopbackServer()
{
    Start(Options());
}

LoopbackServer::LoopbackServer(const Options& options)
{
    Start(options);
}

LoopbackServer::~LoopbackServer()
{
    Stop();
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!mRoot.empty())
        std::filesystem::remove_all(mRoot, ec);
}

LoopbackServer& LoopbackServer::Shared()
{
    // Started at the first call and shared by the whole process, so recorded requests stay until
    // someone clears them.
    static LoopbackServer server;
    return server;
}

void LoopbackServer::Start(const Options& options)
{
    mOptions = options;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // mkdtemp replaces the X's in place, so the pattern then holds the real folder name. When it
    // fails, mRoot stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskserve.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    mRoot = pattern;

    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting the parent's ends. Otherwise it would hold the
    // write end of its own input and could not see it close. The dup2 copies on descriptors 0 and
    // 1 do stay open.
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0)
    {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> args = {
        VASK_PYTHON3,     VaskTest::SourceDir() + std::string("/tests/support/loopback_server.py"),
        "--root",         mRoot,
        "--max-requests", std::to_string(options.maxRequests),
        "--lifetime",     std::to_string(options.lifetimeSeconds)};
    if (!options.certFile.empty())
    {
        args.insert(args.end(), {"--cert", options.certFile, "--key", options.keyFile});
    }
    std::vector<char*> argv = ArgvOf(args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, so that ReadPort sees end of file if the child dies
    // instead of waiting out its limit.
    close(in[0]);
    close(out[1]);
    if (spawned != 0)
    {
        close(in[1]);
        close(out[0]);
        return;
    }
    mPid = pid;
    mStdin = in[1];
    mPort = ReadPort(out[0]);
    close(out[0]);
    // A child that gave no port cannot be reached, so it is ended at once.
    if (mPort <= 0)
        Stop();
}

void LoopbackServer::Stop()
{
    // Resetting the fields makes a second call do nothing, as when the destructor follows a failed
    // start.
    if (mStdin >= 0)
        close(mStdin);
    mStdin = -1;
    if (mPid > 0)
    {
        kill(mPid, SIGTERM);
        int status = 0;
        // Waits until the child is gone, so that no zombie remains; a signal only restarts the
        // wait.
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    mPid = -1;
    mPort = 0;
}

std::string LoopbackServer::Url(const std::string& path) const
{
    std::string scheme = mOptions.certFile.empty() ? "http" : "https";
    return scheme + "://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackServer::WriteFile(const std::string& relPath, const std::string& contents) const
{
    std::filesystem::path path = std::filesystem::path(mRoot) / relPath;
    // Lets a test name a nested path whose folders do not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

bool LoopbackServer::Call(const std::string& method, const std::string& path, const std::string& body,
                          std::string* answer) const
{
    if (!Ok())
        return false;
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    std::string url = Url(path);
    std::string received;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Keeps curl from using signals for its timeouts, which could disturb other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (!mOptions.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, mOptions.caFile.c_str());
    if (!body.empty())
    {
        // curl does not copy the body, which must live until the transfer ends. The explicit size
        // lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Filled in even when the call fails, with whatever had arrived.
    if (answer)
        *answer = received;
    // The status stays 0 when no response came; an answer such as 404 counts as failure too.
    return code == CURLE_OK && status >= 200 && status < 300;
}

bool LoopbackServer::Control(const std::string& json) const
{
    return Call("POST", "/__control", json, nullptr);
}

bool LoopbackServer::Clear() const
{
    return Control(R"({"clear": true})");
}

std::vector<std::string> LoopbackServer::TakeRequestedPaths() const
{
    // Reading and clearing are two calls, so use this once the traffic of interest has ended.
    std::vector<std::string> paths;
    for (const RecordedRequest& request : Requests())
        paths.push_back(request.path);
    Clear();
    return paths;
}

std::vector<RecordedRequest> LoopbackServer::Requests() const
{
    std::vector<RecordedRequest> requests;
    std::string answer;
    // A failed call gives an empty list, just as a server without requests does.
    if (!Call("GET", "/__requests", "", &answer))
        return requests;
    // With exceptions off, bad JSON gives a discarded value, which the array test below turns
    // away.
    nlohmann::json list = nlohmann::json::parse(answer, nullptr, false);
    if (!list.is_array())
        return requests;
    for (const nlohmann::json& item : list)
    {
        RecordedRequest request;
        request.method = item.value("method", "");
        request.path = item.value("path", "");
        request.query = item.value("query", "");
        // Bodies travel as hexadecimal, since a JSON string cannot carry arbitrary bytes.
        request.body = Unhex(item.value("body_hex", ""));
        if (item.contains("headers") && item["headers"].is_object())
        {
            for (auto& [key, value] : item["headers"].items())
                request.headers[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
        requests.push_back(std::move(request));
    }
    return requests;
}

} // namespace VaskTest
