#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace VaskTest
{

// Sets an environment variable (null: unsets it) for the scope and puts the old value back.
class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* mName;
    std::optional<std::string> mOld;
};

} // namespace VaskTest
