/*
 * Builds a small certificate chain on disk by running the openssl command. The constructor makes
 * the folder, then the self-signed CA, then two leaves that MakeLeaf signs with the CA's key, so
 * the CA has to come first. The first step that fails ends the chain and leaves mOk false, while
 * the destructor still removes what was written.
 */
#include "support/TestCa.h"
#include "support/ProcessArgs.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace VaskTest
{

namespace
{

// Runs openssl with the arguments, its output discarded; true on exit status 0.
bool RunOpenssl(std::vector<std::string> args)
{
    // This comes before ArgvOf, because inserting later would invalidate the pointers it took.
    args.insert(args.begin(), "openssl");
    std::vector<char*> argv = ArgvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait; EINTR waits again, so the child's status is still
    // collected.
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TestCa::TestCa()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskca.XXXXXX").string();
    // mFolder stays empty here, which tells the destructor that there is nothing to remove.
    if (!mkdtemp(pattern.data()))
        return;
    mFolder = pattern;
    mOk = RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                      "-keyout", mFolder + "/ca.key", "-out", CaCert(), "-days", "2", "-subj",
                      "/CN=Vask Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"}) &&
          MakeLeaf("server", "IP:127.0.0.1") && MakeLeaf("other", "DNS:other.invalid");
}

TestCa::~TestCa()
{
    std::error_code ec;
    if (!mFolder.empty())
        std::filesystem::remove_all(mFolder, ec);
}

bool TestCa::MakeLeaf(const std::string& name, const std::string& subjectAltName)
{
    std::string base = mFolder + "/" + name;
    {
        std::ofstream ext(base + ".ext");
        ext << "subjectAltName=" << subjectAltName << "\nbasicConstraints=CA:FALSE\n"
            << "extendedKeyUsage=serverAuth\n";
        if (!ext)
            return false;
    }
    // First a new key and a signing request, then the CA's signature on it: "server" gives
    // server.key, server.csr and server.crt.
    return RunOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                       base + ".key", "-out", base + ".csr", "-subj", "/CN=" + name}) &&
           RunOpenssl({"x509", "-req", "-in", base + ".csr", "-CA", CaCert(), "-CAkey", mFolder + "/ca.key",
                       "-CAcreateserial", "-out", base + ".crt", "-days", "2", "-extfile", base + ".ext"});
}

} // namespace VaskTest
