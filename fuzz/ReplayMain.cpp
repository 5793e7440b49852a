// Runs a fuzz target's entry point once on each input, without libFuzzer: the arguments are
// files, or folders whose regular files are run in name order. Each input runs in a child process
// of its own, so what one input leaves on the heap never hides another's fault. A child ended by
// a signal (a crash, or the abort of an uncaught exception) or with a non-zero status fails the
// replay, which names the input and goes on with the rest.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

bool CollectInputs(const std::filesystem::path& arg, std::vector<std::filesystem::path>* inputs)
{
    std::error_code error;
    if (std::filesystem::is_directory(arg, error))
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(arg, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (error)
            return false;
        std::sort(files.begin(), files.end());
        inputs->insert(inputs->end(), files.begin(), files.end());
        return true;
    }
    if (!std::filesystem::is_regular_file(arg, error))
        return false;
    inputs->push_back(arg);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        if (!CollectInputs(argv[i], &inputs))
        {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 2;
    }
    size_t failed = 0;
    for (const std::filesystem::path& input : inputs)
    {
        std::ifstream file(input, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.eof() && file.fail())
        {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
            return 2;
        }
        std::fprintf(stderr, "Running: %s (%zu bytes)\n", input.c_str(), bytes.size());
        std::fflush(stderr);
        const pid_t child = fork();
        if (child < 0)
        {
            std::perror("fork");
            return 2;
        }
        if (child == 0)
        {
            // An empty vector's data() may be null; the entry point gets a valid pointer either way.
            static const uint8_t kNone = 0;
            LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
            // A normal exit, so a sanitizer's leak check runs in the child.
            std::exit(0);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0)
            if (errno != EINTR)
            {
                std::perror("waitpid");
                return 2;
            }
        if (WIFSIGNALED(status))
        {
            std::fprintf(stderr, "FAILED: %s: ended by signal %d (%s)\n", input.c_str(), WTERMSIG(status),
                         strsignal(WTERMSIG(status)));
            ++failed;
        }
        else if (WEXITSTATUS(status) != 0)
        {
            std::fprintf(stderr, "FAILED: %s: exit status %d\n", input.c_str(), WEXITSTATUS(status));
            ++failed;
        }
    }
    if (failed != 0)
    {
        std::fprintf(stderr, "%zu of %zu inputs failed\n", failed, inputs.size());
        return 1;
    }
    std::fprintf(stderr, "Replayed %zu inputs\n", inputs.size());
    return 0;
}
