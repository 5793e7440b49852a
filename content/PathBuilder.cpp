/*
 * Joins names onto a stored path through GetPathFrom, which takes the name first and the base
 * second; only += changes the stored path.
 */
#include "content/PathBuilder.h"

#include "framework/core/PathUtil.h"

namespace Vask::DynamicContent
{

PathBuilder& PathBuilder::operator+=(const std::string& name)
{
    mPath = Vask::GetPathFrom(name, mPath);
    return *this;
}

std::string PathBuilder::operator+(const std::string& name) const
{
    return Vask::GetPathFrom(name, mPath);
}

std::string PathBuilder::ToStringWithTrailingSlash() const
{
    return Vask::AddTrailingSlash(mPath);
}

} // namespace Vask::DynamicContent
