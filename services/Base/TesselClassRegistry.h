#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Vask
{

class TesselComponent;

// Component constructors by class name, for registration by name. The table is a function-local
// static, so entries may be added during static initialisation; an entry must be added before
// a registrar names its class (in the same translation unit, above the registrar).
class TesselClassRegistry
{
  public:
    using Factory = std::function<std::shared_ptr<TesselComponent>()>;

    static void add(const std::string& className, Factory factory);
    // A new instance of the named class, or null when no class has that name.
    static std::shared_ptr<TesselComponent> create(const std::string& className);

    // A static object that adds the class T under `className`.
    template <class T> struct Entry
    {
        explicit Entry(const std::string& className)
        {
            add(className, [] { return std::make_shared<T>(); });
        }
    };
};

} // namespace Vask
