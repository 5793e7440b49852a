#pragma once

#include <string>

namespace Vask::DynamicContent
{

// A narrow path or address that grows by joining names onto it with one "/" between them.
class PathBuilder
{
  public:
    PathBuilder() = default;
    explicit PathBuilder(const std::string& path) : mPath(path) {}

    // Joins the argument onto the path (Vask::GetPathFrom: one "/" between them, inserted only
    // when the path does not end in one; an empty path gives the argument).
    PathBuilder& operator+=(const std::string& name);
    // The joined text; the builder stays as it is.
    std::string operator+(const std::string& name) const;
    const std::string& ToString() const { return mPath; }
    // The path with a "/" added unless it is empty or already ends in one.
    std::string ToStringWithTrailingSlash() const;

  private:
    std::string mPath;
};

} // namespace Vask::DynamicContent
